#pragma once

#include "engine/base/InterpolationCurve.h"
#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"

#include <cstdint>

// The remainder by 2 pi, in [0, 2 pi).
float normaliseAngle(float angle);
// From a towards b by the shorter way round at weight w; both are first
// brought into [0, 2 pi), the result is not.
float interpolateShorterArc(float a, float b, float w);
// A curve number; one from a peer outside the table fails the packet.
void doCurve(Packet& packet, int32_t& curve);

// A float that moves from where it is to a target over 1 / rate seconds
// along a curve, optionally an angle that takes the short way round.
class InterpolatedValue : public OxaBase {
public:
    InterpolatedValue(int32_t curve = CURVE_LINEAR, float rate = 1.0f, bool bAngle = false);

    void tick(double time, double dt) override;
    // Never a named property: fatal.
    void addPropertiesTo(PropertyContainer& container) override;
    // Rate, from, to and progress; the curve travels only with serialize.
    void netSerializeContents(Packet& packet) override;
    virtual void serialize(Packet& packet);

    // a + (b - a) f(t), t as given.
    static float interpolate(int32_t curve, float a, float b, float t);

    // A rate above 0 replaces the stored one.
    void setTarget(float target, float newRate);
    void setValue(float v);
    // Advances by dt seconds.
    void advance(double dt);

    float value = 0;
    float rate;
    int32_t curve;
    bool bClamp = true;
    bool bAngle;
    float from = 0;
    float to = 0;
    float progress = 0;

private:
    // The value at the progress. A copy that is read takes it at once: an
    // owner may start a new move from the value before it next advances,
    // and a peer that joined later would start it from a value of its own.
    void evaluate();
};

// A point that moves from where it is to a target along a curve. With the
// clamp flag only the evaluation is held at the target: the progress itself
// keeps growing.
class InterpolatedVector : public OxaBase {
public:
    InterpolatedVector(int32_t curve = CURVE_LINEAR, float rate = 1.0f);

    void tick(double time, double dt) override;
    void addPropertiesTo(PropertyContainer& container) override;
    // From and to in the screen plane and the progress; z arrives as 0, the
    // rate and the curve stay the owner's.
    void netSerializeContents(Packet& packet) override;

    // The rate is kept.
    void setTarget(float x, float y, float z);
    void advance(double dt);

    Vec3 current;
    float rate;
    int32_t curve;
    bool bClamp = true;
    Vec3 from;
    Vec3 to;
    float progress = 0;
};

// A pair of angles evaluated at a parameter: the turn from one to the other.
class InterpolatedAngle : public OxaBase {
public:
    void addPropertiesTo(PropertyContainer& container) override;
    void netSerializeContents(Packet& packet) override;

    // With reset the turn takes the short way; without it each end stays
    // within pi of its previous value, so a turn under way does not flip.
    void setRange(float newFrom, float newTo, bool bReset);
    // In [0, 2 pi).
    float evaluate(float t) const;

    int32_t curve = CURVE_LINEAR;
    bool bClamp = true;
    float from = 0;
    float to = 0;
};
