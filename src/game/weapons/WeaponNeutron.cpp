#include "game/weapons/WeaponNeutron.h"

#include "game/weapons/PlayerBullets.h"

#include <array>

OXA_REGISTER_CLASS(WeaponNeutron, Weapon);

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
    typeId = 1;
    fireInterval = 0.35;
    heatPerShot = 0.15f;
}

void WeaponNeutron::local_fire(float x, float y, float z, float heading)
{
    const int32_t band = bandOf(powerLevel);
    if (band >= 0) {
        fireRow(VOLLEYS[size_t(band)], x, y, z, heading, [this](int32_t strength, const Vec3& at, float h) {
            if (strength == 1)
                launchShot<BulletNeutron>(at.x, at.y, at.z, h);
            else if (strength == 2)
                launchShot<BulletNeutron2>(at.x, at.y, at.z, h);
            else
                launchShot<BulletNeutron3>(at.x, at.y, at.z, h);
        });
    }
    recoil(-16, 4);
}
