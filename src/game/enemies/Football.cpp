/*
 * Passes a ball round a list of enemies whose first entry is the holder. The first teammate added
 * starts the state machine: held, kicked, landed, resting, then kicked again, with each step
 * booking the next. A kick moves the old holder to the back of the list and gives the navigator a
 * timed flight to the new first entry, so list order and flight must change together. The host
 * ends the game when there is no holder or no one to pass to.
 */
#include "game/enemies/Football.h"

#include "engine/media/Skin.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "engine/object/StateCopy.h"
#include "game/core/GameController.h"
#include "game/core/NavTargets.h"
#include "game/core/Navigator.h"
#include "game/core/PlaceListing.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/GromletBody.h"
#include "game/weapons/Presentation.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(Football, 0x05D7AD93, Enemy);
OXA_REGISTER_RPC(Football, local_construct, 0xFCAD1ABB);
OXA_REGISTER_RPC(Football, local_addTeammate, 0xD17F118D);
OXA_REGISTER_RPC(Football, local_kickToTeammate, 0x25DF5C09);
OXA_REGISTER_RPC(Football, local_onStateChange, 0x0202DAFA);
OXA_REGISTER_RPC(Football, local_vanish, 0xF196323C);

namespace {

constexpr float RADIUS = 15.0f;

}  // namespace

Football::Football()
{
    pSkin = static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, u"football:0"));
    updateVisuals();
}

void Football::local_construct(Half newHoldTime, Half newRestTime, Half newFlightTime, Half offsetX,
                               Half offsetY, Unsent offsetZ)
{
    Enemy::local_construct();
    holdTime = newHoldTime;
    restTime = newRestTime;
    flightTime = newFlightTime;
    holdOffset = {offsetX, offsetY, offsetZ};
    addBodyCircle(*this, 0, 0, RADIUS);
}

// The flight time must be above 0 because the kick divides by it, and finite because an endless
// flight would never land. NaN fails the comparisons, so it is refused for all three times.
bool Football::isValidConstruct(float newHoldTime, float newRestTime, float newFlightTime, float, float, Unsent) const
{
    return newHoldTime >= 0 && newRestTime >= 0 && newFlightTime > 0 && std::isfinite(newFlightTime);
}

// Null both for an empty list and for a first entry whose enemy is gone.
Enemy* Football::holder() const
{
    const auto* first = static_cast<const ObjectRefNode*>(teammates.firstChild);
    return first ? static_cast<Enemy*>(first->target()) : nullptr;
}

void Football::local_addTeammate(Enemy* enemy)
{
    teammates.append(enemy);
    // Only the first teammate starts the game; later ones just join the back of the queue.
    // Construction must come earlier, since the held step uses the offset and the hold time.
    if (teammates.countChildren() == 1)
        rpc_local_gotoState(STEP_HELD, 0);
}

void Football::local_onStateChange()
{
    switch (state) {
        case STEP_HELD:
            // The ball is attached to the holder, so the offset is a place relative to that enemy
            // and not a point on the field.
            navigator->rpc_local_jumpTo(holdOffset.x, holdOffset.y, Unsent(holdOffset.z), 0.0f,
                                        static_cast<GameObject*>(holder()));
            rpc_local_gotoState(STEP_KICK, holdTime);
            break;
        case STEP_KICK:
            passOn();
            break;
        case STEP_LANDED:
            spin = 0;
            // Landing is passed through with no delay: it stops the spin, and the pause before the
            // next kick belongs to the resting step.
            rpc_local_gotoState(STEP_RESTING, 0);
            break;
        case STEP_RESTING:
            rpc_local_gotoState(STEP_KICK, restTime);
            break;
        default:
            break;
    }
}

// The dead drop out, the holder goes to the back, the next one gets the
// ball.
void Football::passOn()
{
    BasicLink* link = teammates.firstChild;
    while (link) {
        // The next link is read first, because the current one may be deleted below.
        BasicLink* next = link->next;
        if (!static_cast<ObjectRefNode*>(link)->target()) {
            teammates.removeChild(link);
            delete static_cast<ObjectRefNode*>(link);
        }
        link = next;
    }
    BasicLink* first = teammates.firstChild;
    if (!first)
        return;
    // With A, B and C in the list this gives B, C and A, so holder() now returns B. The kick
    // relies on this order, as it asks holder() for its target.
    teammates.removeChild(first);
    teammates.addChild(first);
    if (Enemy* next = holder()) {
        rpc_local_kickToTeammate(next);
        // Uses the same time as the flight, so the ball counts as landed just when its path ends.
        // With no live holder nothing is booked.
        rpc_local_gotoState(STEP_LANDED, flightTime);
    }
}

// The argument names the first teammate, which the ball flies to.
void Football::local_kickToTeammate(Enemy*)
{
    Enemy* target = holder();
    navigator->rpc_local_clearTargets();
    // Jumps to where the ball already is, but with no object attached: this frees it from the old
    // holder without moving it, and the flight starts from there.
    navigator->rpc_local_jumpTo(navigator->position.x, navigator->position.y, Unsent(navigator->position.z),
                                navigator->heading,
                                static_cast<GameObject*>(nullptr));
    auto* point = new NavTargetPoint;
    GameController::registerNew(point);
    point->rpc_local_setPosition(holdOffset.x, holdOffset.y, Unsent(holdOffset.z), 0.0f);
    point->rpc_local_netPostReplicate();
    point->rpc_local_netPostInitialState();
    point->rpc_local_setAttachObject(static_cast<GameObject*>(target));
    // The rate is per second, so a flight of 0.5 seconds fades at 2 and is complete when the
    // lifetime of 0.5 ends.
    point->rpc_local_setFade(int32_t(CURVE_LINEAR), 1.0f / flightTime);
    point->rpc_local_setLifetime(double(flightTime));
    navigator->rpc_local_addTarget(point);
    if (target && THEROLE->isClient()) {
        const Vec3 d = target->position - position;
        // The cosine is the sideways share of the flight: a kick straight to the right spins at
        // -8, one to the left at 8, and one straight up hardly at all.
        spin = -KICK_SPIN * std::cos(std::atan2(d.y, d.x));
    }
    playSoundAt(u"footballKick", position, 0, 0.25f);
}

// A puff of smoke where the ball was.
void Football::local_vanish()
{
    if (!isFieldPresented())
        return;
    effects::spawnEffect<SmokeBurst>(GameController::current()->upperEffects, 5, position,
                                     Cone{0.75f * boundsRadius, 1.5f * boundsRadius, 0, effects::TWO_PI}, 0.25f, 0.5f,
                                     0xFFFFFFFFu, 2.0, 4.0);
    playWeaponSound(u"pop", 1.0f);
}

void Football::tick(double time, double dt)
{
    if (navigator) {
        navigator->tick(time, dt);
        position = navigator->position;
    }
    // The spin is 0 except in flight on a client, so elsewhere the ball does not turn.
    rotation.z += spin * float(dt);
    updateVisuals();
    // A popped ball skips the base class's tick, as it is already dead.
    if (server_popWhenAlone())
        return;
    Enemy::tick(time, dt);
}

// No game without a holder and someone to pass to.
bool Football::server_popWhenAlone()
{
    ServerOnlyGuard guard;
    // Entries of dead teammates still count towards the two until a kick removes them. At least
    // two teammates must be added before the host's first tick, or the ball pops at once.
    if (guard.bSkip || (holder() && teammates.countChildren() >= 2))
        return false;
    rpc_local_vanish();
    bDead = true;
    return true;
}

// The order of the calls is the packet's layout for reader and writer alike. The spin is left out,
// since each client sets its own at a kick.
void Football::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    serializeStateMachine(packet, *this);
    teammates.netSerializeContents(packet);
    packet.doFloat16(holdTime);
    packet.doFloat16(restTime);
    packet.doFloat16(flightTime);
    packet.doFloat16(holdOffset.x);
    packet.doFloat16(holdOffset.y);
    if (packet.bWriting)
        return;
    // The offset's z does not travel, so a reader sets it to 0 itself.
    holdOffset.z = 0;
    if (state < STEP_WAITING || state > STEP_RESTING || stateGoto < STEP_WAITING || stateGoto > STEP_RESTING)
        packet.fail();
}

void Football::listPeerValues(PeerValues& values) const
{
    Enemy::listPeerValues(values);
    values.own(rotation);
}

// The ball rests at its holder and flies from where each peer holds it to
// the next: its place, and the point a kick leaves from, are listed as
// loosely as the teammates' places are.
void Football::listPlaceFromSteps(PeerValues& values, const Vec3& member) const
{
    Enemy::listPlaceFromSteps(values, member);
    for (const BasicLink* link = teammates.firstChild; link; link = link->next) {
        const Enemy* mate = static_cast<const Enemy*>(static_cast<const ObjectRefNode*>(link)->target());
        if (mate)
            followPlaceOf(values, member, *mate);
    }
}
