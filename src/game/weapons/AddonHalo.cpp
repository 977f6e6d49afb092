#include "game/weapons/AddonHalo.h"

#include "engine/media/Texture.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "game/core/GameResources.h"
#include "game/core/PlayerObject.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/RingSkin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

OXA_REGISTER_CLASS_ID(AddonHalo, 0xD42693C2, Addon);
OXA_REGISTER_RPC(AddonHalo, local_construct, 0xE9857D2A);

namespace {

constexpr int SEGMENTS = 32;
constexpr float RING_REPEAT = 6.0f;
constexpr float GLOW_TURN = 0.6981317f;
// The last stretch, in which the ring flares out and fades.
constexpr double FLARE_SECONDS = std::numbers::pi / 8;
constexpr uint32_t PULSING_ALPHA = 0x80;
uint32_t withAlpha(uint32_t color, uint32_t alpha)
{
    return (color & 0xFFFFFF) | alpha << 24;
}

}  // namespace

AddonHalo::AddonHalo() : glow(effects::findSkin(u"godcorona2:0"), 0.0f, 4.0)
{
    bDrawnBehind = true;
    bShieldsShip = true;
    auto* skin = new RingSkin(effects::highDetail() ? 2 * SEGMENTS : SEGMENTS);
    skin->build(effects::findSkin(u"ringB:0"), RING_REPEAT);
    pSkin = skin;
    bOwnsSkin = true;
    glow.rotation.z = GLOW_TURN;
}

RingSkin* AddonHalo::ring() const
{
    return static_cast<RingSkin*>(pSkin);
}

void AddonHalo::local_construct(PlayerInfo* owner, HalfDouble seconds)
{
    GameObject::rpc_local_setOwner(owner);
    timeLeft = seconds;
    ServerOnlyGuard guard;
    if (!guard.bSkip)
        bHidden = true;
}

void AddonHalo::netPostReplicate()
{
    const PlayerInfo* owner = playerOwnerOrNull();
    if (!owner)
        return;
    ring()->build(findSkin(u"ringA", owner->playerID), RING_REPEAT);
    color = withAlpha(color, PULSING_ALPHA);
    glow.color = PlayerInfo::playerID2color(owner->playerID);
    // A ship makes its halo after it has ticked its add-ons in that frame:
    // placed now, the halo is drawn round the ship from that frame on.
    ClientOnlyGuard guard;
    if (!guard.bSkip)
        pulse(0);
}

void AddonHalo::tick(double, double dt)
{
    timeLeft = std::max(timeLeft - dt, 0.0);
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip && timeLeft <= 0)
            bDead = true;
    }
    ClientOnlyGuard guard;
    if (!guard.bSkip)
        pulse(dt);
}

// A pulse of a quarter pi seconds; in the last stretch the ring flares out
// wide and fades from full to nothing.
void AddonHalo::pulse(double dt)
{
    if (effects::highDetail())
        glow.tick(0, dt);
    const float c = 0.5f + 0.5f * std::cos(8 * float(timeLeft));
    float outer = 50 + 50 * c;
    if (timeLeft > FLARE_SECONDS) {
        ring()->setRadii(outer, 25 * c);
    } else {
        outer = 50 + 800 * c;
        ring()->setRadii(outer, 400 * c);
        const auto alpha = uint32_t(255 * (timeLeft / FLARE_SECONDS));
        color = withAlpha(color, alpha);
        glow.color = withAlpha(glow.color, alpha);
    }
    glow.setScaleXY(outer / 100);
    // Round the ship where this peer draws it.
    if (const PlayerObject* ship = ownerShip()) {
        position = ship->drawnPlace();
        glow.position = position;
    }
    updateVisuals();
    glow.updateVisuals();
}

void AddonHalo::render()
{
    GameObject::render();
    if (effects::highDetail())
        glow.render();
}

void AddonHalo::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    float seconds = float(timeLeft);
    packet.doFloat16(seconds);
    if (packet.bWriting)
        return;
    if (!isValidTime(seconds))
        packet.fail();
    else
        timeLeft = seconds;
}

void AddonHalo::listPeerValues(PeerValues& values) const
{
    Addon::listPeerValues(values);
    values.own(position);
    values.own(color);
    // Every peer counts the time down from the construct call alike; a
    // newcomer takes it rounded as it travels.
    values.sinceStart(*this, timeLeft);
}
