#include "game/weapons/WeaponFork.h"

#include "engine/base/Angles.h"
#include "engine/object/Packet.h"
#include "game/effects/SoundAt.h"
#include "game/weapons/FannedVolleys.h"
#include "game/weapons/PlayerBullets.h"
#include "game/weapons/Presentation.h"

#include <array>

OXA_REGISTER_CLASS_ID(WeaponFork, 0x91F7945C, Weapon);
OXA_REGISTER_RPC(WeaponFork, local_fire, 0x80FE2205);

namespace {

constexpr float SWAY = PI / 64;
constexpr float FAR = 3 * PI / 32;

using FannedVolleys::FAN;
using FannedVolleys::OUTER;
using Row = FannedVolleys::Row;

// Strength 1 is a BulletFork, 2 a BulletFork2; rows for the levels 0 to 9,
// 10 to 19, and 20 and above. The angles are those of the volley between
// the closed and the open one.
constexpr std::array<Row, 12> VOLLEYS = FannedVolleys::levels(
    {{
        {{{1, 0, 0, SWAY}}},
        {{{1, 0, 7, SWAY}}},
        {{{1, 0, 0, 0}, {1, -5, 10, SWAY}}},
    }},
    {{{2, 0, 0, 0}, {2, -5, 10, FAN}, {2, -10, 20, OUTER}, {1, -15, 30, FAR}}});

// The swing of the volley: -1, 0, 1, 0 over four volleys.
float swingOf(int32_t volleyCount)
{
    constexpr std::array<float, 4> SWING{-1, 0, 1, 0};
    return SWING[uint32_t(volleyCount) % 4];
}

// The row of the band as this volley turns it: a pair opens by 1 + swing
// times its spread, a lone shot sways by the swing.
Row swung(const Row& row, float swing)
{
    Row turned = row;
    for (VolleyShot& shot : turned)
        shot.angle *= shot.left == 0 ? swing : 1 + swing;
    return turned;
}

}  // namespace

WeaponFork::WeaponFork()
{
    setType(6, 0.3, 0.125f);
}

void WeaponFork::netSerializeContents(Packet& packet)
{
    Weapon::netSerializeContents(packet);
    packet.doInt(volleyCount);
}

void WeaponFork::local_fire(Half x, Half y, Unsent z, Half heading)
{
    const int32_t band = bandOf(powerLevel);
    if (band >= 0) {
        const std::array<Row, 1> volley{swung(VOLLEYS[size_t(band)], swingOf(volleyCount))};
        fireVolley<BulletFork, BulletFork2>(volley, 0, x, y, z, heading);
    }
    recoil(-16, 4);
    ++volleyCount;
    const float pitch = shotPitchOffset(powerLevel);
    playSoundAt(u"forkWeaponSound", {x, y, z}, pitch, pitch);
}
