/*
 * Turns a dying member whose kind is in a table into a batch of new enemies that fly out from
 * where it died. The death notice walks the table; each new enemy is created and constructed, put
 * in the holder and given a flight path. The next tick moves the waiting enemies from the holder
 * into the group, before the base tick runs. The counter of numbered spawns rises as members are
 * added and travels with the group's state.
 */
#include "game/core/GroupMultiplicity.h"

#include "engine/base/Angles.h"
#include "engine/base/EngineCore.h"
#include "engine/base/InterpolationCurve.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"
#include "game/core/NavTargets.h"
#include "game/core/Navigator.h"
#include "game/effects/EffectSupport.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Gromlet.h"

#include <array>
#include <cmath>

OXA_REGISTER_CLASS_ID(GroupMultiplicity, 0x85762A96, EnemyGroup);
OXA_REGISTER_NAMED_RPC(GroupMultiplicity, local_construct);
OXA_REGISTER_NAMED_RPC(GroupMultiplicity, local_addMember);

namespace {

constexpr float FLIGHT_SPEED = 200.0f;
constexpr float END_TANGENT = 200.0f;
constexpr int32_t LOOP_FROM = 2;
constexpr int32_t GROMLET_FRAMES = 48;
constexpr int32_t GROMLET_LOOKS_AT_SHIP = 2;
// Where the spawns fly to and roam: fractions of the play field's half
// sizes.
constexpr float TARGET_LEFT = -0.8f;
constexpr float TARGET_WIDTH = 1.6f;
constexpr float TARGET_BOTTOM = -0.5f;
constexpr float TARGET_HEIGHT = 1.3f;
constexpr RawFloat ROAM_LEFT{-0.8f};
constexpr RawFloat ROAM_TOP{0.8f};
constexpr RawFloat ROAM_RIGHT{0.8f};
constexpr RawFloat ROAM_BOTTOM{-0.5f};

// The boss kinds come with their own star systems: each is found by its
// registered name, and is no kind at all until it is registered.
const RuntimeClass* recordNamed(const char16_t* name)
{
    return RuntimeClassManager::getInstance()->findById(RuntimeClass::idOfName(name));
}

// The name is a template argument so that each boss kind gives a plain function pointer that fits
// Cascade::deadKind. The lookup runs at each call, not when the table is built, so a kind
// registered later is still found.
template <const char16_t* Name>
const RuntimeClass* namedKind()
{
    return recordNamed(Name);
}

template <class T>
const RuntimeClass* kindOf()
{
    return &T::classRecord;
}

// Named arrays, because a string literal cannot itself be a template argument.
constexpr char16_t SUPER_CHICK[] = u"BossSuperChick";
constexpr char16_t INFINI_CHICK[] = u"BossInfiniChick";
constexpr char16_t INFINI_CHICK_B[] = u"BossInfiniChickB";
constexpr char16_t BOSS_CHICK[] = u"BossChick";
constexpr char16_t BOSS_CHICK_A[] = u"BossChickA";

// Created, registered and constructed through the class's own call.
template <class T>
Enemy* constructed(int32_t)
{
    // The unnamed index parameter is there only to match the signature of Cascade::spawn.
    auto* enemy = new T;
    GameController::registerNew(enemy);
    enemy->rpc_local_construct();
    return enemy;
}

// A boss kind by its name, constructed with the group's count where it
// takes one; null while the kind is not registered.
template <const char16_t* Name>
Enemy* constructedNamed(int32_t index)
{
    const RuntimeClass* record = recordNamed(Name);
    if (!record || !record->factory)
        return nullptr;
    RuntimeObject* object = record->factory();
    auto* enemy = dynamic_cast<Enemy*>(object);
    // An object that is no Enemy is deleted here, before it is registered.
    if (!enemy) {
        delete object;
        return nullptr;
    }
    GameController::registerNew(enemy);
    // NumberedSpawn is not a base of Enemy, so only a dynamic_cast can find it. An enemy gets one
    // of the two construction calls, not both.
    if (auto* numbered = dynamic_cast<NumberedSpawn*>(enemy))
        numbered->constructNumbered(index);
    else
        enemy->rpc_local_construct();
    return enemy;
}

// Marks a row whose spawns keep their navigator as it is: spawnOne then sets neither the angle
// mode nor the loop start.
constexpr int32_t KEEP_ANGLE_MODE = -1;

}  // namespace

// What a dying member of each kind turns into, tested in this order; a kind
// counts for its subclasses too.
struct GroupMultiplicity::Cascade {
    // May return null for a boss kind that is not registered; the row is then passed over.
    const RuntimeClass* (*deadKind)();
    Enemy* (*spawn)(int32_t index);
    int32_t count;
    // In radians: the first spawn's direction of departure, from which the rest of the batch is
    // spread evenly.
    float firstAngle;
    float startTangent;
    int32_t angleMode;
    bool bGromletLook;
    bool bRoams;
    int32_t easing;
};

namespace {

using Cascade = GroupMultiplicity::Cascade;

const std::array<Cascade, 5> CASCADE{{
    // dead kind, spawn, count, first angle, start tangent, angle mode, gromlet look, roams, easing
    {namedKind<SUPER_CHICK>, constructedNamed<INFINI_CHICK_B>, 2, 0, 800, KEEP_ANGLE_MODE, false, false,
     CURVE_QUADRATIC_OUT},
    {namedKind<INFINI_CHICK>, constructedNamed<BOSS_CHICK_A>, 2, 0, 800, 2, false, true, CURVE_LINEAR},
    {namedKind<BOSS_CHICK>, constructed<Astronaut>, 2, 0, 800, 2, false, true, CURVE_LINEAR},
    {kindOf<Astronaut>, constructed<Gromlet>, 4, PI / 4, 400, 1, true, true, CURVE_LINEAR},
    {kindOf<Gromlet>, constructed<Chick>, 4, PI / 4, 200, 1, false, true, CURVE_LINEAR},
}};

}  // namespace

void GroupMultiplicity::local_construct()
{
    Enemy::local_construct();
    // The holder has to exist before the first member is added; until then canAddMember refuses
    // every enemy.
    createHolder();
}

void GroupMultiplicity::local_addMember(Enemy* enemy)
{
    HoldingGroup::local_addMember(enemy);
    if (dynamic_cast<NumberedSpawn*>(enemy))
        ++spawnCounter;
}

void GroupMultiplicity::local_setCollisionsOff(bool flag)
{
    // Goes past HoldingGroup's version, which would also pass the flag on to the holder's
    // children.
    EnemyGroup::local_setCollisionsOff(flag);
}

// Everything spawned in the last frame joins at once, on every peer at the
// same point of the frame, before the group tests whether it is empty.
void GroupMultiplicity::tick(double time, double dt)
{
    {
        // The inner block ends the guard's scope before the base tick, so only the releases run
        // under it.
        EveryPeerGuard guard;
        if (pendingMembers) {
            // Dead or inactive enemies are not released and stay in the holder.
            for (OxaBase* waiting : pendingMembers->listChildren())
                if (!waiting->bDead && !waiting->bInactive)
                    release(static_cast<Enemy*>(waiting));
        }
    }
    EnemyGroup::tick(time, dt);
}

void GroupMultiplicity::server_notifyChildDeath(Enemy* child)
{
    EnemyGroup::server_notifyChildDeath(child);
    const Vec3 from = child->position;
    // The loop does not stop at a match, so a child whose class descends from two listed kinds
    // sets off both batches.
    for (const Cascade& batch : CASCADE) {
        const RuntimeClass* kind = batch.deadKind();
        if (kind && child->getClass()->isKindOf(*kind))
            spawnBatch(batch, from);
    }
}

void GroupMultiplicity::spawnBatch(const Cascade& batch, const Vec3& from)
{
    // Splits the full circle evenly: a count of 4 from PI / 4 gives 45, 135, 225 and 315 degrees,
    // a count of 2 from 0 gives 0 and 180.
    for (int32_t i = 0; i < batch.count; ++i)
        spawnOne(batch, from, batch.firstAngle + float(i) * 2 * PI / float(batch.count));
}

void GroupMultiplicity::spawnOne(const Cascade& batch, const Vec3& from, float angle)
{
    const auto rect = GameController::current()->getPlayRect();
    const float halfWidth = (rect[2] - rect[0]) / 2;
    const float halfHeight = (rect[1] - rect[3]) / 2;
    const float r1 = effects::randomUnit();
    const float r2 = effects::randomUnit();
    // Scales from the origin, so the field is taken as centred there. Draws of 0.5 give 0.5 * 1.6
    // - 0.8 = 0 of the half width and 0.5 * 1.3 - 0.5 = 0.15 of the half height.
    const Vec3 to{(r2 * TARGET_WIDTH + TARGET_LEFT) * halfWidth, (r1 * TARGET_HEIGHT + TARGET_BOTTOM) * halfHeight, 0};

    Enemy* enemy = batch.spawn(spawnCounter);
    // A boss kind that is not registered yields no enemy, and nothing has been sent to the peers
    // yet.
    if (!enemy)
        return;
    enemy->rpc_local_netPostReplicate();
    enemy->rpc_local_netPostInitialState();
    rpc_local_addMember(enemy);
    if (batch.bGromletLook) {
        // The cast holds only because the one row that sets bGromletLook also spawns Gromlets; a
        // new row with the flag must do the same.
        auto* gromlet = static_cast<Gromlet*>(enemy);
        gromlet->rpc_local_setSkinStyle(0, int32_t(oxaRandom() % GROMLET_FRAMES));
        gromlet->rpc_local_setLookMode(GROMLET_LOOKS_AT_SHIP);
    }
    if (batch.angleMode != KEEP_ANGLE_MODE) {
        enemy->navigator->rpc_local_setAngleMode(batch.angleMode);
        enemy->navigator->rpc_local_setLoopFrom(LOOP_FROM);
    }

    auto* burst = new NavTargetBezier;
    GameController::registerNew(burst);
    burst->rpc_local_setSpeed(FLIGHT_SPEED, false);
    burst->rpc_local_netPostReplicate();
    burst->rpc_local_netPostInitialState();
    if (batch.easing != CURVE_LINEAR)
        burst->rpc_local_setEasing(batch.easing);
    const Vec3 way = to - from;
    const float length = way.length();
    // The arrival tangent points along the straight line with length END_TANGENT: a way of (300,
    // 400, 0) is 500 long and gives (120, 160, 0). A zero way gives a zero tangent instead of a
    // division by zero.
    const Vec3 arrival = length > 0 ? way * (END_TANGENT / length) : Vec3{};
    // The curve leaves along the batch angle, not towards the target: 800 at angle 0 is a tangent
    // of (800, 0).
    burst->rpc_local_addPoint(from.x, from.y, Unsent(from.z), batch.startTangent * std::cos(angle),
                              batch.startTangent * std::sin(angle), Unsent(0));
    burst->rpc_local_addPoint(to.x, to.y, Unsent(to.z), arrival.x, arrival.y, Unsent(arrival.z));
    enemy->navigator->rpc_local_addTarget(static_cast<NavTarget*>(burst));

    if (!batch.bRoams)
        return;
    // Added after the burst, so it comes second in the navigator's targets.
    auto* roam = new NavTargetRandomPath;
    GameController::registerNew(roam);
    roam->rpc_local_setArea(FLIGHT_SPEED, false, ROAM_LEFT, ROAM_TOP, ROAM_RIGHT, ROAM_BOTTOM, END_TANGENT);
    roam->rpc_local_netPostReplicate();
    roam->rpc_local_netPostInitialState();
    enemy->navigator->rpc_local_addTarget(static_cast<NavTarget*>(roam));
}

void GroupMultiplicity::netSerializeContents(Packet& packet)
{
    HoldingGroup::netSerializeContents(packet);
    // One body both reads and writes, so the counter must stay after the base contents on both
    // sides.
    packet.doInt(spawnCounter);
}
