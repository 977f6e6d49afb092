#include "game/weapons/WeaponIon.h"

#include "game/weapons/PlayerBullets.h"

#include <array>
#include <numbers>

OXA_REGISTER_CLASS(WeaponIon, Weapon);

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float FAN = PI / 32;
constexpr float OUTER = PI / 16;
constexpr float EXTRA = 3 * PI / 32;

using Row = std::array<VolleyShot, 4>;

// Strength 1 is a BulletIon, 2 a BulletIon2; rows for the levels 0 to 9,
// 10 to 19, and 20 and above.
constexpr std::array<Row, 12> VOLLEYS{{
    {{{1, 0, 0, 0}}},
    {{{1, 0, 7, 0}}},
    {{{1, 0, 0, 0}, {1, -5, 10, 0}}},
    {{{1, 0, 0, 0}, {1, -5, 10, FAN}}},
    {{{2, 0, 0, 0}, {1, -5, 10, FAN}}},
    {{{1, 0, 0, 0}, {1, -5, 10, FAN}, {1, -10, 20, OUTER}}},
    {{{2, 0, 0, 0}, {1, -5, 10, FAN}, {1, -10, 20, OUTER}}},
    {{{1, 0, 0, 0}, {2, -5, 10, FAN}, {1, -10, 20, OUTER}}},
    {{{2, 0, 0, 0}, {2, -5, 10, FAN}, {1, -10, 20, OUTER}}},
    {{{1, 0, 0, 0}, {2, -5, 10, FAN}, {2, -10, 20, OUTER}}},
    {{{2, 0, 0, 0}, {2, -5, 10, FAN}, {2, -10, 20, OUTER}}},
    {{{2, 0, 0, 0}, {2, -5, 10, FAN}, {2, -10, 20, OUTER}, {2, -10, 20, EXTRA}}},
}};

}  // namespace

WeaponIon::WeaponIon()
{
    typeId = 0;
    fireInterval = 0.25;
    heatPerShot = 0.125f;
}

void WeaponIon::local_fire(float x, float y, float z, float heading)
{
    const int32_t band = bandOf(powerLevel);
    if (band >= 0) {
        fireRow(VOLLEYS[size_t(band)], x, y, z, heading, [this](int32_t strength, const Vec3& at, float h) {
            if (strength == 1)
                launchShot<BulletIon>(at.x, at.y, at.z, h);
            else
                launchShot<BulletIon2>(at.x, at.y, at.z, h);
        });
    }
    recoil(-16, 4);
}
