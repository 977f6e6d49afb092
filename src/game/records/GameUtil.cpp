#include "game/records/GameUtil.h"

#include "engine/app/Oxa.h"
#include "engine/base/GameServices.h"
#include "engine/base/Language.h"

#include <cmath>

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
    while (angle < -PI_F)
        angle += TWO_PI_F;
    while (angle > PI_F)
        angle -= TWO_PI_F;
    // The angles from the point to the corners: top left, bottom left,
    // bottom right, top right.
    const float topLeft = std::atan2(bounds.y0 - y, bounds.x0 - x);
    const float bottomLeft = std::atan2(bounds.y1 - y, bounds.x0 - x);
    const float bottomRight = std::atan2(bounds.y1 - y, bounds.x1 - x);
    const float topRight = std::atan2(bounds.y0 - y, bounds.x1 - x);
    float distance;
    if (angle >= topRight && angle < topLeft)
        distance = std::fabs((bounds.y0 - y) / std::sin(angle));
    else if (angle >= topLeft || angle <= bottomLeft)
        distance = std::fabs((bounds.x0 - x) / std::cos(angle));
    else if (angle > bottomRight)
        distance = std::fabs((bounds.x1 - x) / std::cos(angle));
    else
        distance = std::fabs((bounds.y1 - y) / std::sin(angle));
    return {x + distance * std::cos(angle), y + distance * std::sin(angle), z};
}
