/*
 * Runs a single breakable piece of the ship's shell. The ship builds it with an index, which
 * chooses its picture and the size of its hit circle, and a starting health, against which tick
 * measures the damage to shade it. It then moves by its own navigator, which the ship ties to
 * itself. Both numbers travel in the packet, and the picture is looked up from the index after
 * replication. Death throws off a loose sprite with the same picture.
 */
#include "game/bosses/BossMotherDuz4Chip.h"

#include "engine/base/StringUtil.h"
#include "engine/media/Texture.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ResourceManager.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/Packet.h"
#include "engine/object/PeerValues.h"
#include "game/bosses/BossMotherDuz4.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/Navigator.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/SoundAt.h"
#include "game/effects/SpriteEffects.h"
#include "game/enemies/GromletBody.h"

OXA_REGISTER_CLASS_ID(BossMotherDuz4Chip, 0x03734491, Enemy);
OXA_REGISTER_NAMED_RPC(BossMotherDuz4Chip, local_construct);
OXA_REGISTER_NAMED_RPC(BossMotherDuz4Chip, local_onDamageTaken);
OXA_REGISTER_NAMED_RPC(BossMotherDuz4Chip, local_onDeath);
OXA_REGISTER_CLASS_ID(BossMotherDuz4ChipMinion, 0x5ADA11BB, BossMotherDuz4Chip);

using effects::HALF_PI;

namespace {

// The chips' circles grow along the sheet, from the small ones at its
// start to the large ones at its end.
constexpr float SMALLEST_RADIUS = 10.0f;
// The radius is 10 + 25 * index / count: with 102 chips, chip 51 gets 22.5 and the last, 101,
// about 34.8.
constexpr float RADIUS_GROWTH = 25.0f;
constexpr uint32_t WHOLE = 0xFFFFFFFF;
constexpr uint32_t CRACKED = 0xFFCCCCCC;
constexpr float THROW_SPEED = 256.0f;

}  // namespace

BossMotherDuz4Chip::BossMotherDuz4Chip()
{
    bCountsForStats = false;
    // A subclass constructor runs after this one, so the minion's single point replaces this
    // value.
    points = POINTS;
    maxDamagePerHit = MOST_DAMAGE_PER_HIT;
    weakMask = DAMAGE_SHOT;
}

// Checks the index for the construct call and for received packets; the second parameter only
// mirrors local_construct's arguments.
bool BossMotherDuz4Chip::isValidChip(int32_t index, int32_t) const
{
    return index >= 0 && index < BossMotherDuz4::NUMCHIPS;
}

void BossMotherDuz4Chip::local_construct(int32_t index, int32_t newHealth)
{
    Enemy::local_construct();
    chipIndex = index;
    startHealth = newHealth;
    rpc_local_setHealth(newHealth, 0);
    const auto* sheet = dynamic_cast<Texture*>(OXA_OBJECTS->resourceManager->find(true, u"bossMotherDuz4Chips"));
    const size_t chips = sheet ? sheet->skins.size() : 0;
    // Without a sheet the count is 0; the test avoids dividing by it and leaves the smallest
    // circle.
    const float t = chips > 0 ? float(index) / float(chips) : 0.0f;
    addBodyCircle(*this, 0, 0, SMALLEST_RADIUS + RADIUS_GROWTH * t);
}

// The grey follows the share of health lost: a chip built with 500 and down to 250 stands halfway
// from WHOLE to CRACKED.
void BossMotherDuz4Chip::tick(double time, double dt)
{
    if (navigator)
        navigator->tick(time, dt);
    followNavigator(-HALF_PI);
    // The grey of the cracks is a look of the peers that show the fight.
    if (startHealth > 0 && effects::displaysEffects())
        lerpColor(color, WHOLE, CRACKED, float(startHealth - health) / float(startHealth));
    Enemy::tick(time, dt);
}

void BossMotherDuz4Chip::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    packet.doInt(chipIndex);
    packet.doInt(startHealth);
    // netPostReplicate picks the skin by this index, so a received value outside the table becomes
    // 0 first.
    if (!packet.bWriting && !isValidChip(chipIndex, 0))
        chipIndex = 0;
}

void BossMotherDuz4Chip::listPeerValues(PeerValues& values) const
{
    Enemy::listPeerValues(values);
    values.own(color);
}

void BossMotherDuz4Chip::netPostReplicate()
{
    Enemy::netPostReplicate();
    pSkin = findSkin(u"bossMotherDuz4Chips", chipIndex);
    updateVisuals();
}

void BossMotherDuz4Chip::local_onDamageTaken(OxaBase*, Half x, Half y, Unsent z, bool bKilled)
{
    // The killing hit is left out because local_onDeath plays the breaking sound.
    if (!bKilled)
        playGroupAt(u"yolkCracks", {x, y, float(z)}, 0.0f, 0.1f);
}

// The piece flies off away from the shot, then falls spinning.
void BossMotherDuz4Chip::local_onDeath(OxaBase* killer)
{
    Enemy::local_onDeath(killer);
    if (!isFieldPresented())
        return;
    const auto* shot = dynamic_cast<const Renderable*>(killer);
    // With no renderable killer the difference is zero, and the piece starts without a push. A
    // shot 3 left of and 4 below the chip gives (3, 4), length 5, scaled to (153.6, 204.8).
    Vec3 away = position - (shot ? shot->position : position);
    const float length = away.length();
    away = length > 0 ? away * (THROW_SPEED / length) : Vec3{};
    if (auto* piece = effects::spawnEffect<ChipSprite>(GameController::current()->upperEffects, position, away, pSkin)) {
        piece->scale = scale;
        piece->updateVisuals();
    }
    playSoundAt(u"eggShellBreak", position, -0.4f, -0.2f);
}
