/*
 * Runs a satellite through its two states, free pick-up and docked side weapon, with the dock
 * reference alone deciding which one tick follows. While free it drifts by its velocity, and the
 * host turns it at the field's edges, counts down its lifetime and ends it. While docked it blends
 * from where it was caught to its dock and adds the recoil along the ship's heading. local_install
 * switches between the states on every peer, and the host sends a motion call whenever it changes
 * the drift.
 */
#include "game/weapons/Satellite.h"

#include "engine/base/EngineCore.h"
#include "engine/base/ErrorManager.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/StateCopy.h"
#include "game/core/Dock.h"
#include "game/core/GameController.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/SoundAt.h"
#include "game/effects/SpriteEffects.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/FormationScript.h"
#include "game/weapons/Presentation.h"
#include "game/weapons/SatelliteWeapons.h"

#include <cmath>
#include <numbers>

OXA_REGISTER_CLASS_ID(Satellite, 0x1E2638E7, GameObject);
OXA_REGISTER_RPC(Satellite, local_spawn, 0x38B98B8F);
OXA_REGISTER_RPC(Satellite, local_install, 0x18A95363);
OXA_REGISTER_RPC(Satellite, local_kick, 0xD8D9F429);
OXA_REGISTER_RPC(Satellite, local_setMotion, 0x8261AE06);
OXA_REGISTER_RPC(Satellite, local_vanish, 0x0AADD890);

namespace {

constexpr uint32_t GLOW_COLOR = 0xFFFF4000;
constexpr float CORONA_SCALE = 0.4f;
constexpr double CORONA_WOBBLE = 2.0;
// A released satellite leaves the ship within this angle either side of
// the line from the ship through it.
constexpr float RELEASE_SPREAD = std::numbers::pi_v<float> / 8;

}  // namespace

Satellite::Satellite()
{
    // Null where the game is not shown, so corona stays empty there and tick and render have to
    // test it.
    const Skin* glow = findWeaponSkin(u"godcorona1:0");
    if (!glow)
        return;
    corona = std::make_unique<DiscSprite>(glow, 0.0f, CORONA_WOBBLE);
    corona->color = GLOW_COLOR;
    corona->scale = {CORONA_SCALE, CORONA_SCALE, 1};
}

// Defined here because the header only declares DiscSprite, and unique_ptr needs the complete type
// to delete it.
Satellite::~Satellite() = default;

Satellite* Satellite::createByType(int32_t type)
{
    switch (type) {
        case 0:
            return new SatelliteMicrogun;
        case 1:
            return new SatelliteFlamethrower;
        case 2:
            return new SatelliteFluGun;
        case 3:
            return new SatelliteRocket;
        default:
            OXA_FATAL(u"Unknown Satellite type.");
    }
}

void Satellite::releaseAt(const Vec3& at)
{
    Satellite* satellite = createByType(Enemy::randomSatelliteType());
    // Registered before the first call is sent on it. The spawn call then gives it a place and a
    // drift before it joins the free satellites.
    GameController::registerNew(satellite);
    satellite->rpc_local_spawn(at.x, at.y, Unsent(at.z));
    formation::postReplicate(*satellite);
    GameController::current()->freeSatellites->rpc_local_addChild(satellite);
}

const GameObject* Satellite::ownerShip() const
{
    const PlayerInfo* player = playerOwnerOrNull();
    return player ? player->getShip() : nullptr;
}

void Satellite::local_spawn(Half x, Half y, Unsent z)
{
    position = {x, y, z};
    updateVisuals();
    // The call carries only the place, so every peer draws the drift itself from netRandom. The
    // peers agree only while they make the same draws in the same order: first the angle, then the
    // speed.
    const float a = THEROLE->netRandom.getF(2 * std::numbers::pi_v<float>);
    const float speed = THEROLE->netRandom.getF(100) + 100;
    velocity = {speed * std::cos(a), speed * std::sin(a), 0};
}

Dock* Satellite::getDock() const
{
    return static_cast<Dock*>(dock.target);
}

void Satellite::local_install(Dock* newDock)
{
    dock.set(newDock);
    if (newDock) {
        GameObject::rpc_local_setOwner(newDock->getOwner());
        // The blend starts where the satellite is now. Its end is only a placeholder, since
        // followDock sets it to the dock's position before each step.
        dockBlend.current = dockBlend.from = position;
        dockBlend.to = {};
        dockBlend.progress = 0;
        playSoundAt(u"satelliteInstall", position, 0, 0);
        return;
    }
    // Must come before the owner is cleared: the direction of release is taken from the owner's
    // ship.
    server_releaseFromShip();
    // A released satellite gets the full 15 seconds again, however long it had drifted before it
    // was caught.
    lifetime = LIFETIME;
    GameObject::rpc_local_setOwner(static_cast<PlayerInfo*>(nullptr));
}

// Away from the ship, within a narrow fan; the engine's generator decides
// on the host and the motion call tells the clients.
void Satellite::server_releaseFromShip()
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    const GameObject* ship = ownerShip();
    const Vec3 away = ship ? position - ship->position : Vec3();
    // The random part turns the line by at most RELEASE_SPREAD / 2, or 11.25 degrees, to either
    // side. Without a ship, away is zero, atan2 gives 0 and the satellite leaves along the
    // positive x axis.
    const float a = std::atan2(away.y, away.x) + (effects::randomUnit() * RELEASE_SPREAD - RELEASE_SPREAD / 2);
    const float speed = effects::randomUnit() * 100 + 100;
    velocity = {speed * std::cos(a), speed * std::sin(a), 0};
    rpc_local_setMotion(position.x, position.y, Unsent(position.z), velocity.x, velocity.y, Unsent(velocity.z));
}

void Satellite::local_kick(Half value, Half rate)
{
    // The kick starts at the value and runs back to zero. followDock adds it along the ship's
    // heading, so a value of -10 first sets the satellite 10 units behind its blended place.
    kick.rate = rate;
    kick.setValue(value);
    kick.setTarget(0, 0);
}

void Satellite::local_setMotion(Half x, Half y, Unsent z, Half vx, Half vy, Unsent vz)
{
    position = {x, y, z};
    updateVisuals();
    velocity = {vx, vy, vz};
}

// Shows and sounds the end but does not remove the satellite; the host marks it dead after sending
// this call.
void Satellite::local_vanish()
{
    if (!weaponsPresented())
        return;
    GameController& game = *GameController::current();
    if (effects::highDetail())
        effects::spawnEffect<ExpandingRing>(game.upperEffects, effects::findSkin(u"ringC:0"), position, GLOW_COLOR,
                                            100.0f, 0.5, 2.0);
    effects::spawnEffect<FlareSprite>(game.upperEffects, position, GLOW_COLOR, 2.0f, 2.0);
    playSoundAt(u"negativeBeep", position, 0, 0);
}

void Satellite::tick(double time, double dt)
{
    GameObject::tick(time, dt);
    const float a = GameController::current()->viewAngle;
    angle = a;
    // Free satellites face with the view. This direction also serves followDock as the recoil's
    // line when there is no ship.
    direction = angleToDirection(a);
    rotation.z = a;
    updateVisuals();
    // Returning here keeps a docked satellite from drifting, bouncing and ageing.
    if (isDocked()) {
        followDock(time, dt);
        return;
    }
    position = position + velocity * float(dt);
    updateVisuals();
    server_bounceAndExpire(dt);
    if (corona && effects::displaysEffects())
        corona->tick(time, dt);
}

// The blend keeps its start and its progress while its end moves with the
// dock, so it still arrives a second after the catch.
void Satellite::followDock(double time, double dt)
{
    kick.tick(time, dt);
    // Set before the blend's step so that the step aims at the dock's present position. The dock
    // is not tested for null, so this may run only while isDocked holds.
    dockBlend.to = getDock()->position;
    dockBlend.tick(time, dt);
    const GameObject* ship = ownerShip();
    const Vec3 heading = ship ? ship->direction : direction;
    position = dockBlend.current + heading * kick.value;
    updateVisuals();
}

void Satellite::server_bounceAndExpire(double dt)
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    const auto [left, top, right, bottom] = GameController::current()->getPlayRect();
    const Vec3 before = velocity;
    // An edge turns the satellite only while it is outside and still moving outwards. With right
    // at 400, x at 405 and a speed of 150, the speed becomes -150; if x is still 403 a tick later,
    // nothing flips again and no second call is sent.
    if (position.x < left && velocity.x < 0)
        velocity.x = std::fabs(velocity.x);
    if (position.x > right && velocity.x > 0)
        velocity.x = -std::fabs(velocity.x);
    if (position.y > top && velocity.y > 0)
        velocity.y = -std::fabs(velocity.y);
    if (position.y < bottom && velocity.y < 0)
        velocity.y = std::fabs(velocity.y);
    // One call covers a corner where both axes turn. Between calls each peer moves the satellite
    // by its own copy of the velocity.
    if (velocity.x != before.x || velocity.y != before.y)
        rpc_local_setMotion(position.x, position.y, Unsent(position.z), velocity.x, velocity.y, Unsent(velocity.z));
    lifetime -= dt;
    if (lifetime < 0) {
        rpc_local_vanish();
        bDead = true;
    }
}

void Satellite::render()
{
    if (!isDocked() && corona) {
        // The glow has no motion of its own and is placed only here. It is drawn first so that the
        // satellite lies over it.
        corona->position = position;
        corona->updateVisuals();
        corona->render();
    }
    GameObject::render();
}

// A docked satellite goes into its player's savegame as this copy.
void Satellite::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    serializeStateMachine(packet, *this);
    // A local copy, because doObject replaces it when reading; the reference itself is set only at
    // the end.
    Dock* docked = getDock();
    packet.doObject(docked);
    // Each peer blends from the moment the catch reaches it, towards the
    // dock where it sees it; the docked position is what peers compare.
    if (!packet.bComparing)
        dockBlend.netSerializeContents(packet);
    packet.doFloat16(velocity.x);
    packet.doFloat16(velocity.y);
    if (packet.bWriting)
        return;
    velocity.z = 0;
    // Sets the reference directly instead of through local_install, so reading a state plays no
    // install sound, restarts no blend and changes no owner.
    dock.set(docked);
}
