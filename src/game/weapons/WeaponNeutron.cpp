/*
 * Fires the volley that the power level's band selects from a twelve-row table, then applies the
 * recoil and plays the shot's sound at a pitch taken from the same level. All of it happens in one
 * call that runs on every peer.
 */
#include "game/weapons/WeaponNeutron.h"

#include "game/effects/SoundAt.h"
#include "game/weapons/PlayerBullets.h"
#include "game/weapons/Presentation.h"

#include <array>

OXA_REGISTER_CLASS_ID(WeaponNeutron, 0x04AD0335, Weapon);
OXA_REGISTER_NAMED_RPC(WeaponNeutron, local_fire);

namespace {

using Row = std::array<VolleyShot, 3>;

// Strength n is a BulletNeutron, BulletNeutron2 or BulletNeutron3; no
// bolt is turned. Rows for the levels 0 to 9, 10 to 19, and 20 and above.
constexpr std::array<Row, 12> VOLLEYS{{
    {{{1, 0, 0}}},
    {{{2, 0, 0}}},
    {{{1, -5, 10}}},
    {{{2, 0, 0}, {1, -5, 14}}},
    {{{1, 0, 0}, {2, -5, 14}}},
    {{{2, 0, 0}, {2, -5, 14}}},
    {{{3, 0, 0}, {2, -5, 14}}},
    {{{2, 0, 0}, {3, -5, 14}}},
    {{{3, 5, 0}, {2, -5, 14}, {1, -10, 24}}},
    {{{3, 5, 0}, {2, -5, 14}, {2, -10, 24}}},
    {{{3, 5, 0}, {3, -5, 14}, {2, -10, 24}}},
    {{{3, 5, 0}, {3, -5, 14}, {3, -10, 26}}},
}};

}  // namespace

WeaponNeutron::WeaponNeutron()
{
    setType(1, 0.35, 0.15f);
}

void WeaponNeutron::local_fire(Half x, Half y, Unsent z, Half heading)
{
    // The class order here has to match the strengths in the table, so that a 3 spawns a
    // BulletNeutron3. Rows with fewer than three shots leave the other places at their default
    // value.
    fireVolley<BulletNeutron, BulletNeutron2, BulletNeutron3>(VOLLEYS, bandOf(powerLevel), x, y, z, heading);
    recoil(-16, 4);
    const float pitch = shotPitchOffset(powerLevel);
    playSoundAt(u"greenWeaponSound", {x, y, z}, pitch, pitch);
}
