#include "game/records/GameUtil.h"

#include "engine/app/Oxa.h"
#include "engine/base/GameServices.h"
#include "engine/base/Language.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::u16string getDataArchiveName()
{
    return getGameID() + u".dat";
}

std::u16string getDataArchivePath()
{
    return getProgramFolder() + getDataArchiveName();
}

std::u16string getNetTrafficFileName()
{
    return u"crash." + getGameID() + u".net";
}

std::u16string getNetTrafficFilePath()
{
    return getUserFolder() + getNetTrafficFileName();
}

std::u16string formatThousands(int32_t value)
{
    return OXA->language->formatThousands(value);
}

Vec3 lonLatToDirection(float longitude, float latitude)
{
    return {std::cos(latitude) * std::sin(longitude), std::sin(latitude), -std::cos(latitude) * std::cos(longitude)};
}

std::pair<float, float> directionToLonLat(float x, float y, float z)
{
    float longitude = std::atan2(z, x) + PI_F / 2;
    if (longitude > PI_F)
        longitude -= TWO_PI_F;
    else if (longitude < -PI_F)
        longitude += TWO_PI_F;
    return {longitude, std::asin(y)};
}

namespace {

// The angle in 0 to 2 pi.
float positiveTurn(float angle)
{
    const float reduced = std::fmod(angle, TWO_PI_F);
    return angle < 0 ? reduced + TWO_PI_F : reduced;
}

// A direction component this small is the rounding of an angle along an
// axis (the sine of pi in single precision is -8.7e-8): such a ray runs
// along the edges across that axis, out through the edge at their end.
constexpr float ALONG_AXIS = 1e-6f;

// How far along the ray the start is carried, at `step` per unit, to the
// side of [low, high] ahead of it; infinity when it runs along the axis. A
// start on that side or past it is there already: a point on an edge and
// heading out leaves where it is, not through some other edge far away.
float runToSide(float from, float low, float high, float step)
{
    if (std::fabs(step) < ALONG_AXIS)
        return std::numeric_limits<float>::infinity();
    const float side = step > 0 ? high : low;
    if (step > 0 ? from >= side : from <= side)
        return 0;
    return std::fabs((side - from) / step);
}

}  // namespace

float angleDifference(float a, float b)
{
    const float from = positiveTurn(a);
    const float to = positiveTurn(b);
    float difference = to - from;
    if (to > from && difference >= PI_F)
        difference -= TWO_PI_F;
    else if (from > to && from - to >= PI_F)
        difference += TWO_PI_F;
    return difference;
}

Vec3 rayToBoundsEdge(float x, float y, float z, float angle, const BoundsRect& bounds)
{
    if (!(std::fabs(angle) <= MANY_TURNS))
        angle = std::remainder(angle, TWO_PI_F);
    while (angle < -PI_F)
        angle += TWO_PI_F;
    while (angle > PI_F)
        angle -= TWO_PI_F;
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    // The edge met first is the one the ray leaves through.
    const float distance =
        std::min(runToSide(x, bounds.x0, bounds.x1, dx), runToSide(y, bounds.y1, bounds.y0, dy));
    return {x + distance * dx, y + distance * dy, z};
}
