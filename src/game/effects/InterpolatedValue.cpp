/*
 * Moves floats, points and angles between two ends along a chosen curve. The value and the vector
 * keep a progress that advance raises by rate times dt, and a new target starts from what is
 * currently shown; the angle has no clock and is evaluated at a parameter its caller supplies.
 * Angles are kept as plain floats whose ends may lie outside one turn, so that ordinary
 * interpolation between them takes the wanted way round.
 */
#include "game/effects/InterpolatedValue.h"

#include "engine/base/Angles.h"
#include "engine/base/ErrorManager.h"
#include "engine/object/Packet.h"
#include "game/records/GameUtil.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves the angle by whole turns to within pi of the reference.
float nearTo(float angle, float reference)
{
    const float difference = angle - reference;
    // An infinite or NaN difference has no nearest turn, and an infinite one would never leave the
    // loops below.
    if (!std::isfinite(difference))
        return angle;
    // Far-off angles are brought back in one step instead of by a long run of subtractions, which
    // for huge floats might not even change the value.
    if (!(std::fabs(angle) <= MANY_TURNS && std::fabs(difference) <= MANY_TURNS))
        return reference + std::remainder(difference, TWO_PI);
    while (angle - reference > PI)
        angle -= TWO_PI;
    while (reference - angle > PI)
        angle += TWO_PI;
    return angle;
}

// Both angles into [0, 2 pi), then the start moved by a turn where that
// makes the way from it to the end at most pi.
void takeTheShortWay(float& from, float& to)
{
    from = normaliseAngle(from);
    to = normaliseAngle(to);
    // From 0.1 to 6 is a way of 5.9, so the start becomes 6.38 and the turn runs back by 0.38
    // instead.
    if (to - from > PI)
        from += TWO_PI;
    else if (from - to > PI)
        from -= TWO_PI;
}

}  // namespace

float normaliseAngle(float angle)
{
    // fmod keeps the sign of its input, so -1 stays -1 and needs a turn added to become 5.28.
    const float r = std::fmod(angle, TWO_PI);
    return r < 0 ? r + TWO_PI : r;
}

float interpolateShorterArc(float a, float b, float w)
{
    takeTheShortWay(a, b);
    return a + w * (b - a);
}

void doCurve(Packet& packet, int32_t& curve)
{
    packet.doInt(curve);
    // The bad number is replaced as well as reported, because interpolate treats an unknown curve
    // as fatal.
    if (!packet.bWriting && !isValidCurve(curve)) {
        curve = CURVE_LINEAR;
        packet.fail();
    }
}

InterpolatedValue::InterpolatedValue(int32_t curve, float rate, bool bAngle) : rate(rate), curve(curve), bAngle(bAngle)
{
}

float InterpolatedValue::interpolate(int32_t curve, float a, float b, float t)
{
    if (!isValidCurve(curve))
        OXA_FATAL(u"Unknown InterpolatedValue type (%d)", curve);
    if (curve == CURVE_NONE)
        return a;
    return a + (b - a) * interpolationFactor(InterpolationCurve(curve), t);
}

void InterpolatedValue::tick(double time, double dt)
{
    OxaBase::tick(time, dt);
    advance(dt);
}

void InterpolatedValue::advance(double dt)
{
    progress += rate * float(dt);
    // During a turn the target may lie outside [0, 2 pi); once the move is over it is brought back
    // into range before the value is evaluated.
    if (bAngle && progress >= 1)
        to = normaliseAngle(to);
    if (bClamp)
        progress = std::clamp(progress, 0.0f, 1.0f);
    evaluate();
}

void InterpolatedValue::addPropertiesTo(PropertyContainer&)
{
    OXA_FATAL(u"Unimplemented.");
}

void InterpolatedValue::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    packet.doFloat16(rate);
    packet.doFloat16(from);
    packet.doFloat16(to);
    packet.doFloat16(progress);
    if (!packet.bWriting)
        evaluate();
}

void InterpolatedValue::serialize(Packet& packet)
{
    netSerializeContents(packet);
    doCurve(packet, curve);
    // The evaluation inside netSerializeContents still used the curve from before this read, so it
    // is repeated with the new one.
    if (!packet.bWriting)
        evaluate();
}

void InterpolatedValue::evaluate()
{
    value = interpolate(curve, from, to, progress);
}

void InterpolatedValue::setTarget(float target, float newRate)
{
    if (newRate > 0)
        rate = newRate;
    // Starting from the shown value means that a target changed halfway causes no jump.
    from = value;
    if (bAngle) {
        target = normaliseAngle(target);
        // From a value of 6 to a target of 0.5 the difference is -5.5, so the target becomes 6.78
        // and the angle moves on by 0.78.
        if (target - value > PI)
            target -= TWO_PI;
        else if (target - value < -PI)
            target += TWO_PI;
    }
    to = target;
    progress = 0;
}

void InterpolatedValue::setValue(float v)
{
    if (bAngle)
        v = normaliseAngle(v);
    // With both ends equal, advancing leaves the value in place until a new target is set.
    value = from = to = v;
    progress = 0;
}

InterpolatedVector::InterpolatedVector(int32_t curve, float rate) : rate(rate), curve(curve)
{
}

void InterpolatedVector::tick(double time, double dt)
{
    OxaBase::tick(time, dt);
    advance(dt);
}

void InterpolatedVector::advance(double dt)
{
    progress += rate * float(dt);
    const float t = bClamp ? std::clamp(progress, 0.0f, 1.0f) : progress;
    current = {InterpolatedValue::interpolate(curve, from.x, to.x, t),
               InterpolatedValue::interpolate(curve, from.y, to.y, t),
               InterpolatedValue::interpolate(curve, from.z, to.z, t)};
}

void InterpolatedVector::addPropertiesTo(PropertyContainer&)
{
    OXA_FATAL(u"Unimplemented.");
}

void InterpolatedVector::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    packet.doFloat16(from.x);
    packet.doFloat16(from.y);
    packet.doFloat16(to.x);
    packet.doFloat16(to.y);
    packet.doFloat16(progress);
    if (!packet.bWriting)
        from.z = to.z = 0;
}

void InterpolatedVector::setTarget(float x, float y, float z)
{
    from = current;
    to = {x, y, z};
    progress = 0;
}

void InterpolatedAngle::addPropertiesTo(PropertyContainer&)
{
    OXA_FATAL(u"Unimplemented.");
}

void InterpolatedAngle::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    packet.doFloat16(from);
    packet.doFloat16(to);
    // Either end being NaN or infinite discards both, so that no such number reaches the
    // evaluation.
    if (!packet.bWriting && !(std::isfinite(from) && std::isfinite(to))) {
        from = to = 0;
        packet.fail();
    }
}

void InterpolatedAngle::setRange(float newFrom, float newTo, bool bReset)
{
    if (bReset) {
        takeTheShortWay(newFrom, newTo);
    } else {
        // If the end was 3.0 and -3.1 comes in, it is stored as 3.18, so the turn grows a little
        // instead of swinging round the other way.
        newFrom = nearTo(newFrom, from);
        newTo = nearTo(newTo, to);
    }
    from = newFrom;
    to = newTo;
}

float InterpolatedAngle::evaluate(float t) const
{
    if (bClamp)
        t = std::clamp(t, 0.0f, 1.0f);
    return normaliseAngle(InterpolatedValue::interpolate(curve, from, to, t));
}
