#pragma once

#include "game/core/NavTarget.h"
#include "game/core/SharedPath.h"
#include "game/effects/BezierPath.h"
#include "game/effects/InterpolatedValue.h"

#include <cstdint>

class PropertyContainer;

// Stands at a fixed place; finishes only by a lifetime.
class NavTargetPoint : public NavTarget {
public:
    OXA_DECLARE_CLASS()

    void local_setPosition(Half x, Half y, Unsent z, Half angle);
    OXA_RPC(NavTargetPoint, local_setPosition, RPC::EVERY_PEER)
};

// Stays where the object stood, for a while.
class NavTargetWait : public NavTarget {
public:
    OXA_DECLARE_CLASS()

    void local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach) override;
    OXA_RPC_CLASS(NavTargetWait, local_start, RPC::EVERY_PEER)
    void local_setDuration(HalfDouble seconds) { local_setLifetime(seconds); }
    OXA_RPC(NavTargetWait, local_setDuration, RPC::EVERY_PEER)
};

// Turns on the spot. The host corrects the clients' drift now and then:
// it keeps its own exact angle, the clients the 16-bit one it sends, so
// each peer's angle is its own within the rounding of that correction.
class NavTargetSpin : public NavTargetWait {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t CORRECTION_TICKS = 100;

    void local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach) override;
    OXA_RPC_CLASS(NavTargetSpin, local_start, RPC::EVERY_PEER)
    void step(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void listPeerValues(PeerValues& values) const override;

    void local_setSpinRate(Half rate) { spinRate = rate; }
    void local_setSpinAngle(Half angle) { localAngle = angle; }
    OXA_RPC(NavTargetSpin, local_setSpinRate, RPC::EVERY_PEER)
    OXA_RPC(NavTargetSpin, local_setSpinAngle, RPC::CLIENTS_ONLY)

    float spinRate = 0;
};

// Stands where the object stood and tells it to attack once.
class NavTargetAttack : public NavTargetWait {
public:
    OXA_DECLARE_CLASS()

    void local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach) override;
    OXA_RPC_CLASS(NavTargetAttack, local_start, RPC::EVERY_PEER)
    void netSerializeContents(Packet& packet) override;

    void local_setAttackKind(int32_t kind) { attackKind = kind; }
    OXA_RPC(NavTargetAttack, local_setAttackKind, RPC::EVERY_PEER)

    int32_t attackKind = 0;
};

// Ends the moved object where the step before left it.
class NavTargetKill : public NavTarget {
public:
    OXA_DECLARE_CLASS()

    void local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach) override;
    void step(double time, double dt) override;
};

// Flies straight on at a constant velocity, optionally until the object
// has left the field in the direction it flies.
class NavTargetVelocity : public NavTarget {
public:
    OXA_DECLARE_CLASS()

    void local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach) override;
    OXA_RPC_CLASS(NavTargetVelocity, local_start, RPC::EVERY_PEER)
    void step(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    void local_setVelocity(Half vx, Half vy, Unsent vz, bool bRemove);
    OXA_RPC(NavTargetVelocity, local_setVelocity, RPC::EVERY_PEER)

    bool bRemoveWhenOutside = false;
    Vec3 velocity;

private:
    bool hasLeftTheField(const GameObject& object);
};

// Rides a shared path at a fixed offset from its running parameter.
class NavTargetPathFollow : public NavTarget {
public:
    OXA_DECLARE_CLASS()

    void step(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    void render() override;
    void local_setPath(SharedPath* newPath, Half newOffset);
    OXA_RPC(NavTargetPathFollow, local_setPath, RPC::EVERY_PEER)

    SharedPath* getPath() const;

    float offset = 0;
    // Any a host names, so it may go first.
    OxaBaseRef path{this};
};

// Rides a shared path at an offset by the object's place in its group.
class NavTargetPathFollowIndexed : public NavTargetPathFollow {
public:
    OXA_DECLARE_CLASS()

    void local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach) override;
    OXA_RPC_CLASS(NavTargetPathFollowIndexed, local_start, RPC::EVERY_PEER)
    void netSerializeContents(Packet& packet) override;

    void local_setPath(SharedPath* newPath, Half newBaseOffset, Half newOffsetStep);
    OXA_RPC(NavTargetPathFollowIndexed, local_setPath, RPC::EVERY_PEER)

    float baseOffset = 0;
    float offsetStep = 0;
};

// Travels a shared path from one parameter to another by a parameter of
// its own.
class NavTargetPathTraverse : public NavTarget {
public:
    OXA_DECLARE_CLASS()

    void local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach) override;
    OXA_RPC_CLASS(NavTargetPathTraverse, local_start, RPC::EVERY_PEER)
    void step(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    void render() override;
    void local_setPath(SharedPath* newPath, Half newFrom, Half newTo, int32_t curve, Half rate);
    void local_setReversed(bool flag) { bReversed = flag; }
    bool isValidPath(SharedPath*, float, float, int32_t curve, float) const { return isValidCurve(curve); }
    OXA_RPC(NavTargetPathTraverse, local_setPath, RPC::EVERY_PEER, &NavTargetPathTraverse::isValidPath)
    OXA_RPC(NavTargetPathTraverse, local_setReversed, RPC::EVERY_PEER)

    SharedPath* getPath() const;

    // Any a host names, so it may go first.
    OxaBaseRef path{this};
    InterpolatedValue parameter{CURVE_LINEAR, 1.0f};
    float from = 0;
    float to = 0;
    bool bReversed = false;
};

// Hovers on a 3:2 figure round the start point, optionally shrinking to it.
class NavTargetLissajous : public NavTarget {
public:
    OXA_DECLARE_CLASS()

    void local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach) override;
    OXA_RPC_CLASS(NavTargetLissajous, local_start, RPC::EVERY_PEER)
    void step(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    void local_setFigure(Half newRadius, Half newCycleRate, Half easeRate, Half newStartPhase);
    OXA_RPC(NavTargetLissajous, local_setFigure, RPC::EVERY_PEER)

    Vec3 centre;
    float radius = 0;
    float cycleRate = 0;
    InterpolatedValue amplitude{CURVE_LINEAR, 1.0f};
    float startPhase = 0;
    float phase = 0;
};

// A motion that runs its progress t from 0 to 1 and then finishes.
class NavTargetTimed : public NavTarget {
public:
    OXA_DECLARE_CLASS()

    void local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach) override;
    OXA_RPC_CLASS(NavTargetTimed, local_start, RPC::EVERY_PEER)
    void step(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    void local_setSpeed(Half newSpeed, bool bRate);
    void local_setEasing(int32_t curve) { easing = curve; }
    bool isValidEasing(int32_t curve) const { return isValidCurve(curve); }
    OXA_RPC(NavTargetTimed, local_setSpeed, RPC::EVERY_PEER)
    OXA_RPC(NavTargetTimed, local_setEasing, RPC::EVERY_PEER, &NavTargetTimed::isValidEasing)

    bool bRate = false;
    float speed = 0;
    float rate = 0;
    float t = 0;
    int32_t easing = CURVE_LINEAR;

protected:
    // The progress through the easing curve.
    float eased() const;
    // Speed is progress per second, or world units per second over the
    // length; a motion without a length finishes at once.
    void startOver(float length);
};

// Follows a path of its own, in its attach object's space.
class NavTargetBezier : public NavTargetTimed {
public:
    OXA_DECLARE_CLASS()

    void local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach) override;
    OXA_RPC_CLASS(NavTargetBezier, local_start, RPC::EVERY_PEER)
    void step(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void netPostReplicate() override;
    void render() override;

    void local_setPathStyle(int32_t style);
    void local_addPoint(Half x, Half y, Unsent z, Half tangentX, Half tangentY, Unsent tangentZ);
    void local_closePath();
    bool isValidStyle(int32_t style) const { return BezierPath::isValidStyle(style); }
    bool canClose() const { return !path.isEmpty(); }
    OXA_RPC(NavTargetBezier, local_setPathStyle, RPC::EVERY_PEER, &NavTargetBezier::isValidStyle)
    OXA_RPC(NavTargetBezier, local_addPoint, RPC::EVERY_PEER)
    OXA_RPC(NavTargetBezier, local_closePath, RPC::EVERY_PEER, &NavTargetBezier::canClose)

    BezierPath path;
    int32_t pathStyle = BezierPath::STYLE_BEZIER;
};

// A path with a sideways wobble and a swinging heading.
class NavTargetBezierWobble : public NavTargetBezier {
public:
    OXA_DECLARE_CLASS()

    void step(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    void local_setWobble(Half newSpeed, bool bNewRate, Half newAmplitude, HalfDouble newFrequency, Half newPhase,
                         Half newSwing);
    OXA_RPC(NavTargetBezierWobble, local_setWobble, RPC::EVERY_PEER)

    float amplitude = 0;
    double frequency = 0;
    float swing = 0;
    float phase = 0;
};

// A one-segment path from where the object stands to a point drawn from the
// shared generator, in the play field or in absolute units.
class NavTargetRandomPath : public NavTargetBezier {
public:
    OXA_DECLARE_CLASS()

    void local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach) override;
    OXA_RPC_CLASS(NavTargetRandomPath, local_start, RPC::EVERY_PEER)
    void netSerializeContents(Packet& packet) override;

    void local_setArea(Half newSpeed, bool bNewRate, RawFloat newLeft, RawFloat newTop, RawFloat newRight,
                       RawFloat newBottom, Half newTangentLength);
    OXA_RPC(NavTargetRandomPath, local_setArea, RPC::EVERY_PEER)

    bool bAbsolute = false;
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    float tangentLength = 0;

private:
    Vec3 drawEnd();
};

// A straight line from where the object stands to a fixed end.
class NavTargetLine : public NavTargetTimed {
public:
    OXA_DECLARE_CLASS()

    void local_start(Half x, Half y, Unsent z, Half angle, GameObject* attach) override;
    OXA_RPC_CLASS(NavTargetLine, local_start, RPC::EVERY_PEER)
    void step(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    void render() override;
    void local_setEnd(Half newSpeed, bool bNewRate, Half x, Half y, Unsent z);
    OXA_RPC(NavTargetLine, local_setEnd, RPC::EVERY_PEER)

    Vec3 start;
    Vec3 end;
};
