#include "game/weapons/WeaponGatling.h"

#include "game/weapons/BulletFast.h"

#include <array>

OXA_REGISTER_CLASS(WeaponGatling, Weapon);

namespace {

constexpr float SHOT_SPEED = 1000.0f;

using Row = std::array<SlotShot, 5>;

// Strength n is a BulletGatling, BulletGatling2 or BulletGatling3; rows
// for the levels 0 to 9, 10 to 19, and 20 and above.
constexpr std::array<Row, 12> VOLLEYS{{
    {{{SLOT_SINGLE, 1}}},
    {{{SLOT_INNER_LEFT, 1}, {SLOT_INNER_RIGHT, 1}}},
    {{{SLOT_CENTRE, 1}, {SLOT_INNER_LEFT, 1}, {SLOT_INNER_RIGHT, 1}}},
    {{{SLOT_INNER_LEFT, 1}, {SLOT_INNER_RIGHT, 1}, {SLOT_OUTER_LEFT, 1}, {SLOT_OUTER_RIGHT, 1}}},
    {{{SLOT_INNER_LEFT, 2}, {SLOT_INNER_RIGHT, 1}, {SLOT_OUTER_LEFT, 1}, {SLOT_OUTER_RIGHT, 1}}},
    {{{SLOT_INNER_LEFT, 2}, {SLOT_INNER_RIGHT, 2}, {SLOT_OUTER_LEFT, 1}, {SLOT_OUTER_RIGHT, 1}}},
    {{{SLOT_INNER_LEFT, 2}, {SLOT_INNER_RIGHT, 2}, {SLOT_OUTER_LEFT, 2}, {SLOT_OUTER_RIGHT, 1}}},
    {{{SLOT_INNER_LEFT, 2}, {SLOT_INNER_RIGHT, 2}, {SLOT_OUTER_LEFT, 2}, {SLOT_OUTER_RIGHT, 2}}},
    {{{SLOT_INNER_LEFT, 3}, {SLOT_INNER_RIGHT, 2}, {SLOT_OUTER_LEFT, 2}, {SLOT_OUTER_RIGHT, 2}}},
    {{{SLOT_INNER_LEFT, 3}, {SLOT_INNER_RIGHT, 3}, {SLOT_OUTER_LEFT, 2}, {SLOT_OUTER_RIGHT, 2}}},
    {{{SLOT_INNER_LEFT, 3}, {SLOT_INNER_RIGHT, 3}, {SLOT_OUTER_LEFT, 3}, {SLOT_OUTER_RIGHT, 3}}},
    {{{SLOT_INNER_LEFT, 3}, {SLOT_INNER_RIGHT, 3}, {SLOT_OUTER_LEFT, 3}, {SLOT_OUTER_RIGHT, 3}, {SLOT_CENTRE, 3}}},
}};

}  // namespace

WeaponGatling::WeaponGatling()
{
    typeId = 3;
    fireInterval = 0.095;
    heatPerShot = 0.05f;
}

// The centre shot sways with the barrel: +2, 0, -2, 0 to the left over four
// volleys.
void WeaponGatling::local_fire(float x, float y, float z, float heading)
{
    const int32_t band = bandOf(powerLevel);
    if (band >= 0) {
        int32_t barrel = int32_t(uint32_t(shotCounter) % 4) - 1;
        if (barrel == 2)
            barrel = 0;
        const Vec3 centre(10, float(-2 * barrel), 0);
        fireSlots(VOLLEYS[size_t(band)], centre, x, y, z, heading, [&](int32_t strength, const Vec3& at) {
            if (strength == 1)
                launchShot<BulletGatling>(at.x, at.y, at.z, heading, SHOT_SPEED);
            else if (strength == 2)
                launchShot<BulletGatling2>(at.x, at.y, at.z, heading, SHOT_SPEED);
            else
                launchShot<BulletGatling3>(at.x, at.y, at.z, heading, SHOT_SPEED);
        });
    }
    recoil(-8, 4);
    ++shotCounter;
}
