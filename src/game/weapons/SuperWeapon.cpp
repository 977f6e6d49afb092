/*
 * Turns a press of the missile button into a blast that strikes the whole field. The host checks
 * the button, spends a missile and sends the fire call, which launches a carrier on every peer: a
 * mine that waits or a missile that flies to the origin. Only the host decides when the carrier
 * goes off; it then sends local_blast and marks the carrier dead. The blast's game effects run
 * everywhere, its picture and sound only where weapons are presented.
 */
#include "game/weapons/SuperWeapon.h"

#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/weapons/BossPresentation.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/PlayerInput.h"
#include "game/core/PlayerObject.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/EnergyPull.h"
#include "game/effects/Exhaust.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/SoundAt.h"
#include "game/weapons/Presentation.h"
#include "game/weapons/SheetFrames.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(SuperWeapon, 0x5C0828D9, GameObject);
OXA_REGISTER_CLASS_ID(SuperWeaponDefault, 0x7596B9BE, SuperWeapon);
OXA_REGISTER_CLASS_ID(SuperMine, 0x5FBD79F8, GameObject);
OXA_REGISTER_CLASS_ID(SuperMissile, 0xE5E2CBC5, GameObject);
OXA_REGISTER_RPC(SuperWeapon, local_setOwner, 0x6F799B01);
OXA_REGISTER_RPC(SuperWeapon, local_fire, 0xE7F40922);
OXA_REGISTER_RPC(SuperWeaponDefault, local_fire, 0x7A7998A7);
OXA_REGISTER_RPC(SuperMine, local_construct, 0x083E15E0);
OXA_REGISTER_RPC(SuperMine, local_blast, 0x07B4F4CC);
OXA_REGISTER_RPC(SuperMissile, local_construct, 0xC4FD316D);
OXA_REGISTER_RPC(SuperMissile, local_blast, 0x12EDC919);

namespace {

constexpr int UNLOCKABLE_ALTERNATIVE_SUPER = 5;
constexpr int32_t BLAST_DAMAGE = 10000;
constexpr uint32_t MINE_RING = 0xFF00C0FF;
constexpr uint32_t MISSILE_RING = 0xFFFF8000;
// The missile blows up within this distance of the field's centre.
constexpr float BLAST_RADIUS = 64.0f;

// Every peer: the enemy shots go and every enemy takes the blast (each
// peer makes the damage call, which acts on the host alone); where the game
// is shown a ring (and for the missile a burst) marks the blast.
void blast(GameObject& carrier, uint32_t ringColor, bool bBurst)
{
    GameController& game = *GameController::current();
    game.enemyShots->rpc_local_deleteAllChildren();
    game.rpc_local_damageAllEnemies(&carrier, BLAST_DAMAGE, int32_t(DAMAGE_ENEMY_SHOT), carrier.position.x,
                                    carrier.position.y, carrier.position.z);
    if (!weaponsPresented())
        return;
    const Vec3 at = carrier.position;
    // Without high detail the ring is left out and the burst gets 10 instead of 40.
    if (effects::highDetail())
        effects::spawnEffect<ExpandingRing>(game.upperEffects, effects::findSkin(u"ringB:0"), at, ringColor, 800.0f,
                                            0.25, 1.25);
    if (bBurst)
        effects::spawnEffect<ExplosionBurst>(game.upperEffects, effects::highDetail() ? 40 : 10, at,
                                             Cone{50, 500, 0, effects::TWO_PI}, 4.0f, 10.0f, 0xFFFFFFFF, 1.0, 1.5);
    bossPresentation::shakeScreen(0.15f, 0.75);
    playSoundAt(u"explosionMissile", at, 0, 0.25f);
}

// Every peer: a carrier of the player at the point, counted as a missile
// used.
void place(GameObject& carrier, PlayerInfo* owner, float x, float y, float z)
{
    carrier.GameObject::rpc_local_setOwner(owner);
    carrier.setPosition(x, y, z);
    ++GameController::current()->waveStats.missilesUsed;
}

// The carrier is registered before any call is made on it, and joins playerShots last, when its
// owner and position are already set.
template <class Carrier>
Carrier* launch(PlayerInfo* owner, float x, float y, float z)
{
    auto* carrier = new Carrier;
    GameController::registerNew(carrier);
    carrier->rpc_local_construct(owner, x, y, z);
    carrier->rpc_local_netPostReplicate();
    carrier->rpc_local_netPostInitialState();
    GameController::current()->playerShots->rpc_local_addChild(carrier);
    return carrier;
}

}  // namespace

void SuperWeapon::tick(double time, double dt)
{
    GameObject::tick(time, dt);
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    PlayerInfo* player = getPlayerOwner();
    const PlayerObject* ship = player->getShip();
    // The test on missiles keeps the count from going below zero: with one left, the call below
    // sends 0 and the next press stops here.
    if (!ship || ship->state != PlayerObject::STATE_ALIVE || !player->buttons[BUTTON_MISSILE].pressed ||
        player->missiles <= 0)
        return;
    player->rpc_local_setMissiles(player->missiles - 1);
    // The host's ship position travels with the call, so peers launch from the same point even
    // where their own copy of the ship stands elsewhere.
    rpc_local_fire(ship->position.x, ship->position.y, ship->position.z, ship->angle);
}

// Each peer picks the carrier from its own unlockables, so that flag has to agree between peers or
// they would launch different classes. The heading is not used: the mine stays put and the missile
// works out its own.
void SuperWeaponDefault::local_fire(Half x, Half y, Unsent z, Half)
{
    PlayerInfo* owner = getPlayerOwner();
    if (GameController::current()->unlockables[UNLOCKABLE_ALTERNATIVE_SUPER]) {
        launch<SuperMine>(owner, x, y, z);
        return;
    }
    launch<SuperMissile>(owner, x, y, z);
    playSoundAt(u"missileLaunch", {x, y, z}, 0, 0.25f);
}

void SuperMine::local_construct(PlayerInfo* owner, Half x, Half y, Unsent z)
{
    place(*this, owner, x, y, z);
    if (!weaponsPresented())
        return;
    // place has already set position, where the pull is put.
    auto* pull = new EnergyPull(position, 2.0f, 0, 6.0, 1.0);
    addChild(pull);
    playSoundAt(u"superMine", {x, y, z}, 0, 0);
}

// The fuse runs on the host alone. With a dt of 0.25 it goes from 1.0 to 0.75, 0.5, 0.25 and 0, so
// the blast comes on the fourth tick.
void SuperMine::tick(double time, double dt)
{
    {
        // The inner block ends the guard's scope before GameObject::tick, which every peer runs.
        ServerOnlyGuard guard;
        if (!guard.bSkip) {
            fuse -= dt;
            // bDead prevents a second blast if the mine is ticked again before it is removed.
            if (fuse <= 0 && !bDead) {
                rpc_local_blast();
                bDead = true;
            }
        }
    }
    GameObject::tick(time, dt);
}

void SuperMine::local_blast()
{
    blast(*this, MINE_RING, false);
}

SuperMissile::SuperMissile()
{
    frames = static_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"superMissile"));
    // Every peer starts on frame 0; only those with an exhaust go on to animate.
    showSheetFrame(*this, frames, 0);
}

// Defined here because the header only forward declares ParticleExhaust, and unique_ptr needs the
// complete type to delete it.
SuperMissile::~SuperMissile() = default;

void SuperMissile::local_construct(PlayerInfo* owner, Half x, Half y, Unsent z)
{
    place(*this, owner, x, y, z);
    // Points from the launch position to the origin, whatever way the ship faces: from (300, 400)
    // this is atan2(-400, -300), about -2.21 radians.
    const float heading = std::atan2(-y, -x);
    setAngle(heading);
    rotation.z = heading;
    updateVisuals();
    if (!weaponsPresented())
        return;
    // The pointer also serves as the switch for presentation: tick animates and render draws the
    // exhaust only if it exists.
    exhaust = std::make_unique<ParticleExhaust>();
    exhaust->width = 16.0f;
    exhaust->speed = 0;
    exhaust->nozzle = position;
}

void SuperMissile::tick(double time, double dt)
{
    // Every peer flies the missile itself. Speed is raised before the move, so from 25 a dt of 0.1
    // gives 40 and a first step of 4 units.
    speed += acceleration * float(dt);
    position = position + direction * (speed * float(dt));
    updateVisuals();
    {
        ServerOnlyGuard guard;
        // Squared lengths spare the root: at (40, 40, 0) the sum is 3200, below 4096, so the
        // missile blows up. One launched this close goes off on its first live tick.
        if (!guard.bSkip && !bDead && position.lengthSquared() < BLAST_RADIUS * BLAST_RADIUS) {
                rpc_local_blast();
                bDead = true;
        }
    }
    // Comes after the move, so that the nozzle follows this tick's position.
    if (exhaust)
        animate(dt);
    GameObject::tick(time, dt);
}

void SuperMissile::animate(double dt)
{
    // The phase wraps at 1 and gains 3 a second, so the sheet loops three times a second. With 11
    // frames a phase of 0.55 gives int(5.5), frame 5.
    animPhase = std::fmod(animPhase + 3 * float(dt), 1.0f);
    showSheetFrame(*this, frames, int(float(sheetFrameCount(frames) - 1) * animPhase));
    // The nozzle lies 13 units behind the missile's origin in its own space, and the half turn
    // below makes the exhaust stream backwards.
    exhaust->nozzle = local2world(-13, 0, 0);
    exhaust->heading = angle + effects::PI;
    exhaust->speed = speed;
    exhaust->tick(0, dt);
}

void SuperMissile::listPeerValues(PeerValues& values) const
{
    GameObject::listPeerValues(values);
    values.own(pSkin);
}

void SuperMissile::render()
{
    if (exhaust)
        exhaust->render();
    GameObject::render();
}

void SuperMissile::local_blast()
{
    blast(*this, MISSILE_RING, true);
}

void SuperMissile::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    // Speed grows in flight, so a peer that receives the missile midway needs the current value;
    // nothing here changes acceleration, which is not sent.
    packet.doFloat16(speed);
}
