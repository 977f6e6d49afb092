#include "game/bosses/BossCrabA.h"

#include "engine/object/ObjectRegistry.h"
#include "game/bosses/CrabTentacleLaunch.h"
#include "game/core/GameController.h"
#include "game/effects/EffectSupport.h"
#include "game/enemies/FormationScript.h"

OXA_REGISTER_CLASS_ID(BossCrabA, 0x1E479150, BossCrab);
OXA_REGISTER_NAMED_RPC(BossCrabA, local_construct);
OXA_REGISTER_NAMED_RPC(BossCrabA, local_onStateChange);

using effects::PI;

namespace {

// The arms, in the order they are built and ordered: the upper pair with
// the long reach, then the lower pair; boss-local roots and headings.
enum ArmKind { ARM_A, ARM_C };
struct Arm {
    ArmKind kind;
    float x;
    float y;
    float heading;
};
constexpr Arm TENTACLE_TABLE[BossCrabA::TENTACLES] = {
    {ARM_C, 90, 30, 0},
    {ARM_C, -90, 30, PI},
    {ARM_A, 75, -50, 0},
    {ARM_A, -75, -50, PI},
};
constexpr int32_t LINKS_PER_ARM = 2;

template <class Tentacle>
CrabTentacleLaunch* buildArm(BossCrabA& boss, const Arm& arm)
{
    return formation::spawn<Tentacle>(formation::inGroup(&boss), arm.x, arm.y, Unsent(0), arm.heading, LINKS_PER_ARM);
}

// A volley: swings per second, throws, cargo and start.
struct Volley {
    float rate;
    int32_t count;
    int32_t cargo;
    double delay;
};
constexpr Volley CHICK_VOLLEYS[BossCrabA::TENTACLES] = {
    {0.5f, 3, CrabSegmentLaunch::CARGO_CHICK, 0.0},
    {0.5f, 3, CrabSegmentLaunch::CARGO_CHICK, 0.25},
    {0.5f, 3, CrabSegmentLaunch::CARGO_CHICK, 0.5},
    {0.5f, 3, CrabSegmentLaunch::CARGO_CHICK, 0.75},
};
constexpr Volley GROMLET_VOLLEY{1.0f, 1, CrabSegmentLaunch::CARGO_GROMLET, 0.0};

constexpr struct {
    double chicks;
    double gromlets;
} PHASE_SECONDS{14.0, 4.0};
// The script starts as the crab settles into its hover.
constexpr double FIRST_VOLLEY_DELAY = 2.0;
// The engine's pitch in each phase and how long it takes to get there.
constexpr float CALM_PITCH = 1.0f;
constexpr float ANGRY_PITCH = 2.0f;
constexpr double PITCH_SLIDE = 1.0;

// The hover loop near the top of the field: the body reaches in over the
// top edge, under the display's top items, which fade while it is there.
constexpr BossCrab::HoverLoop HOVER{0.75f, 50, -50};

}  // namespace

BossCrabA::BossCrabA()
{
    points = POINTS;
    weakMask = DAMAGE_HEAVY;
    resistMask = DAMAGE_GLOP;
    carryChance[CARRY_RANDOM_COIN] = 1.0f;
    carryCount[CARRY_RANDOM_COIN] = 10;
}

void BossCrabA::local_construct()
{
    BossCrab::local_construct();
    maxHealth = HEALTH;
    rpc_local_setHealth(HEALTH, -1);
    buildTentacles();
    queueFlight(HOVER);
    rpc_local_gotoState(STATE_CHICKS, FIRST_VOLLEY_DELAY);
}

void BossCrabA::buildTentacles()
{
    for (int i = 0; i < TENTACLES; ++i) {
        const Arm& arm = TENTACLE_TABLE[i];
        tentacles[size_t(i)].set(arm.kind == ARM_C ? buildArm<CrabTentacleLaunchC>(*this, arm)
                                                   : buildArm<CrabTentacleLaunchA>(*this, arm));
    }
}

CrabTentacleLaunch* BossCrabA::tentacle(int index) const
{
    return dynamic_cast<CrabTentacleLaunch*>(tentacles[size_t(index)].target);
}

void BossCrabA::local_onStateChange()
{
    const bool bChicks = state == STATE_CHICKS;
    if (state != STATE_CHICKS && state != STATE_GROMLETS)
        return;
    if (loopSound.isPlaying())
        loopSound.setFrequency(bChicks ? CALM_PITCH : ANGRY_PITCH, PITCH_SLIDE);
    for (int i = 0; i < TENTACLES; ++i) {
        const Volley& v = bChicks ? CHICK_VOLLEYS[i] : GROMLET_VOLLEY;
        if (CrabTentacleLaunch* arm = tentacle(i))
            arm->rpc_local_launch(v.rate, v.count, v.cargo, v.delay);
    }
    if (bChicks)
        rpc_local_gotoState(STATE_GROMLETS, PHASE_SECONDS.chicks);
    else
        rpc_local_gotoState(STATE_CHICKS, PHASE_SECONDS.gromlets);
}

void BossCrabA::netSerializeContents(Packet& packet)
{
    BossCrab::netSerializeContents(packet);
    serializeScript(packet, tentacles);
}
