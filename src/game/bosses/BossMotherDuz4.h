#pragma once

#include "engine/base/Vec3.h"
#include "game/enemies/EnemyGroup.h"

#include <array>

// The mother hen ship: an egg-shaped craft that only flies. Its shell is
// made of separate chips and, in the fight, a yolk sits inside; all of them
// are its members and ride on it.
class BossMotherDuz4 : public EnemyGroup {
public:
    OXA_DECLARE_CLASS()

    static constexpr int NUMCHIPS = 102;

    BossMotherDuz4();

    // Where each chip sits on the ship, from the centre of the shell's
    // picture; read once from the chip sheet, whose chips it re-anchors at
    // their own centres.
    static const std::array<Vec3, NUMCHIPS>& chipOffsets();

protected:
    // The shell of the chip class given, each chip with the health, riding
    // on the ship at its place in the picture.
    template <class Chip>
    void buildShell(int32_t chipHealth);
};

// The ship of the third star system's boss fight: in from the right, then
// wandering over the right half of the field while its yolk fires.
class BossMotherDuz4A : public BossMotherDuz4 {
public:
    OXA_DECLARE_CLASS()

    void local_construct() override;
    // Its wave constructs it through Enemy's call.
    OXA_RPC_CLASS(BossMotherDuz4A, local_construct, RPC::EVERY_PEER)
};

// A harmless flyover of the ship that the final boss sends across the
// field: no yolk, a shell of weak chips worth a point each, and a wobbling
// egg white.
class BossMotherDuz4B : public BossMotherDuz4 {
public:
    OXA_DECLARE_CLASS()

    BossMotherDuz4B();

    void tick(double time, double dt) override;
    void local_construct() override;
    OXA_RPC(BossMotherDuz4B, local_construct, RPC::EVERY_PEER)
};
