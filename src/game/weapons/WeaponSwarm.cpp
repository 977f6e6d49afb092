/*
 * Spawns a volley of missiles on every peer and gives each missile a path of four points, three of
 * them with a random bend. The bends are drawn locally from the role's network generator, so the
 * peers agree only as long as they make the same draws in the same order. A power change rescales
 * the firing figures after the base class has taken the level.
 */
#include "game/weapons/WeaponSwarm.h"

#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "game/effects/SoundAt.h"
#include "game/weapons/BulletSwarm.h"
#include "game/weapons/Presentation.h"

OXA_REGISTER_CLASS_ID(WeaponSwarm, 0xD1D97A74, Weapon);
OXA_REGISTER_NAMED_RPC(WeaponSwarm, local_fire);
OXA_REGISTER_NAMED_RPC(WeaponSwarm, local_setPowerLevel);

namespace {

constexpr int MISSILES = 4;
constexpr float MISSILE_SPEED = 1000.0f;
constexpr float TANGENT = 75.0f;
constexpr float BEND_STEP = 200.0f;
constexpr float MAX_BEND = 100.0f;
// The launch sound wavers this much about its level's pitch.
constexpr float SOUND_SPREAD = 0.05f;

void doDoubleAsRawFloat(Packet& packet, double& value)
{
    // The value travels narrowed to a float. It is written back only when reading, so that sending
    // does not round the sender's own double.
    float raw = float(value);
    packet.doFloat(raw);
    if (!packet.bWriting)
        value = raw;
}

}  // namespace

WeaponSwarm::WeaponSwarm()
{
    typeId = 8;
}

void WeaponSwarm::netSerializeContents(Packet& packet)
{
    Weapon::netSerializeContents(packet);
    // Writer and reader both run this body, so the order of these calls is the layout of the data.
    doDoubleAsRawFloat(packet, fireInterval);
    doDoubleAsRawFloat(packet, retriggerDelay);
}

void WeaponSwarm::local_setPowerLevel(int32_t level)
{
    Weapon::local_setPowerLevel(level);
    scaleWithLevel(0.25f, 0.201f, 0.1f, 0.07f);
}

// Each missile's three bends are drawn just before their points, missile by
// missile: twelve draws a volley on every peer.
void WeaponSwarm::local_fire(Half x, Half y, Unsent z, Half heading)
{
    const int32_t level = powerLevel;
    // A negative level launches no missile, yet the recoil and the sound below still happen.
    if (level >= 0) {
        PlayerInfo* shooter = getPlayerOwner();
        for (int i = 0; i < MISSILES; ++i) {
            // The start points are spread evenly from -20 to 20: -20, -6.67, 6.67 and 20.
            const Vec3 at = muzzle(x, y, z, heading, -20, -20 + 40 * float(i) / 3);
            auto launch = [&](BulletSwarm& missile) {
                missile.rpc_local_fire(shooter, at.x, at.y, at.z, heading, MISSILE_SPEED);
            };
            auto route = [](BulletSwarm& missile) {
                missile.rpc_local_addPathPoint(0.0f, 0.0f, Unsent(0), TANGENT, 0.0f, Unsent(0));
                for (int k = 1; k <= 3; ++k) {
                    // Shifts the draw so that it centres on zero: 150 out of 200 becomes a bend of
                    // 50, and 30 becomes -70. The points lie 200, 400 and 600 along the path.
                    const float bend = THEROLE->netRandom.getF(2 * MAX_BEND) - MAX_BEND;
                    missile.rpc_local_addPathPoint(BEND_STEP * float(k), bend, Unsent(0), TANGENT, 0.0f, Unsent(0));
                }
            };
            if (level >= 20)
                Bullet::spawn<BulletSwarm2>(GameController::current()->playerShots, launch, route);
            else
                Bullet::spawn<BulletSwarm1>(GameController::current()->playerShots, launch, route);
        }
    }
    recoil(-16, 4);
    const float pitch = shotPitchOffset(level);
    playSoundAt(u"swarmWeaponSound", {x, y, z}, pitch - SOUND_SPREAD, pitch + SOUND_SPREAD);
}
