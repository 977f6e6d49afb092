#pragma once

#include "game/effects/InterpolatedValue.h"
#include "game/enemies/EnemyGroup.h"

#include <array>
#include <cstdint>

// One link of a crab's arm. Each link hangs on the one before it: it takes
// that link's world matrix as its own post matrix, so offsets, turns and
// scales multiply down the chain. A link cannot be hurt (its health stays
// 0), but it keeps the wave going, so the arms last as long as their crab.
class CrabSegment : public Enemy {
public:
    OXA_DECLARE_CLASS()

    CrabSegment();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    using Enemy::local_construct;
    // Where the link sits in the frame of the link before it, its own scale,
    // the chain's scale at its joint, and whether the arm hangs on the left.
    virtual void local_construct(Half x, Half y, Unsent z, Half newScale, Half newParentScale, bool mirrored);
    // The joint starts towards the angle (negated on the left) once the
    // delay has run out, and takes 1 / rate seconds.
    void local_setTargetAngle(Half newAngle, HalfDouble delay, Half newRate);
    OXA_RPC(CrabSegment, local_construct, RPC::EVERY_PEER)
    OXA_RPC(CrabSegment, local_setTargetAngle, RPC::EVERY_PEER)

    // The angle brought into [-pi, pi).
    static float wrapAngle(float a);

    bool bMirrored = false;
    float parentScale = 1.0f;
    InterpolatedValue jointAngle{CURVE_SINE_IN_OUT, 1.0f, false};
    double targetDelay = -1.0;
    float targetAngle = 0;

protected:
    // What every link's construction shares.
    void constructLink(float x, float y, float newScale, float newParentScale, bool mirrored);
};

// The armoured link: a plate with one circle that stops the players' shots.
class CrabSegmentMetal : public CrabSegment {
public:
    OXA_DECLARE_CLASS()

    void netPostReplicate() override;
    void local_construct(Half x, Half y, Unsent z, Half newScale, Half newParentScale, bool mirrored) override;
    OXA_RPC(CrabSegmentMetal, local_construct, RPC::EVERY_PEER)
};

// An arm of the crab: a group whose members are its links, root first and
// the working tip last. It sits on its boss where it was built and bends
// by turning every joint, the root first, like a whip.
class CrabTentacle : public EnemyGroup {
public:
    OXA_DECLARE_CLASS()

    // Between two joints of a full-size link.
    static constexpr float LINK_LENGTH = 96.0f;

    CrabTentacle();

    void tick(double time, double dt) override;

    using EnemyGroup::local_construct;
    // Root place and heading on the boss, and how many armoured links.
    virtual void local_construct(Half x, Half y, Unsent z, Half heading, int32_t segmentCount);
    // a0 for the tip, a1 the link before it, a2 the one before that, a3
    // any further one; the root moves over 1 / rate seconds.
    void local_setJointAngles(Half a0, Half a1, Half a2, Half a3, Half rate);
    OXA_RPC(CrabTentacle, local_construct, RPC::EVERY_PEER)
    OXA_RPC(CrabTentacle, local_setJointAngles, RPC::EVERY_PEER)

    // The start and the duration of each joint's move, root first.
    struct JointTiming {
        double delay;
        double duration;
    };
    static JointTiming jointTiming(int index, float rate);

    // The arm's links, root first.
    std::vector<CrabSegment*> segments() const;
};
