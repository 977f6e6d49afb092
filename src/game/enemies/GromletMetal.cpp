/*
 * Gives the gromlet tougher numbers and a bolt in place of the egg. The attack runs on every peer,
 * but only the host picks a player and makes the bolt, while the sound plays everywhere. A second
 * class keeps the plain gromlet's behaviour and is worth a single point.
 */
#include "game/enemies/GromletMetal.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "game/records/GameUtil.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/effects/SoundAt.h"
#include "game/weapons/BulletBolt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

OXA_REGISTER_CLASS_ID(GromletMetal, 0xD6506F88, Gromlet);
OXA_REGISTER_RPC(GromletMetal, local_attack, 0x161FE943);
OXA_REGISTER_CLASS_ID(GromletMetalMinion, 0x1DF37709, Gromlet);

GromletMetal::GromletMetal()
{
    // These replace the base constructor's values before construction reads them: planet 2 gives
    // 150 * 2 + 150 = 450 health.
    animSpeed = 2.0f;
    hitSounds = u"ricochets";
    attackIntervalMin = 5.0;
    attackIntervalMax = 50.0;
    healthBase = 150;
    healthPerSystem = 150;
    pointsBase = 1500;
    pointsPerSystem = 150;
}

float GromletMetal::boltHeading(const Vec3& from, const Vec3& target, float viewAngle)
{
    const Vec3 d = target - from;
    const float aim = std::atan2(d.y, d.x);
    const float down = viewAngle + std::numbers::pi_v<float>;
    // Aim within the cone is kept exactly; a player further round gets a bolt along the nearer
    // edge.
    return down + std::clamp(angleDifference(down, aim), -CONE_HALF_ANGLE, CONE_HALF_ANGLE);
}

void GromletMetal::local_attack(Half x, Half y, Unsent z, int32_t)
{
    const Vec3 from{x, y, z};
    {
        // The guard's scope ends before the sound, which is not limited to the host.
        ServerOnlyGuard guard;
        if (!guard.bSkip)
            server_fireBolt(from);
    }
    playSoundAt(u"zap3", from, 0, 0);
}

// The bolt leaves 10 units towards the player but flies along the cone's
// heading; the clients receive it as the host made it.
void GromletMetal::server_fireBolt(const Vec3& from)
{
    const PlayerInfo* player = static_cast<MyRootObject*>(THEROLE->root)->findRandomPlayerInfo_local();
    const PlayerObject* ship = player ? player->getShip() : nullptr;
    // Without a player or a ship no bolt is made.
    if (!ship)
        return;
    GameController& game = *GameController::current();
    const float heading = boltHeading(from, ship->position, game.viewAngle);
    const Vec3 start = from + (ship->position - from).normalized() * 10.0f;
    auto* bolt = new BulletBolt4;
    GameController::registerNew(bolt);
    bolt->rpc_local_fire(start.x, start.y, start.z, heading, BOLT_SPEED);
    bolt->rpc_local_netPostReplicate();
    bolt->rpc_local_netPostInitialState();
    game.enemyShots->rpc_local_addChild(bolt);
}

void GromletMetalMinion::netPostReplicate()
{
    Gromlet::netPostReplicate();
    // Must follow the base call, which works the points out again from the planet.
    points = 1;
}
