/*
 * Runs the shared life of an item that ships pick up: thrown or dropped, moved, caught and
 * removed. On the server, tick tests the item against the players' hit circles and sends
 * local_collect to every peer, which scores the points; the server alone then marks the item dead.
 * The movement steps run ahead of the server guard, but bounces and removals are decided behind
 * it, and local_setMotion carries a bounce to the other peers. The spawn helpers draw from the
 * synchronised generator, so peers must call them in the same order to agree.
 */
#include "game/enemies/Collectible.h"

#include "engine/base/Angles.h"
#include "engine/base/EngineCore.h"
#include "engine/base/Logger.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/effects/EffectSupport.h"
#include "game/weapons/Weapon.h"
#include "game/enemies/Visibility.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(Collectible, 0xC634E482, GameObject);
OXA_REGISTER_RPC(Collectible, local_collect, 0xD4E20BC8);
OXA_REGISTER_RPC(Collectible, local_setRestrictedPlayer, 0x3DE645CD);

namespace {

constexpr float THROW_SPEED_MIN = 100.0f;
constexpr float THROW_SPEED_SPREAD = 200.0f;
constexpr float FALL_SPEED_MIN = 50.0f;
constexpr float FALL_SPEED_SPREAD = 50.0f;
// Half the height of the bar under the play field, in screen units.
constexpr float FLOOR_HALF_BAR = 25.0f * 0.5f;

GameController& controller()
{
    return *GameController::current();
}

}  // namespace

Collectible::Collectible()
{
    collisionSensitivity = SENSITIVITY;
}

Stats& Collectible::waveStats()
{
    return controller().waveStats;
}

PlayerInfo* Collectible::getRestrictedPlayer() const
{
    return static_cast<PlayerInfo*>(restrictedPlayer.target);
}

PlayerInfo* Collectible::playerOf(const CollisionCircle* circle)
{
    return circle && circle->getOwner() ? circle->getOwner()->playerOwnerOrNull() : nullptr;
}

// playerOf also covers a null circle and a null owner, so the cast gets a real object. An owner
// that belongs to a player but is no PlayerObject gives null.
PlayerObject* Collectible::shipOf(const CollisionCircle* circle)
{
    return playerOf(circle) ? dynamic_cast<PlayerObject*>(circle->getOwner()) : nullptr;
}

Collectible::HeldWeapon Collectible::heldWeapon(const PlayerObject& ship)
{
    const Weapon* gun = ship.getWeapon();
    return gun ? HeldWeapon{gun->typeId, gun->getPowerLevel()} : HeldWeapon{-1, 0};
}

void Collectible::local_setRestrictedPlayer(PlayerInfo* player)
{
    restrictedPlayer.set(player);
}

void Collectible::local_setMotion(Half x, Half y, Unsent z, Half vx, Half vy, Unsent vz)
{
    velocity = {vx, vy, vz};
    setPosition(x, y, z);
}

bool Collectible::mayCatch(const CollisionCircle& circle) const
{
    if (!circle.bActive || !circle.bInsideField || !circle.bHitCircle || !circle.getOwner() ||
        circle.getOwner()->bCollisionsOff)
        return false;
    // The tests above have already refused a circle without an owner, so the owner can be used
    // here. With no restricted player any owner passes.
    const PlayerInfo* only = getRestrictedPlayer();
    return !only || circle.getOwner()->playerOwnerOrNull() == only;
}

void Collectible::tick(double, double)
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    OXA_ASSERT(THEROLE->isServer());
    GameController& game = controller();
    // With the default sensitivity, a bounds radius of 40 at zoom 1 gives a reach of 30.
    const float reach = collisionSensitivity * boundsRadius * game.zoom;
    for (const BasicLink* link = game.playerHitList.firstChild; link; link = link->next) {
        auto* circle = static_cast<CollisionCircle*>(static_cast<const ObjectRefNode*>(link)->target());
        if (circle && mayCatch(*circle) && circle->containsPoint(position, reach)) {
            rpc_local_collect(circle);
            // Stops at the first match in list order, so two ships touching the item in the same
            // tick lead to one collect call.
            return;
        }
    }
}

void Collectible::local_collect(CollisionCircle* circle)
{
    PlayerInfo* player = circle && circle->getOwner() ? circle->getOwner()->getPlayerOwner() : nullptr;
    if (player && points > 0)
        player->rpc_local_addScore(points);
    ServerOnlyGuard guard;
    if (!guard.bSkip)
        bDead = true;
}

void Collectible::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    PlayerInfo* only = getRestrictedPlayer();
    packet.doObject(only);
    if (!packet.bWriting)
        restrictedPlayer.set(only);
}

bool Collectible::isKnownType(bool bValid, std::u16string_view function)
{
    if (!bValid)
        oxaLog(function, u"Unknown type.");
    return bValid;
}

// The "none" value passes because an item can be serialised before its spawn has set the type. Any
// other value outside the class's range fails the packet, since types are used as table indices.
void Collectible::codeType(Packet& packet, int32_t& type, bool (*isValid)(int32_t), int32_t none)
{
    packet.doInt(type);
    if (!packet.bWriting && !isValid(type) && type != none)
        packet.fail();
}

void Collectible::codeVelocity(Packet& packet)
{
    packet.doFloat16(velocity.x);
    packet.doFloat16(velocity.y);
    // z is not in the packet, so a reader clears it instead of keeping an old value.
    if (!packet.bWriting)
        velocity.z = 0;
}

void Collectible::throwFrom(float x, float y, float z)
{
    NetRandom& random = THEROLE->netRandom;
    // The direction is drawn before the speed. Swapping the draws on one peer would send the same
    // item a different way there.
    const float direction = random.getF(TWO_PI);
    const float speed = random.getF(THROW_SPEED_SPREAD) + THROW_SPEED_MIN;
    setPosition(x, y, z);
    velocity = {std::cos(direction) * speed, std::sin(direction) * speed, 0};
}

void Collectible::dropFrom(float x, float y, float z)
{
    setPosition(x, y, z);
    // y points up, so the speed is negative: a draw of 20 gives -70.
    velocity = {0, -(THEROLE->netRandom.getF(FALL_SPEED_SPREAD) + FALL_SPEED_MIN), 0};
}

void Collectible::fall(double dt)
{
    position = position + velocity * float(dt);
    updateVisuals();
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    const float screenBottom = -float(OXA_MEDIA->pOxaGraphics->virtualHeight) / 2;
    // Both tests are needed, as the position can pass the bottom edge while the sprite is still in
    // view. A virtual height of 1080 puts that edge at -540.
    if (position.y < screenBottom && !isVisibleNow(*this))
        bDead = true;
}

// When viewRect[2] equals half the virtual width the unit is 1 and the line lies (1 + 1) * 12.5 =
// 25 above playRect[3]; a view twice as wide gives 37.5.
float Collectible::floorLine()
{
    const GameController& game = controller();
    const float screenUnit = game.viewRect[2] / float(OXA_MEDIA->pOxaGraphics->virtualWidth / 2);
    return (screenUnit + 1) * FLOOR_HALF_BAR + game.playRect[3];
}

bool Collectible::bounce(double dt)
{
    // The pull changes the velocity first, so the move already uses the new speed. Peers other
    // than the server do this too but skip the edges below, so an item can sink past the floor
    // there until the server's motion arrives.
    velocity = velocity + acceleration * float(dt);
    position = position + velocity * float(dt);
    updateVisuals();
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return false;
    const std::array<float, 4>& field = controller().playRect;
    bool bBounced = false;
    // The sign of the speed matters as much as the place: an item still outside after a bounce is
    // already heading back and must not be turned again.
    if (position.x < field[0] && velocity.x < 0) {
        velocity.x = std::fabs(velocity.x);
        bBounced = true;
    }
    if (position.x > field[2] && velocity.x > 0) {
        velocity.x = -std::fabs(velocity.x);
        bBounced = true;
    }
    if (position.y < floorLine() && velocity.y < 0) {
        velocity.y = std::fabs(velocity.y);
        // This halves the sideways speed as well. Landing at -180 leaves 90 upwards and the item
        // goes on; landing at -90 leaves 45, under REST_SPEED, and ends it.
        velocity = velocity * 0.5f;
        if (velocity.y < REST_SPEED)
            bDead = true;
        bBounced = true;
    }
    // An item that came to rest reports no bounce, so bounceAndTell sends no motion for it.
    return bBounced && !bDead;
}

void Collectible::animate(double dt, const Texture* sheet)
{
    if (!THEROLE->isClient() || !sheet || sheet->skins.empty())
        return;
    // The remainder keeps the phase below 1. With 11 skins, a phase of 0.95 gives int(9.5), frame
    // 9.
    phase = std::fmod(phase + float(dt), 1.0f);
    showFrame(*this, sheet, int(phase * float(sheet->skins.size() - 1)));
}

// An object of that name that is no Texture gives null, which animate and showFrame both accept.
Texture* Collectible::findSheet(const char16_t* name)
{
    return dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, name));
}

// A frame out of range or already shown changes nothing, so callers may call this on each tick and
// updateVisuals runs only for a new skin.
void Collectible::showFrame(Renderable& sprite, const Texture* sheet, int frame)
{
    if (!sheet || frame < 0 || size_t(frame) >= sheet->skins.size() || sprite.pSkin == sheet->skins[size_t(frame)])
        return;
    sprite.pSkin = sheet->skins[size_t(frame)];
    sprite.updateVisuals();
}

float Collectible::randomPhase()
{
    return effects::randomUnit();
}
