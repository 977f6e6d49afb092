#include "game/bosses/BossCrabB.h"

#include "engine/object/ObjectRegistry.h"
#include "game/bosses/CrabTentacleLaser.h"
#include "game/effects/EffectSupport.h"
#include "game/enemies/FormationScript.h"

OXA_REGISTER_CLASS_ID(BossCrabB, 0x1E479151, BossCrab);
OXA_REGISTER_NAMED_RPC(BossCrabB, local_construct);
OXA_REGISTER_NAMED_RPC(BossCrabB, local_onStateChange);

using effects::PI;
using Bend = BossCrab::Bend;
using LaserShot = BossCrab::LaserShot;
using Pose = BossCrab::Pose;

namespace {

// The arms: boss-local roots, headings and armoured links; the upper pair
// reaches further.
struct ArmPlace {
    float x;
    float y;
    float heading;
    int32_t links;
};
constexpr ArmPlace ARMS[BossCrabB::TENTACLES] = {
    {90, 30, 0, 2},
    {-90, 30, PI, 2},
    {75, -50, 0, 1},
    {-75, -50, PI, 1},
};

// The poses the arms take, each the tip's angle first, for the right side
// (the left arms mirror them).
constexpr Pose UPPER_AIM{PI / 4, -PI / 4, -PI / 2, 0};
constexpr Pose LOWER_AIM{-PI / 8, -PI / 4, 0, 0};
constexpr Pose RAISED{2 * PI / 5, -4 * PI / 5, PI / 10, 0};
constexpr Pose SWEPT{-PI / 4, -PI / 4, -PI / 2, 0};
constexpr Pose UPPER_SPREAD{2 * PI / 5, -4 * PI / 5, -PI / 5, 0};
constexpr Pose LOWER_TUCKED{-7 * PI / 8, 3 * PI / 8, 0, 0};
constexpr float QUICK = 0.5f;
constexpr float SLOW = 0.25f;
constexpr double SHORT_SHOT = 1.0;
constexpr double SWEEP_SHOT = 4.0;

// One state of the cycle: what it bends and fires on entry, and how long
// it lasts.
struct Step {
    std::array<Bend, 4> bends;
    std::array<LaserShot, 2> shots;
    double seconds;
};
constexpr Step CYCLE[BossCrabB::LAST_STATE] = {
    {{{{BossCrabB::L1, UPPER_AIM, QUICK}, {BossCrabB::L2, UPPER_AIM, QUICK}, {BossCrabB::L3, LOWER_AIM, QUICK},
       {BossCrabB::L4, LOWER_AIM, QUICK}}},
     {},
     3.0},
    {{}, {{{BossCrabB::L1, SHORT_SHOT}, {BossCrabB::L2, SHORT_SHOT}}}, 1.0},
    {{}, {{{BossCrabB::L3, SHORT_SHOT}, {BossCrabB::L4, SHORT_SHOT}}}, 1.0},
    {{{{BossCrabB::L1, RAISED, QUICK}}}, {}, 2.0},
    {{{{BossCrabB::L1, SWEPT, SLOW}, {BossCrabB::L2, RAISED, SLOW}}}, {{{BossCrabB::L1, SWEEP_SHOT}}}, 4.0},
    {{{{BossCrabB::L1, RAISED, SLOW}, {BossCrabB::L2, SWEPT, SLOW}}}, {{{BossCrabB::L2, SWEEP_SHOT}}}, 4.0},
    {{{{BossCrabB::L1, UPPER_SPREAD, QUICK}, {BossCrabB::L2, UPPER_SPREAD, QUICK}, {BossCrabB::L3, LOWER_TUCKED, QUICK},
       {BossCrabB::L4, LOWER_TUCKED, QUICK}}},
     {},
     2.0},
    {{}, {{{BossCrabB::L3, SHORT_SHOT}, {BossCrabB::L4, SHORT_SHOT}}}, 1.0},
    {{}, {{{BossCrabB::L1, SHORT_SHOT}, {BossCrabB::L2, SHORT_SHOT}}}, 1.0},
};

// The cycle begins while the crab is still flying in.
constexpr double FIRST_STATE_DELAY = 1.0;
// Near the top of the field, a little lower than the first crab's loop.
constexpr BossCrab::HoverLoop HOVER{0.55f, 50, -50};

}  // namespace

BossCrabB::BossCrabB()
{
    points = POINTS;
    weakMask = DAMAGE_HEAVY;
    resistMask = DAMAGE_SHOT;
    carryChance[CARRY_RANDOM_COIN] = 1.0f;
    carryCount[CARRY_RANDOM_COIN] = 20;
}

void BossCrabB::local_construct()
{
    BossCrab::local_construct();
    maxHealth = HEALTH;
    rpc_local_setHealth(HEALTH, -1);
    for (int i = 0; i < TENTACLES; ++i) {
        const ArmPlace& arm = ARMS[i];
        tentacles[size_t(i)].set(formation::spawn<CrabTentacleLaser>(formation::inGroup(this), arm.x, arm.y, Unsent(0),
                                                                     arm.heading, arm.links));
    }
    queueFlight(HOVER);
    rpc_local_gotoState(FIRST_STATE, FIRST_STATE_DELAY);
}

CrabTentacleLaser* BossCrabB::tentacle(int index) const
{
    return dynamic_cast<CrabTentacleLaser*>(tentacles[size_t(index)].target);
}

void BossCrabB::local_onStateChange()
{
    if (state < FIRST_STATE || state > LAST_STATE)
        return;
    const Step& step = CYCLE[state - FIRST_STATE];
    bendArms(step.bends, tentacles);
    fireLasers(step.shots, tentacles);
    rpc_local_gotoState(state == LAST_STATE ? FIRST_STATE : state + 1, step.seconds);
}

void BossCrabB::netSerializeContents(Packet& packet)
{
    BossCrab::netSerializeContents(packet);
    serializeScript(packet, tentacles);
}
