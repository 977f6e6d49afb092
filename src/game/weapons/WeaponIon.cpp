/*
 * Fires the ion volley on each peer from a fixed table row chosen by power level, then adds recoil
 * and sound. No state changes between volleys, so equal levels give equal fans.
 */
#include "game/weapons/WeaponIon.h"

#include "game/effects/SoundAt.h"
#include "game/weapons/FannedVolleys.h"
#include "game/weapons/PlayerBullets.h"
#include "game/weapons/Presentation.h"

#include <array>
#include <numbers>

OXA_REGISTER_CLASS_ID(WeaponIon, 0x046C6690, Weapon);
OXA_REGISTER_NAMED_RPC(WeaponIon, local_fire);

namespace {

using FannedVolleys::FAN;
using FannedVolleys::OUTER;
using Row = FannedVolleys::Row;

// At 16.875 degrees; this pair shares its muzzles with the OUTER pair, so only the angle separates
// them.
constexpr float EXTRA = 3 * std::numbers::pi_v<float> / 32;

// Strength 1 is a BulletIon, 2 a BulletIon2; rows for the levels 0 to 9,
// 10 to 19, and 20 and above.
constexpr std::array<Row, 12> VOLLEYS = FannedVolleys::levels(
    {{
        {{{1, 0, 0, 0}}},
        {{{1, 0, 7, 0}}},
        {{{1, 0, 0, 0}, {1, -5, 10, 0}}},
    }},
    {{{2, 0, 0, 0}, {2, -5, 10, FAN}, {2, -10, 20, OUTER}, {2, -10, 20, EXTRA}}});

}  // namespace

WeaponIon::WeaponIon()
{
    setType(0, 0.25, 0.125f);
}

void WeaponIon::local_fire(Half x, Half y, Unsent z, Half heading)
{
    // A level below 0 launches nothing, yet the recoil and the sound still follow.
    fireVolley<BulletIon, BulletIon2>(VOLLEYS, bandOf(powerLevel), x, y, z, heading);
    recoil(-16, 4);
    const float pitch = shotPitchOffset(powerLevel);
    playSoundAt(u"defaultWeaponSound", {x, y, z}, pitch, pitch);
}
