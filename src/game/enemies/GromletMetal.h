#pragma once

#include "game/enemies/Gromlet.h"

// The armoured gromlet: it flaps twice as fast, is half again as strong and
// as valuable, and rings like metal when hit.
class GromletMetal : public Gromlet {
public:
    OXA_DECLARE_CLASS()

    GromletMetal();

    // Instead of laying eggs, the host fires an energy bolt at a random
    // player, within a narrow cone below the gromlet.
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    OXA_RPC(GromletMetal, local_attack, RPC::EVERY_PEER)

    // Half the cone's opening: a bolt flies at most this far from straight
    // down on the screen.
    static constexpr float CONE_HALF_ANGLE = 0.3926991f;
    static constexpr float BOLT_SPEED = 128.0f;
    // The heading of a bolt from the point towards the target, kept within
    // the cone below it when the view's angle is the one given.
    static float boltHeading(const Vec3& from, const Vec3& target, float viewAngle);

private:
    void server_fireBolt(const Vec3& from);
};

// A metal gromlet that a boss launches: worth a single point and no kill.
class GromletMetalMinion : public GromletMetal {
public:
    OXA_DECLARE_CLASS()

    GromletMetalMinion() { bCountsForStats = false; }

    void netPostReplicate() override;
};
