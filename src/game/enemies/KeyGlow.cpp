#include "game/enemies/KeyGlow.h"

#include "engine/media/Skin.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "engine/object/StateCopy.h"
#include "game/enemies/Enemy.h"

OXA_REGISTER_CLASS_ID(KeyGlow, 0x819F3222, GameObject);
OXA_REGISTER_RPC(KeyGlow, local_setSize, 0xB0ADC18A);
OXA_REGISTER_RPC(KeyGlow, local_onStateChange, 0x80885149);

KeyGlow::KeyGlow()
{
    const auto* disc = static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, u"godcorona2:0"));
    haloWidth = disc->width;
    halo = std::make_unique<DiscSprite>(disc, 0.0f, HALO_WOBBLE);
    halo->color = HALO_COLOUR;
    halo->setScaleXY(0);
}

void KeyGlow::local_setSize(Half size)
{
    sizeFactor = haloWidth > 0 ? size / haloWidth : 0;
    rpc_local_gotoState(STATE_SHOWING, 0);
}

// Every peer hears of each change of state through this class's own call.
void KeyGlow::onStateChange()
{
    rpc_local_setState(state);
    rpc_local_onStateChange();
}

void KeyGlow::local_onStateChange()
{
    switch (state) {
    case STATE_SHOWING:
        alpha.setValue(0);
        alpha.setTarget(1, 0);
        local_gotoState(STATE_FADING, SHOW_SECONDS);
        break;
    case STATE_FADING:
        alpha.setValue(1);
        alpha.setTarget(0, 0);
        local_gotoState(STATE_ENDING, FADE_SECONDS);
        break;
    case STATE_ENDING: {
        ServerOnlyGuard guard;
        if (!guard.bSkip)
            bDead = true;
        break;
    }
    default:
        break;
    }
}

void KeyGlow::tick(double time, double dt)
{
    GameObject::tick(time, dt);
    if (!THEROLE->isClient())
        return;
    alpha.advance(dt);
    if (!halo)
        return;
    halo->setScaleXY(alpha.value * sizeFactor);
    halo->tick(time, dt);
}

void KeyGlow::render()
{
    if (!halo)
        return;
    halo->position = position;
    halo->updateVisuals();
    halo->render();
}

const Enemy* KeyGlow::bearer() const
{
    for (const BasicLink* link = referrers.firstChild; link; link = link->next) {
        const auto* reference = static_cast<const OxaBaseRef*>(link);
        const auto* enemy = objectCast<const Enemy>(reference->owner);
        if (enemy && &enemy->keyGlow == reference)
            return enemy;
    }
    return nullptr;
}

void KeyGlow::listPeerValues(PeerValues& values) const
{
    GameObject::listPeerValues(values);
    const Enemy* owner = bearer();
    if (!owner)
        return;
    const PeerValues bearers = PeerValues::of(*owner);
    // The halo's size is its bearer's scale where the glow was made, as
    // each peer holds it: a flapping chick's is its own, and a recoiling
    // body's is a newcomer's own from rest. It only sizes what is drawn.
    if (const PeerValues::Range* scaled = bearers.find(&owner->scale);
        scaled && (scaled->isOwn() || scaled->isComparedApart()))
        values.follows(sizeFactor, *scaled);
    // The glow stands on its bearer, which a spin may place by each peer's
    // own angle.
    if (const PeerValues::Range* placed = bearers.find(&owner->position))
        values.follows(position, *placed);
}

void KeyGlow::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    serializeStateMachine(packet, *this);
    // Only the peers that show the glow fade it: the host's fade stands
    // where its state began.
    if (!packet.bComparing)
        alpha.netSerializeContents(packet);
    packet.doFloat16(sizeFactor);
    if (packet.bWriting)
        return;
    if (state < 0 || state > STATE_ENDING || stateGoto < 0 || stateGoto > STATE_ENDING)
        packet.fail();
}
