/*
 * Fires the gatling volley on each peer: the power level picks the row and the shot counter places
 * the muzzles. fireSlots launches the bullets, kicks the ship and advances the counter; sound and
 * muzzle flare follow.
 */
#include "game/weapons/WeaponGatling.h"

#include "game/effects/EffectSupport.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/SoundAt.h"
#include "game/weapons/BulletFast.h"
#include "game/weapons/Presentation.h"

#include <algorithm>
#include <array>

OXA_REGISTER_CLASS_ID(WeaponGatling, 0xE06A1570, Weapon);
OXA_REGISTER_NAMED_RPC(WeaponGatling, local_fire);

namespace {

constexpr float SHOT_SPEED = 1000.0f;
constexpr uint32_t MUZZLE_FLARE_COLOR = 0xFF0080FF;

// Strength n is a BulletGatling, BulletGatling2 or BulletGatling3; rows
// for the levels 0 to 9, 10 to 19, and 20 and above.
constexpr std::array<SlotRow, 12> VOLLEYS = countedTable<12>(
    {
        {{{SLOT_SINGLE, 1}}},
        {{{SLOT_INNER_LEFT, 1}, {SLOT_INNER_RIGHT, 1}}},
        {{{SLOT_CENTRE, 1}, {SLOT_INNER_LEFT, 1}, {SLOT_INNER_RIGHT, 1}}},
    },
    {
        pairsOf(3, 3, 3, 3),
        {{{SLOT_INNER_LEFT, 3}, {SLOT_INNER_RIGHT, 3}, {SLOT_OUTER_LEFT, 3}, {SLOT_OUTER_RIGHT, 3}, {SLOT_CENTRE, 3}}},
    });

}  // namespace

WeaponGatling::WeaponGatling()
{
    setType(3, 0.095, 0.05f);
}

// The centre shot sways with the barrel: +2, 0, -2, 0 to the left over four
// volleys.
void WeaponGatling::local_fire(Half x, Half y, Unsent z, Half heading)
{
    // The table holds 3 + 7 + 2 rows, one for each band from 0 to 11.
    const int32_t band = bandOf(powerLevel);
    // Read before fireSlots, which advances the counter. Remainders 0 to 3 give -1, 0, 1 and 2,
    // the last folded to 0. Only the rows for level 2 and for 20 and above have a centre shot to
    // sway.
    int32_t barrel = int32_t(uint32_t(shotCounter) % 4) - 1;
    if (barrel == 2)
        barrel = 0;
    // A null row launches nothing but still recoils and counts, which keeps the counters of all
    // peers in step.
    fireSlots<BulletGatling, BulletGatling2, BulletGatling3>(band < 0 ? nullptr : &VOLLEYS[size_t(band)],
                                                             Vec3(10, float(-2 * barrel), 0), x, y, z, heading,
                                                             SHOT_SPEED);
    // Level 2 gives 0.2; from level 5 on it stays at 0.5.
    const float pitch = 0.5f * std::clamp(float(powerLevel) / 5.0f, 0.0f, 1.0f);
    playSoundAt(u"gatlingSound", {x, y, z}, pitch, pitch);
    if (weaponsPresented())
        effects::spawnEffect<FlareSprite>(GameController::current()->upperEffects, drawnOrigin(x, y, z),
                                          MUZZLE_FLARE_COLOR, 2.0f, 12.0);
}
