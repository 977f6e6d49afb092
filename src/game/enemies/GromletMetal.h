#pragma once

#include "game/enemies/Gromlet.h"

// The armoured gromlet: it flaps twice as fast, is half again as strong and
// as valuable, and rings like metal when hit.
class GromletMetal : public Gromlet {
public:
    OXA_DECLARE_CLASS()

    GromletMetal();

    // Metal gromlets fire energy bolts instead of laying eggs; they hold
    // their fire until the bolts exist.
    void local_attack(float, float, FlatZ, int32_t) override {}
    OXA_RPC(GromletMetal, local_attack, RPC::EVERY_PEER)
};

// A metal gromlet that a boss launches: worth a single point and no kill.
class GromletMetalMinion : public GromletMetal {
public:
    OXA_DECLARE_CLASS()

    GromletMetalMinion() { bCountsForStats = false; }

    void netPostReplicate() override;
};
