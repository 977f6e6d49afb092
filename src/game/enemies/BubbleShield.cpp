/*
 * Runs a bubble that alternates between shown and popped over an enemy and swallows the shots that
 * hit it. Construction schedules the first pop, and from then on local_onStateChange shows or
 * hides the bubble, switches its circle and schedules the opposite state. Tick follows the
 * navigator and squashes the picture while a hit's wobble fades. The host also watches the enemy
 * and the partner and ends the bubble when either is lost.
 */
#include "game/enemies/BubbleShield.h"

#include "engine/media/Skin.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/Navigator.h"
#include "game/core/PlayerObject.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/GromletBody.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(BubbleShield, 0x897CF225, Enemy);
OXA_REGISTER_RPC(BubbleShield, local_construct, 0xF6C2CFCD);
OXA_REGISTER_RPC(BubbleShield, local_onZeroDamageTaken, 0xD63F2157);
OXA_REGISTER_RPC(BubbleShield, local_onDeath, 0xBF4AD26B);
OXA_REGISTER_RPC(BubbleShield, local_onStateChange, 0xCB30C90C);

namespace {

// The circle covers 0.9 of the picture's half width.
constexpr float CIRCLE_SHARE = 0.45f;

}  // namespace

BubbleShield::BubbleShield()
{
    bCountsForStats = false;
    pSkin = static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, u"bubble:0"));
    updateVisuals();
}

CollisionCircle* BubbleShield::circle() const
{
    // The circle made in local_construct is the first child; callers must allow for null.
    return static_cast<CollisionCircle*>(circles.firstChild);
}

void BubbleShield::local_construct(OxaBase* newShielded, OxaBase* newPartner, Half radius, HalfDouble startDelay,
                                   HalfDouble newShowTime, HalfDouble newHideTime)
{
    Enemy::local_construct();
    shielded.set(newShielded);
    partner.set(newPartner);
    showTime = newShowTime;
    hideTime = newHideTime;
    // Remembered because a null partner later would otherwise look the same as none given.
    bHasPartner = newPartner != nullptr;
    rpc_local_setHealth(1, 0);
    // A missing or empty picture counts as 1 wide, which keeps the division below from failing.
    const float width = pSkin && pSkin->width > 0 ? pSkin->width : 1.0f;
    // Hits do no damage through this factor, so they arrive in local_onZeroDamageTaken and a
    // health of 1 is enough.
    addBodyCircle(*this, 0, 0, CIRCLE_SHARE * width)->rpc_local_setDamageFactor(0.0f);
    // Scales the picture to the wanted radius: 100 wide and radius 60 give 1.2, and the circle of
    // 45 then covers 54, which is 0.9 of 60.
    bubbleScale = 2 * radius / width;
    rpc_local_gotoState(int32_t(STATE_POPPED), startDelay);
}

void BubbleShield::tick(double time, double dt)
{
    if (navigator) {
        navigator->tick(time, dt);
        position = navigator->position;
    }
    wobble.advance(dt);
    const float v = wobble.value;
    // The swing is at most a tenth and dies out with v: at v = 1 k is about 1.055, at 0.5 about
    // 0.986 and at 0 exactly 1. Multiplying the width and dividing the height by it keeps the area
    // constant.
    const float k = 1 + 0.1f * v * std::sin(32 * v);
    scale = {bubbleScale * k, bubbleScale / k, 1};
    updateVisuals();
    tickHost();
    Enemy::tick(time, dt);
}

void BubbleShield::tickHost()
{
    ServerOnlyGuard guard;
    if (guard.bSkip || bDead)
        return;
    auto* enemy = dynamic_cast<GameObject*>(shielded.target);
    // The partner counts only if one was given. The flag is sent just when it differs, not on
    // every tick.
    if (enemy && (!bHasPartner || partner.target)) {
        if (bCollisionsOff != enemy->bCollisionsOff)
            rpc_local_setCollisionsOff(enemy->bCollisionsOff);
        return;
    }
    // The death needs a killer argument, so a random player's ship is named; it may be null.
    rpc_local_onDeath(static_cast<OxaBase*>(randomPlayerShip()));
}

PlayerObject* BubbleShield::randomPlayerShip()
{
    // Drawn once without a retry: if the chosen player has no ship in the list, the result is null
    // even when others do.
    const PlayerInfo* player = static_cast<MyRootObject*>(THEROLE->root)->findRandomPlayerInfo_local();
    if (!player)
        return nullptr;
    for (BasicLink* link = GameController::current()->ships->firstChild; link; link = link->next) {
        auto* ship = dynamic_cast<PlayerObject*>(static_cast<OxaBase*>(link));
        if (ship && ship->playerOwnerOrNull() == player)
            return ship;
    }
    return nullptr;
}

// With a show time of 4 and a hide time of 2, the bubble pops, returns after 2 seconds and pops
// again 4 seconds later. The circle goes off with the picture, so shots pass while it is popped.
void BubbleShield::local_onStateChange()
{
    const bool bShown = state == STATE_SHOWN;
    if (CollisionCircle* own = circle())
        own->rpc_local_setActive(bShown);
    bHidden = !bShown;
    if (bShown) {
        rpc_local_gotoState(int32_t(STATE_POPPED), showTime);
        return;
    }
    playSoundAt(u"bubblePop", position, 0, 0.5f);
    rpc_local_gotoState(int32_t(STATE_SHOWN), hideTime);
}

void BubbleShield::local_onZeroDamageTaken(OxaBase*, Half x, Half y, Unsent z)
{
    // A further hit starts the wobble again from full strength.
    wobble.setValue(1.0f);
    wobble.setTarget(0.0f, 0.0f);
    playSoundAt(u"bubbleGlop", {x, y, z}, 0, 1.0f);
}

// A popped bubble goes without a sound.
void BubbleShield::local_onDeath(OxaBase* killer)
{
    Enemy::local_onDeath(killer);
    if (state == STATE_SHOWN)
        playSoundAt(u"bubblePop", position, 0, 0.5f);
}

void BubbleShield::netPostReplicate()
{
    Enemy::netPostReplicate();
    // The serializer below does not send bHidden, so a receiving peer derives it from the state.
    bHidden = state == STATE_POPPED;
}

void BubbleShield::listPeerValues(PeerValues& values) const
{
    Enemy::listPeerValues(values);
    // No copy carries the wobble, which a hit starts on every peer that sees
    // it; it only squashes the bubble, which stands where its steps put it.
    values.sinceStart(*this, scale);
}

void BubbleShield::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    int32_t current = state;
    int32_t pending = stateGoto;
    packet.doInt(current);
    packet.doInt(pending);
    float inState = float(timeInState);
    packet.doFloat16(inState);
    OxaBase* enemy = shielded.target;
    OxaBase* other = partner.target;
    packet.doObject(enemy);
    packet.doObject(other);
    packet.doBool(bHasPartner);
    float show = float(showTime);
    float hide = float(hideTime);
    packet.doFloat16(show);
    packet.doFloat16(hide);
    packet.doFloat16(bubbleScale);
    // The writer stops here, so its exact times are not overwritten by the narrowed copies.
    if (packet.bWriting)
        return;
    // An unknown state fails the packet before the state, links and times are stored; bubbleScale
    // has already been read straight into its member.
    if (current != STATE_SHOWN && current != STATE_POPPED) {
        packet.fail();
        return;
    }
    state = current;
    stateGoto = pending;
    timeInState = inState;
    shielded.set(enemy);
    partner.set(other);
    showTime = show;
    hideTime = hide;
}

