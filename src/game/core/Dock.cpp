#include "game/core/Dock.h"

#include "engine/base/Logger.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/SavegamePacket.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/weapons/Satellite.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(Dock, 0x00272F21, Renderable);
OXA_REGISTER_NAMED_RPC(Dock, local_construct);
OXA_REGISTER_NAMED_RPC(Dock, local_setDisabled);
OXA_REGISTER_NAMED_RPC(Dock, local_dockSatellite);

Dock::~Dock()
{
    if (Satellite* held = getSatellite()) {
        satellite.set(nullptr);
        held->destroy();
    }
}

Satellite* Dock::getSatellite() const
{
    return static_cast<Satellite*>(satellite.target);
}

PlayerInfo* Dock::getOwner() const
{
    return static_cast<PlayerInfo*>(owner.target);
}

bool Dock::accepts(const Satellite& candidate) const
{
    return !bDisabled && !getSatellite() && dockType == candidate.dockKind &&
           (!parentDock.target || static_cast<const Dock*>(parentDock.target)->getSatellite());
}

bool Dock::isDockable(Satellite* newSatellite) const
{
    const GameController* controller = GameController::current();
    return !newSatellite ||
           (!newSatellite->isDocked() && controller && newSatellite->parent == controller->freeSatellites);
}

void Dock::local_dockSatellite(Satellite* newSatellite)
{
    OxaBase* freeList = GameController::current()->freeSatellites;
    if (Satellite* held = getSatellite()) {
        held->rpc_local_install(static_cast<Dock*>(nullptr));
        freeList->rpc_local_addChild(held);
    }
    satellite.set(newSatellite);
    if (!newSatellite)
        return;
    freeList->rpc_local_removeChild(newSatellite);
    newSatellite->rpc_local_install(this);
    if (PlayerInfo* player = getOwner())
        player->rpc_local_giveBonus(PlayerInfo::BONUS_SATELLITE, newSatellite->satelliteType);
}

void Dock::local_construct(int32_t type, PlayerInfo* player, Dock* parent, Half x, Half y, Unsent z)
{
    dockType = type;
    owner.set(player);
    parentDock.set(parent);
    offset = {x, y, z};
    setDisplayMode(DISPLAY_HIDDEN);
}

void Dock::local_setDisabled(bool flag)
{
    bDisabled = flag;
}

// Frame 0 offers the dock, frame 1 marks the one a satellite will take.
void Dock::setDisplayMode(int32_t mode)
{
    displayMode = mode;
    bHidden = mode == DISPLAY_HIDDEN;
    pSkin = findSkin(u"dock", mode == DISPLAY_CHOSEN ? 1 : 0);
}

void Dock::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    const PlayerInfo* player = getOwner();
    const PlayerObject* ship = player ? player->getShip() : nullptr;
    if (!ship)
        return;
    follow(*ship);
    if (displayMode == DISPLAY_CHOSEN) {
        rotation.z += SPIN_RATE * float(dt);
        updateVisuals();
    }
    Satellite* held = getSatellite();
    if (!held)
        return;
    held->tick(time, dt);
    if (held->bDead) {
        satellite.set(nullptr);
        held->destroy();
    }
}

void Dock::follow(const PlayerObject& ship)
{
    standBy(ship.target);
}

// The ship takes its place from its target in its tick, just before its
// docks follow it; a target that comes in later in the frame moves both in
// the next tick.
void Dock::settleBy(const PlayerObject& ship)
{
    standBy(ship.position);
}

void Dock::standBy(const Vec3& shipPlace)
{
    const float angle = GameController::current()->viewAngle;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    position = shipPlace + Vec3(offset.x * c - offset.y * s, offset.x * s + offset.y * c, 0);
    updateVisuals();
}

void Dock::render()
{
    Renderable::render();
    if (Satellite* held = getSatellite())
        held->render();
}

// Every peer shows the docks alike from the state it holds, and turns a
// chosen one alike from the dock's start; no copy carries the turn, so a
// peer that takes the dock from a full state turns it from rest.
void Dock::listPeerValues(PeerValues& values) const
{
    Renderable::listPeerValues(values);
    values.sinceStart(*this, rotation);
}

void Dock::netPostReplicate()
{
    const PlayerInfo* player = getOwner();
    if (const PlayerObject* ship = player ? player->getShip() : nullptr)
        settleBy(*ship);
}

void Dock::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    packet.doInt(dockType);
    PlayerInfo* player = getOwner();
    auto* parent = static_cast<Dock*>(parentDock.target);
    packet.doObject(player);
    packet.doObject(parent);
    packet.doFloat16(offset.x);
    packet.doFloat16(offset.y);
    Satellite* held = getSatellite();
    packet.doObject(held);
    packet.doInt(displayMode);
    packet.doBool(bDisabled);
    if (packet.bWriting)
        return;
    offset.z = 0;
    satellite.set(held);
    owner.set(player);
    parentDock.set(parent);
    if (displayMode < DISPLAY_HIDDEN || displayMode > DISPLAY_CHOSEN)
        packet.fail();
    else
        setDisplayMode(displayMode);
}

// A satellite read back must name this dock as its own: any other would be
// ticked by two owners or by none. The docked satellites are the only
// objects a savegame carries, so a file that names any other class is
// refused before that class is made.
void Dock::serializeGameState(bool, SavegamePacket& packet)
{
    packet.doObjectID(this);
    if (!packet.bWriting)
        packet.limitKindsRead({&Satellite::classRecord});
    Satellite* held = getSatellite();
    packet.doObject(held);
    if (packet.bWriting || packet.isFailed() || !held)
        return;
    if (held->getDock() != this || getSatellite()) {
        oxaLog(u"Dock::serializeGameState", u"Refused a saved satellite that belongs to no free dock.");
        packet.fail();
        held->destroy();
        return;
    }
    satellite.set(held);
}
