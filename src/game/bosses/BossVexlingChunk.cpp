#include "game/bosses/BossVexlingChunk.h"

#include "engine/base/Angles.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "engine/object/ResourceManager.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/Navigator.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/SoundAt.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/GromletBody.h"
#include "game/weapons/BulletBossVexlingChunk.h"
#include "game/weapons/BulletVexling.h"
#include "game/weapons/Satellite.h"

OXA_REGISTER_CLASS_ID(BossVexlingChunk, 0x3FC14D8D, Enemy);
OXA_REGISTER_NAMED_RPC(BossVexlingChunk, local_construct);
OXA_REGISTER_NAMED_RPC(BossVexlingChunk, local_onDeath);
OXA_REGISTER_NAMED_RPC(BossVexlingChunk, local_attack);
OXA_REGISTER_NAMED_RPC(BossVexlingChunk, local_setNeighbours);

namespace {

constexpr int32_t HEALTH = 2500;
constexpr int32_t POINTS = 2500;
constexpr float SHOT_DROP = 20.0f;
constexpr float SHOT_SPEED = 100.0f;
constexpr float FALL_SPEED = 100.0f;
constexpr float STRAIGHT_DOWN = 3 * HALF_PI;

}  // namespace

BossVexlingChunk::BossVexlingChunk()
{
    attackIntervalMin = 3.0;
    attackIntervalMax = 10.0;
    points = POINTS;
    carryChance[CARRY_ATOM] = 1.0f / 30.0f;
    carryCount[CARRY_ATOM] = 1;
    carryChance[CARRY_GIFT] = 0.1f;
    carryCount[CARRY_GIFT] = 1;
}

// Shielded from the start: only the host uncovers it, once the chunks
// beneath it are gone.
void BossVexlingChunk::local_construct(int32_t newFrame)
{
    Enemy::local_construct();
    frame = newFrame;
    rpc_local_setHealth(HEALTH, -1);
    CollisionCircle* circle = addBodyCircle(*this, 0, 0, RADIUS);
    circle->rpc_local_setDamageFactor(0);
}

void BossVexlingChunk::local_setNeighbours(BossVexlingChunk* newBelow, BossVexlingChunk* newBelowLeft,
                                           BossVexlingChunk* newBelowRight)
{
    below.set(newBelow);
    belowLeft.set(newBelowLeft);
    belowRight.set(newBelowRight);
}

CollisionCircle* BossVexlingChunk::hitCircle() const
{
    return static_cast<CollisionCircle*>(circles.firstChild);
}

bool BossVexlingChunk::isUncovered() const
{
    return !below.target && !belowLeft.target && !belowRight.target;
}

bool BossVexlingChunk::isExposed() const
{
    const CollisionCircle* circle = hitCircle();
    return circle && circle->damageFactor == 1.0f;
}

void BossVexlingChunk::netPostReplicate()
{
    Enemy::netPostReplicate();
    const auto* sheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"vexlingBoss"));
    if (sheet && size_t(frame) < sheet->skins.size())
        pSkin = sheet->skins[size_t(frame)];
}

void BossVexlingChunk::tick(double time, double dt)
{
    if (navigator)
        navigator->tick(time, dt);
    server_expose();
    // The tint is a look of the peers that show the fight: the host's chunk
    // stays white, and a client may open the chunk a frame after the host.
    if (effects::displaysEffects())
        color = isExposed() ? EXPOSED_TINT : 0xFFFFFFFF;
    if (navigator)
        position = BulletVexling::snapToGrid(GRID, navigator->position);
    updateVisuals();
    Enemy::tick(time, dt);
}

void BossVexlingChunk::listPeerValues(PeerValues& values) const
{
    Enemy::listPeerValues(values);
    values.own(color);
}

// Once exposed it stays so: nothing covers it again.
void BossVexlingChunk::server_expose()
{
    ServerOnlyGuard guard;
    if (guard.bSkip)
        return;
    CollisionCircle* circle = hitCircle();
    if (circle && circle->damageFactor == 0 && isUncovered())
        circle->rpc_local_setDamageFactor(1.0f);
}

// A covered chunk lets its turn pass; its timer runs on.
void BossVexlingChunk::local_attack(Half x, Half y, Unsent z, int32_t)
{
    if (!isUncovered())
        return;
    auto* shot = formation::create<BulletVexling>(
        [&](BulletVexling& s) { s.rpc_local_fire(x, y - SHOT_DROP, z, STRAIGHT_DOWN, SHOT_SPEED); });
    GameController::current()->enemyShots->rpc_local_addChild(shot);
    playSoundAt(u"zapVexling", position, 0, 0);
}

// No burst: the chunk falls out of the picture, and the sound is all else.
void BossVexlingChunk::local_onDeath(OxaBase* killer)
{
    Enemy::local_onDeath(killer);
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip)
            server_dropRemains();
    }
    playSoundAt(u"explosionVexling", position, 0, 0);
}

// The last chunk of the ship leaves a satellite; every chunk falls as a
// piece that hurts the ships it meets.
void BossVexlingChunk::server_dropRemains()
{
    GameController& game = *GameController::current();
    const EnemyGroup* ship = getGroup();
    if (ship && ship->listChildren().size() == 1)
        Satellite::releaseAt(position);
    auto* piece = formation::create<BulletBossVexlingChunk>([&](BulletBossVexlingChunk& p) {
        p.rpc_local_fire(frame, position.x, position.y, Unsent(position.z), STRAIGHT_DOWN, FALL_SPEED);
    });
    game.enemyShots->rpc_local_addChild(piece);
}

void BossVexlingChunk::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    for (OxaBaseRef* ref : {&below, &belowLeft, &belowRight}) {
        auto* chunk = dynamic_cast<BossVexlingChunk*>(ref->target);
        packet.doObject(chunk);
        if (!packet.bWriting)
            ref->set(chunk);
    }
    packet.doInt(frame);
    if (!packet.bWriting && !isValidFrame(frame)) {
        frame = 0;
        packet.fail();
    }
}
