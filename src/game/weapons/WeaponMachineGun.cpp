/*
 * Turns the power level into one row of a thirteen-row volley table and, on every peer, spawns
 * that row's bullets, plays the shot's sound and shows the muzzle flash. A level change goes
 * through the base class first and then rescales the firing figures. Each shot reads the stored
 * power level afresh, so a new level has to be set before the shot that should use it.
 */
#include "game/weapons/WeaponMachineGun.h"

#include "game/effects/SoundAt.h"
#include "game/weapons/BulletFast.h"
#include "game/weapons/Presentation.h"

#include <array>

OXA_REGISTER_CLASS_ID(WeaponMachineGun, 0x3FE2D509, Weapon);
OXA_REGISTER_NAMED_RPC(WeaponMachineGun, local_fire);
OXA_REGISTER_NAMED_RPC(WeaponMachineGun, local_setPowerLevel);

namespace {

constexpr float SHOT_SPEED = 3000.0f;
constexpr int UNLOCKABLE_ALTERNATIVE_SHIP = 12;

// Strength n is a BulletMachineGun1, 2 or 3; rows for the levels 0 to 10,
// 11 to 19, and 20 and above.
constexpr std::array<SlotRow, 13> VOLLEYS = countedTable<13>(
    {
        {{{SLOT_CENTRE, 1}}},
        {{{SLOT_INNER_LEFT, 1}, {SLOT_INNER_RIGHT, 1}}},
        {{{SLOT_CENTRE, 1}, {SLOT_OUTER_LEFT, 1}, {SLOT_OUTER_RIGHT, 1}}},
    },
    {
        pairsOf(3, 3, 3, 2),
        pairsOf(3, 3, 3, 3),
        {{{SLOT_CENTRE, 3}, {SLOT_INNER_LEFT, 3}, {SLOT_INNER_RIGHT, 3}, {SLOT_OUTER_LEFT, 3}, {SLOT_OUTER_RIGHT, 3}}},
    });

// The machine gun gives level 10 a row of its own.
int32_t rowOf(int32_t level)
{
    // A negative level has no row; local_fire turns the -1 into a null row and never indexes the
    // table with it.
    if (level < 0)
        return -1;
    if (level <= 10)
        return level;
    // Rows 0 to 10 match their levels, so level 15 shares row 11 and level 35 shares row 12, the
    // last one.
    return level < 20 ? 11 : 12;
}

}  // namespace

WeaponMachineGun::WeaponMachineGun()
{
    typeId = 7;
}

void WeaponMachineGun::local_setPowerLevel(int32_t level)
{
    Weapon::local_setPowerLevel(level);
    scaleWithLevel(0.145f, 0.05f, 0.07f, 0.02f);
}

void WeaponMachineGun::local_fire(Half x, Half y, Unsent z, Half heading)
{
    const int32_t row = rowOf(powerLevel);
    fireSlots<BulletMachineGun1, BulletMachineGun2, BulletMachineGun3>(row < 0 ? nullptr : &VOLLEYS[size_t(row)],
                                                                       Vec3(15, 0, 0), x, y, z, heading, SHOT_SPEED);
    // The alternative ship's gun sounds a quarter higher.
    const bool bAlternative = GameController::current()->unlockables[UNLOCKABLE_ALTERNATIVE_SHIP];
    const float pitch = shotPitchOffset(powerLevel) + (bAlternative ? 0.25f : 0.0f);
    playSoundAt(bAlternative ? u"bulletZadIzavSound" : u"machinegunSound", {x, y, z}, pitch, pitch);
    // The flash hangs on the drawn origin, while the bullets above start from the position the
    // call carried.
    const Vec3 drawn = drawnOrigin(x, y, z);
    showMachineGunFlash(muzzle(drawn.x, drawn.y, drawn.z, heading, 10, 0), bAlternative);
}
