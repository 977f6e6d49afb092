#include "game/bosses/BossCrabC.h"

#include "engine/object/ObjectRegistry.h"
#include "game/bosses/CrabTentacleLaser.h"
#include "game/bosses/CrabTentacleLaunch.h"
#include "game/effects/EffectSupport.h"
#include "game/enemies/FormationScript.h"

OXA_REGISTER_CLASS_ID(BossCrabC, 0x1E479152, BossCrab);
OXA_REGISTER_NAMED_RPC(BossCrabC, local_construct);
OXA_REGISTER_NAMED_RPC(BossCrabC, local_onStateChange);

using effects::PI;
using Bend = BossCrab::Bend;
using LaserShot = BossCrab::LaserShot;
using Pose = BossCrab::Pose;

namespace {

// The arms: kind, boss-local root, heading and armoured links.
enum ArmKind { THROWER_B, THROWER_C, LASER };
struct ArmPlace {
    ArmKind kind;
    float x;
    float y;
    float heading;
    int32_t links;
};
constexpr ArmPlace ARMS[BossCrabC::TENTACLES] = {
    {THROWER_C, 90, 30, PI / 16, 2},  {THROWER_C, -90, 30, 15 * PI / 16, 2}, {THROWER_B, 100, -16, 0, 2},
    {THROWER_B, -100, -16, PI, 2},    {LASER, 75, -50, 0, 1},               {LASER, -75, -50, PI, 1},
};

template <class Tentacle>
CrabTentacle* buildArm(BossCrabC& boss, const ArmPlace& arm)
{
    return formation::spawn<Tentacle>(formation::inGroup(&boss), arm.x, arm.y, Unsent(0), arm.heading, arm.links);
}

// A volley of one throwing arm: swings per second, throws, cargo, start.
struct Volley {
    int arm = -1;
    float rate = 0;
    int32_t count = 0;
    int32_t cargo = 0;
    double delay = 0;
};

// The lasers' poses, for the right side (the left one mirrors them): at
// rest between the sweeps; turned to the lower left, to the lower right
// (the left emitter's pose differs so that, mirrored, it points the same
// way); crossed nearly straight down, and opened out nearly level.
constexpr Pose AT_REST{-5 * PI / 16, -PI / 4, 0, 0};
constexpr Pose TOWARDS_LEFT{-3 * PI / 4, 0, 0, 0};
constexpr Pose TOWARDS_RIGHT{-PI / 4, 0, 0, 0};
constexpr Pose CROSSED{-9 * PI / 16, 0, 0, 0};
constexpr Pose OPENED{-PI / 16, 0, 0, 0};
constexpr float QUICK = 0.5f;
constexpr float SLOW = 0.25f;
constexpr double SIDE_SWEEP = 2.0;
constexpr double LAST_SWEEP = 4.0;
constexpr int32_t GROMLET = CrabSegmentLaunch::CARGO_GROMLET_FAST;
constexpr int32_t CHICK = CrabSegmentLaunch::CARGO_CHICK_FAST;

// One state of the cycle: what it bends, fires and throws on entry, and
// how long it lasts.
struct Step {
    std::array<Bend, 2> bends;
    std::array<LaserShot, 2> shots;
    std::array<Volley, 4> volleys;
    double seconds;
};
using C = BossCrabC;
constexpr Step CYCLE[C::LAST_STATE] = {
    {{{{C::L5, AT_REST, QUICK}, {C::L6, AT_REST, QUICK}}}, {}, {}, 2.0},
    {{},
     {},
     {{{C::T1, 0.5f, 3, GROMLET, 0.0}, {C::T2, 0.5f, 3, GROMLET, 0.0}, {C::T3, 0.5f, 3, GROMLET, 1.0},
       {C::T4, 0.5f, 3, GROMLET, 1.0}}},
     12.0},
    {{{{C::L5, TOWARDS_LEFT, QUICK}, {C::L6, TOWARDS_RIGHT, QUICK}}}, {}, {}, 2.0},
    {{{{C::L5, TOWARDS_RIGHT, QUICK}, {C::L6, TOWARDS_LEFT, QUICK}}},
     {{{C::L5, SIDE_SWEEP}, {C::L6, SIDE_SWEEP}}},
     {},
     2.0},
    {{{{C::L5, AT_REST, QUICK}, {C::L6, AT_REST, QUICK}}},
     {},
     {{{C::T1, 0.75f, 3, GROMLET, 0.0}, {C::T2, 0.75f, 3, GROMLET, 1.0}, {C::T3, 0.75f, 3, CHICK, 0.0},
       {C::T4, 0.75f, 3, CHICK, 1.0}}},
     8.0},
    {{{{C::L5, TOWARDS_RIGHT, QUICK}, {C::L6, TOWARDS_LEFT, QUICK}}}, {}, {}, 2.0},
    {{{{C::L5, TOWARDS_LEFT, QUICK}, {C::L6, TOWARDS_RIGHT, QUICK}}},
     {{{C::L5, SIDE_SWEEP}, {C::L6, SIDE_SWEEP}}},
     {},
     2.0},
    {{{{C::L5, AT_REST, QUICK}, {C::L6, AT_REST, QUICK}}},
     {},
     {{{C::T1, 1.0f, 3, GROMLET, 0.0}, {C::T2, 1.0f, 3, GROMLET, 0.0}, {C::T3, 1.0f, 3, CHICK, 0.0},
       {C::T4, 1.0f, 3, CHICK, 0.0}}},
     6.0},
    {{{{C::L5, CROSSED, QUICK}, {C::L6, CROSSED, QUICK}}}, {}, {}, 2.0},
    {{{{C::L5, OPENED, SLOW}, {C::L6, OPENED, SLOW}}}, {{{C::L5, LAST_SWEEP}, {C::L6, LAST_SWEEP}}}, {}, 4.0},
};

// The cycle begins while the crab is still flying in.
constexpr double FIRST_STATE_DELAY = 1.0;
// Wide and near the top of the zoomed-out field.
constexpr BossCrab::HoverLoop HOVER{0.65f, 200, -200};

}  // namespace

BossCrabC::BossCrabC()
{
    points = POINTS;
    weakMask = DAMAGE_HEAVY;
    resistMask = DAMAGE_GLOP;
    carryChance[CARRY_RANDOM_COIN] = 1.0f;
    carryCount[CARRY_RANDOM_COIN] = 40;
}

void BossCrabC::local_construct()
{
    BossCrab::local_construct();
    maxHealth = HEALTH;
    rpc_local_setHealth(HEALTH, -1);
    for (int i = 0; i < TENTACLES; ++i) {
        const ArmPlace& arm = ARMS[i];
        CrabTentacle* built = arm.kind == THROWER_C   ? buildArm<CrabTentacleLaunchC>(*this, arm)
                              : arm.kind == THROWER_B ? buildArm<CrabTentacleLaunchB>(*this, arm)
                                                      : buildArm<CrabTentacleLaser>(*this, arm);
        tentacles[size_t(i)].set(built);
    }
    queueFlight(HOVER);
    rpc_local_gotoState(FIRST_STATE, FIRST_STATE_DELAY);
}

CrabTentacle* BossCrabC::tentacle(int index) const
{
    return dynamic_cast<CrabTentacle*>(tentacles[size_t(index)].target);
}

void BossCrabC::local_onStateChange()
{
    if (state < FIRST_STATE || state > LAST_STATE)
        return;
    const Step& step = CYCLE[state - FIRST_STATE];
    bendArms(step.bends, tentacles);
    fireLasers(step.shots, tentacles);
    for (const Volley& v : step.volleys) {
        if (auto* arm = v.arm < 0 ? nullptr : dynamic_cast<CrabTentacleLaunch*>(tentacle(v.arm)))
            arm->rpc_local_launch(v.rate, v.count, v.cargo, v.delay);
    }
    rpc_local_gotoState(state == LAST_STATE ? FIRST_STATE : state + 1, step.seconds);
}

void BossCrabC::netSerializeContents(Packet& packet)
{
    BossCrab::netSerializeContents(packet);
    serializeScript(packet, tentacles);
}
