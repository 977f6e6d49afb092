/*
 * Builds the laser's outlets for each power level and has them fire on every shot.
 * local_setPowerLevel replaces the weapon's children with the outlets of the level's row; fire
 * then sends the shot call, which only plays the sound on the peers, and triggers each outlet
 * directly. The rays thus depend on the children present at that moment and not on the arguments
 * of the call.
 */
#include "game/weapons/WeaponLaser.h"

#include "engine/base/Angles.h"
#include "game/core/PlayerObject.h"
#include "game/effects/SoundAt.h"
#include "game/weapons/OutletLaser.h"
#include "game/weapons/Presentation.h"

#include <array>

OXA_REGISTER_CLASS_ID(WeaponLaser, 0xD14F0981, Weapon);
OXA_REGISTER_NAMED_RPC(WeaponLaser, local_fire);
OXA_REGISTER_NAMED_RPC(WeaponLaser, local_setPowerLevel);

namespace {

// Side outlets turn outwards by about 1.4 degrees for the inner pair and 2.8 for the outer.
constexpr float INNER = PI / 128;
constexpr float OUTER = PI / 64;

using Row = std::array<VolleyShot, 3>;

// Strength 1 is an OutletLaser up to 4 for an OutletLaser3; rows for the
// levels 0 to 9, 10 to 19, and 20 and above, in creation order.
constexpr std::array<Row, 12> OUTLETS{{
    {{{1, 12, 0, 0}}},
    {{{2, 12, 0, 0}}},
    {{{3, 12, 0, 0}}},
    {{{4, 12, 0, 0}}},
    {{{1, 5, 10, INNER}, {4, 12, 0, 0}}},
    {{{2, 5, 10, INNER}, {4, 12, 0, 0}}},
    {{{3, 5, 10, INNER}, {4, 12, 0, 0}}},
    {{{4, 5, 10, INNER}, {4, 12, 0, 0}}},
    {{{1, -10, 20, OUTER}, {4, 5, 10, INNER}, {4, 12, 0, 0}}},
    {{{2, -10, 20, OUTER}, {4, 5, 10, INNER}, {4, 12, 0, 0}}},
    {{{3, -10, 20, OUTER}, {4, 5, 10, INNER}, {4, 12, 0, 0}}},
    {{{4, -10, 20, OUTER}, {4, 5, 10, INNER}, {4, 12, 0, 0}}},
}};

template <class T>
void addOutlet(Weapon& weapon, float forward, float left, float angleOffset)
{
    PlayerInfo* owner = weapon.getPlayerOwner();
    // Spawning into the weapon makes the outlet its child, which is how fire finds it and how the
    // next level change removes it.
    Bullet::spawn<T>(&weapon, [&](T& outlet) { outlet.rpc_local_construct(owner, forward, left, 0.0f, angleOffset); });
}

void addOutletOfStrength(Weapon& weapon, int32_t strength, float forward, float left, float angleOffset)
{
    switch (strength) {
    case 1:
        return addOutlet<OutletLaser>(weapon, forward, left, angleOffset);
    case 2:
        return addOutlet<OutletLaser1>(weapon, forward, left, angleOffset);
    case 3:
        return addOutlet<OutletLaser2>(weapon, forward, left, angleOffset);
    // Takes strength 4; a 0 does not get here, as the caller stops at it.
    default:
        return addOutlet<OutletLaser3>(weapon, forward, left, angleOffset);
    }
}

}  // namespace

WeaponLaser::WeaponLaser()
{
    setType(2, 0.35, 0.175f);
}

void WeaponLaser::local_setPowerLevel(int32_t level)
{
    // Stores the level first, because the band below is read from powerLevel. The old outlets go
    // before the band check, so a level below 0 leaves the laser with none.
    Weapon::local_setPowerLevel(level);
    rpc_local_deleteAllChildren();
    const int32_t band = bandOf(powerLevel);
    if (band < 0)
        return;
    for (const VolleyShot& outlet : OUTLETS[size_t(band)]) {
        if (outlet.strength == 0)
            return;
        if (outlet.left == 0) {
            addOutletOfStrength(*this, outlet.strength, outlet.forward, 0, outlet.angle);
            continue;
        }
        // A pair is built right side first, with offset and angle both mirrored. Level 8 thus
        // gives five outlets: an outer pair of strength 1, an inner pair of strength 4 and the
        // centre one of strength 4.
        addOutletOfStrength(*this, outlet.strength, outlet.forward, -outlet.left, -outlet.angle);
        addOutletOfStrength(*this, outlet.strength, outlet.forward, outlet.left, outlet.angle);
    }
}

void WeaponLaser::fire()
{
    Weapon::fire();
    for (BasicLink* link = firstChild; link; link = link->next) {
        // An outlet marked dead fires no ray, even while it is still linked.
        if (!link->bDead)
            static_cast<OutletLaser*>(static_cast<OxaBase*>(link))->server_onFire();
    }
    recoil(-8, 4);
}

// The shot's sound; the outlets count the rays on the host.
void WeaponLaser::local_fire(Half x, Half y, Unsent z, Half)
{
    const float pitch = shotPitchOffset(powerLevel);
    playSoundAt(u"laserWeaponSound", {x, y, z}, pitch, pitch);
}
