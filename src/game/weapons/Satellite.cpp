#include "game/weapons/Satellite.h"

#include "engine/base/ErrorManager.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"

#include <cmath>
#include <numbers>

OXA_REGISTER_CLASS_ID(Satellite, 0x1E2638E7, GameObject);
OXA_REGISTER_RPC(Satellite, local_spawn, 0x38B98B8F);
OXA_REGISTER_RPC(Satellite, local_setMotion, 0x8261AE06);

StandIn Satellite::standIn(u"Satellite", u"satellites drift and expire but are never docked and never fire.");

Satellite* Satellite::createByType(int32_t type)
{
    if (type < 0 || type >= TYPES)
        OXA_FATAL(u"Unknown Satellite type.");
    auto* satellite = new Satellite;
    satellite->satelliteType = type;
    return satellite;
}

void Satellite::local_spawn(float x, float y, FlatZ z)
{
    position = {x, y, z};
    updateVisuals();
    const float a = THEROLE->netRandom.getF(2 * std::numbers::pi_v<float>);
    const float speed = THEROLE->netRandom.getF(100) + 100;
    velocity = {speed * std::cos(a), speed * std::sin(a), 0};
}

void Satellite::local_setMotion(float x, float y, float vx, float vy)
{
    position = {x, y, 0};
    updateVisuals();
    velocity = {vx, vy, 0};
}

void Satellite::tick(double time, double dt)
{
    GameObject::tick(time, dt);
    const float a = GameController::current()->viewAngle;
    angle = a;
    direction = angleToDirection(a);
    rotation.z = a;
    position = position + velocity * float(dt);
    updateVisuals();
    server_bounceAndExpire(dt);
}

void Satellite::server_bounceAndExpire(double dt)
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    const auto [left, top, right, bottom] = GameController::current()->getPlayRect();
    const Vec3 before = velocity;
    if (position.x < left && velocity.x < 0)
        velocity.x = std::fabs(velocity.x);
    if (position.x > right && velocity.x > 0)
        velocity.x = -std::fabs(velocity.x);
    if (position.y > top && velocity.y > 0)
        velocity.y = -std::fabs(velocity.y);
    if (position.y < bottom && velocity.y < 0)
        velocity.y = std::fabs(velocity.y);
    if (velocity.x != before.x || velocity.y != before.y)
        rpc_local_setMotion(position.x, position.y, velocity.x, velocity.y);
    lifetime -= dt;
    if (lifetime < 0)
        bDead = true;
}

void Satellite::netSerializeContents(Packet& packet)
{
    GameObject::netSerializeContents(packet);
    packet.doInt(satelliteType);
    packet.doFloat16(velocity.x);
    packet.doFloat16(velocity.y);
    if (!packet.bWriting && (satelliteType < 0 || satelliteType >= TYPES))
        packet.fail();
}
