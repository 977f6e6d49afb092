/*
 * Drifts a feather by its own velocity and spin instead of a navigator. Every peer builds it from
 * the same call and moves it on by itself. A hit that does no damage makes the host release the
 * coin, work out the knock and send the new motion to the clients, which ends the drift between
 * them. The host also removes a feather that has left the screen and is not heading back.
 */
#include "game/enemies/Feather.h"

#include "engine/base/Angles.h"
#include "engine/media/Skin.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/core/GameController.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/FlashSprite.h"
#include "game/enemies/CollectibleFloatingCoin.h"
#include "game/enemies/Eggshell.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/GromletBody.h"
#include "game/enemies/Visibility.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(Feather, 0xFF2250FF, Enemy);
OXA_REGISTER_RPC(Feather, local_construct, 0x2C36D8A7);
OXA_REGISTER_RPC(Feather, local_onZeroDamageTaken, 0x55336431);
OXA_REGISTER_RPC(Feather, local_onDeath, 0x0292DCC5);
OXA_REGISTER_RPC(Feather, local_setMotion, 0xA04C0B7F);

namespace {

constexpr int32_t HEALTH = 10;

struct Circle {
    float x, y, radius;
};
// Three overlapping circles along the feather's length: as listed they cover x from -65 to 90.
constexpr Circle CIRCLES[] = {{15, 10, 30}, {-35, 10, 30}, {65, 5, 25}};

}  // namespace

Feather::Feather()
{
    immuneMask = IMMUNE;
    points = 999;
    pSkin = static_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, u"featherLarge:0"));
    updateVisuals();
}

bool Feather::isValidConstruct(float, float, Unsent, float, float, float, int32_t newCoinType) const
{
    // Type 0 means no coin, so it is valid as well.
    return newCoinType >= 0 && newCoinType <= Eggshell::MAX_COIN_TYPE;
}

void Feather::local_construct(Half x, Half y, Unsent z, Half speed, Half newAngle, Half newScale,
                              int32_t newCoinType)
{
    Enemy::local_construct();
    rpc_local_setHealth(HEALTH, -1);
    setAngle(newAngle);
    velocity = angleToDirection(newAngle) * speed;
    position = {x, y, z};
    // The look's turn is drawn apart from newAngle, which only sets the direction of flight. This
    // draw and the spin's come from the synchronised generator, so every peer must make both, in
    // this order.
    rotation.z = THEROLE->netRandom.getF(2 * PI);
    setScaleXY(newScale);
    updateVisuals();
    coinType = newCoinType;
    // Centres the draw on zero, so that feathers turn either way, by up to PI / 8 radians a
    // second.
    spin = THEROLE->netRandom.getF(PI / 4) - PI / 8;
    for (const Circle& c : CIRCLES)
        addBodyCircle(*this, c.x, c.y, c.radius);
}

void Feather::local_setMotion(Half x, Half y, Unsent z, Half vx, Half vy, Unsent vz, Half newAngle, Half newSpin)
{
    position = {x, y, z};
    velocity = {vx, vy, vz};
    rotation.z = newAngle;
    updateVisuals();
    spin = newSpin;
}

void Feather::tick(double time, double dt)
{
    position = position + velocity * float(dt);
    rotation = {0, 0, rotation.z + spin * float(dt)};
    updateVisuals();
    server_leaveWhenGone();
    Enemy::tick(time, dt);
}

// Off screen and drifting away: it will not come back.
void Feather::server_leaveWhenGone()
{
    ServerOnlyGuard guard;
    if (guard.bSkip || isVisibleNow(*this))
        return;
    // In this rectangle top is the larger y.
    const auto [left, top, right, bottom] = GameController::current()->playRect;
    // A speed of zero counts as leaving, since such a feather would never return: past the right
    // edge it goes at velocity.x 0 but stays at -75. Setting bDead directly skips local_onDeath,
    // with its points and flare.
    if ((position.x > right && velocity.x >= 0) || (position.x < left && velocity.x <= 0) ||
        (position.y > top && velocity.y >= 0) || (position.y < bottom && velocity.y <= 0))
        bDead = true;
}

Vec3 Feather::knockedVelocity(const Vec3& velocity, const Vec3& d, const Vec3& v)
{
    // The sign of d cancels out, so the push follows the shot: a hit on the left side, d = (-1, 0,
    // 0), by a shot flying right, v = (1, 0, 0), gives along = -1 and adds 150 to the right.
    const float along = d.x * v.x + d.y * v.y + d.z * v.z;
    Vec3 result = velocity + d * (KNOCK * along);
    const float speed = std::sqrt(result.x * result.x + result.y * result.y + result.z * result.z);
    // A glancing hit with along 0.2 moves a still feather at 30, which is raised by 75 / 30 to 75.
    // The test for zero also keeps the division valid.
    if (speed > 0 && speed < MIN_SPEED)
        result = result * (MIN_SPEED / speed);
    return result;
}

void Feather::local_onZeroDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z)
{
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip) {
            // Comes before the knock, so the coin leaves with the velocity the feather had until
            // now. It falls even if the bullet is no GameObject and no knock follows.
            server_releaseCoin();
            if (const auto* shot = dynamic_cast<const GameObject*>(bullet))
                server_knock(*shot, x, y, z);
        }
    }
    playSoundAt(u"featherImpact", position, -0.25f, 0.25f);
}

void Feather::server_knock(const GameObject& shot, float x, float y, Unsent z)
{
    const Vec3 d = (Vec3{x, y, z} - position).normalized();
    const Vec3 v = angleToDirection(shot.angle);
    // The cross product of lever and flight turns the feather by the side that was hit: d = (1, 0)
    // with v = (0, 1) adds 1 radian a second, a shot straight at the centre adds nothing.
    spin = std::clamp(spin + (d.x * v.y - d.y * v.x), -MAX_SPIN, MAX_SPIN);
    velocity = knockedVelocity(velocity, d, v);
    // Sends the resulting motion, not the change, so a client's earlier drift is replaced rather
    // than carried on.
    rpc_local_setMotion(position.x, position.y, Unsent(position.z), velocity.x, velocity.y, Unsent(velocity.z),
                        rotation.z, spin);
}

void Feather::local_onDeath(OxaBase* killer)
{
    Enemy::local_onDeath(killer);
    if (isFieldPresented())
        effects::spawnEffect<FlareSprite>(GameController::current()->upperEffects, position, 0xFFCCCCCCu,
                                          4 * scale.x, 3.0);
}

// The first knock shakes the coin loose with the feather's drift.
void Feather::server_releaseCoin()
{
    const int32_t type = coinType;
    if (type == 0)
        return;
    // Cleared before the coin is made, so that later knocks release no second one.
    coinType = 0;
    auto* coin = new CollectibleFloatingCoin;
    GameController::registerNew(coin);
    coin->rpc_local_spawn(type, position.x, position.y, Unsent(position.z), velocity.x, velocity.y,
                          Unsent(velocity.z));
    coin->rpc_local_netPostReplicate();
    coin->rpc_local_netPostInitialState();
    GameController::current()->collectibles->rpc_local_addChild(coin);
}

void Feather::listPeerValues(PeerValues& values) const
{
    Enemy::listPeerValues(values);
    values.drifts(position, POSITION_DRIFT);
    values.drifts(rotation.z, ANGLE_DRIFT);
    // Only the host lets the coin go: the other peers keep the type the
    // feather came with.
    values.own(coinType);
}

void Feather::netSerializeContents(Packet& packet)
{
    // Reading and writing share this sequence, so a changed order or width must change for all
    // peers at once.
    Enemy::netSerializeContents(packet);
    packet.doFloat16(velocity.x);
    packet.doFloat16(velocity.y);
    packet.doFloat16(spin);
    packet.doInt(coinType);
    if (packet.bWriting)
        return;
    // The z speed does not travel; a reader starts it at zero.
    velocity.z = 0;
    // A type out of range fails the packet and is reset, so that it can't reach the coin's spawn
    // call later.
    if (coinType < 0 || coinType > Eggshell::MAX_COIN_TYPE) {
        coinType = 0;
        packet.fail();
    }
}
