#pragma once

#include "engine/base/InterpolationCurve.h"
#include "engine/base/Vec3.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/Navigator.h"
#include "game/enemies/Enemy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// What the flapping bodies share: the gromlets, the chicks and the
// astronaut bob, squash and recoil alike.

// A point that eases from where it was to a target at a rate, a share of
// the way per second: the glance of a gromlet and the recoil of a hit.
struct GromletEasing {
    GromletEasing(InterpolationCurve newCurve, float newRate) : curve(newCurve), rate(newRate) {}

    Vec3 value() const { return from + (to - from) * interpolationFactor(curve, progress); }
    // Starts at the point and eases to the target.
    void jump(const Vec3& start, const Vec3& target)
    {
        from = start;
        to = target;
        progress = 0;
    }
    void setTarget(const Vec3& target) { jump(value(), target); }
    void tick(double dt) { progress = std::min(1.0f, progress + rate * float(dt)); }

    InterpolationCurve curve;
    float rate;
    Vec3 from;
    Vec3 to;
    float progress = 1.0f;
};

// A flap cycle in [0, 1) advanced by dt at speed cycles per second.
inline void advanceFlap(float& phase, float speed, double dt)
{
    phase = std::fmod(phase + speed * float(dt), 1.0f);
}

// The frame of an n-frame flap that runs forward and back once a cycle.
inline int flapFrame(float phase, int n)
{
    const float s = phase < 0.5f ? phase : 1 - phase;
    return int(2 * s * float(n - 1));
}

// The flap's cosine: 1 at the top of the stroke.
inline float flapCosine(float phase)
{
    return std::cos(2 * std::numbers::pi_v<float> * phase);
}

// The way a flapping body faces: its sheets are drawn upright, so a body
// that turns with its motion turns a quarter less.
inline float flapHeading(const Navigator& navigator)
{
    return navigator.angleMode == Navigator::ANGLE_FACE_MOTION
               ? navigator.outputAngle - std::numbers::pi_v<float> / 2
               : navigator.outputAngle;
}

// Places a flapping body where its navigator is, pushed by its recoil,
// bobbing along its up axis and squashing by 1/32 in step with the flap.
inline void placeFlappingBody(Enemy& body, const Vec3& recoil, float phase, float bob, float bodyScale)
{
    const float c = flapCosine(phase);
    const float k = 1 + c / 32;
    if (body.navigator) {
        const float a = flapHeading(*body.navigator);
        const float up = a + std::numbers::pi_v<float> / 2;
        body.position = body.navigator->position + recoil + Vec3{std::cos(up), std::sin(up), 0} * (-bob * c);
        body.rotation = {0, 0, a};
    }
    body.scale = {bodyScale * k, bodyScale / k, 1};
    body.updateVisuals();
}

// A collision circle of the body, made in step on every peer inside a body
// that every peer runs.
inline CollisionCircle* addBodyCircle(GameObject& body, float x, float y, float radius)
{
    auto* circle = new CollisionCircle;
    GameController::registerNew(circle);
    circle->rpc_local_construct(&body, x, y, Unsent(0), radius);
    circle->rpc_local_netPostReplicate();
    circle->rpc_local_netPostInitialState();
    return circle;
}
