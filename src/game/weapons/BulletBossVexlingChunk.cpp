/*
 * Flies one frame of the boss's sheet in a straight line while the picture turns. The frame index
 * arrives either through local_fire or in a packet, and netPostReplicate turns it into a skin, so
 * the two steps belong together. Each tick moves and turns the chunk before the ship test, and the
 * trail is left from the new position.
 */
#include "game/weapons/BulletBossVexlingChunk.h"

#include "engine/base/Interval.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"
#include "game/core/GameController.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ParticleBurst.h"
#include "game/weapons/EnemyShot.h"
#include "game/weapons/Presentation.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(BulletBossVexlingChunk, 0x0347B3A1, Bullet);
OXA_REGISTER_RPC(BulletBossVexlingChunk, local_fire, 0x1D2A2949);

namespace {

constexpr uint32_t TINT = 0xFFFFD0FF;
constexpr uint32_t WHITE = 0xFFFFFFFF;
// Radians a second, on every peer.
constexpr float TURN_RATE = 1.0f;

}  // namespace

BulletBossVexlingChunk::BulletBossVexlingChunk()
{
    damageKind = DAMAGE_ENEMY_SHOT;
    color = TINT;
}

void BulletBossVexlingChunk::local_fire(int32_t newFrame, Half x, Half y, Unsent z, Half newAngle, Half newSpeed)
{
    setOwner(nullptr);
    frameIndex = newFrame;
    position = {x, y, z};
    angle = newAngle;
    // The zero z keeps the flight in the plane, at the depth given at launch.
    direction = {std::cos(newAngle), std::sin(newAngle), 0};
    speed = newSpeed;
    updateVisuals();
}

void BulletBossVexlingChunk::netPostReplicate()
{
    Bullet::netPostReplicate();
    const auto* sheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"vexlingBoss"));
    // The cast turns a negative index into a huge one, so this single comparison rejects both
    // ends. The present skin then stays.
    if (sheet && size_t(frameIndex) < sheet->skins.size()) {
        pSkin = sheet->skins[size_t(frameIndex)];
        updateVisuals();
    }
}

void BulletBossVexlingChunk::tick(double time, double dt)
{
    position = position + direction * (speed * float(dt));
    // Only the picture turns; direction was fixed at launch, so the path stays straight.
    rotation.z += TURN_RATE * float(dt);
    updateVisuals();
    // A true result ends the chunk and also skips its trail for this tick.
    if (serverHitShips(*this, HIT_REACH))
        bDead = true;
    else if (weaponsPresented() && effects::highDetail())
        trail(dt);
    Bullet::tick(time, dt);
}

void BulletBossVexlingChunk::trail(double dt)
{
    if (!intervalElapsed(trailTimer, dt, TRAIL_INTERVAL))
        return;
    // Adding half a turn to the flight angle points the cone back along the path.
    const Cone cone{10, 50, angle + effects::PI, effects::TWO_PI};
    effects::spawnEffect<ParticleBurst>(GameController::current()->lowerEffects, 2, position, cone, 0.5f, 1.0f, WHITE,
                                        effects::FrameList(u"vexlingSquare"), 0.5, 1.0);
}

void BulletBossVexlingChunk::netSerializeContents(Packet& packet)
{
    Bullet::netSerializeContents(packet);
    packet.doInt(frameIndex);
    packet.doFloat16(speed);
    // Checked only when reading. Frames 0 to 7 pass; for any other, the index is reset before the
    // packet fails, so no bad value stays in the object.
    if (!packet.bWriting && !isValidFrame(frameIndex)) {
        frameIndex = 0;
        packet.fail();
    }
}
