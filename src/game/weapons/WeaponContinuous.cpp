/*
 * Runs the beam weapons, whose shots come from outlets kept as children instead of from launched
 * projectiles. Setting a power level deletes the old outlets and builds those of the level's table
 * row. From then on the trigger rule in Weapon drives them: startFiring and stopFiring send the
 * switch to every peer, and each fire in between pulses the outlets on the host. The three types
 * differ in their table, outlet class, interval and heat.
 */
#include "game/weapons/WeaponContinuous.h"

#include "engine/base/Angles.h"
#include "game/weapons/OutletContinuous.h"


OXA_REGISTER_CLASS_ID(WeaponContinuous, 0x38DFC6C1, Weapon);
OXA_REGISTER_CLASS_ID(WeaponLightning, 0x5A7F79CE, WeaponContinuous);
OXA_REGISTER_CLASS_ID(WeaponPlasma, 0x05424628, WeaponContinuous);
OXA_REGISTER_CLASS_ID(WeaponCrazy, 0xD0B53593, WeaponContinuous);
OXA_REGISTER_RPC(WeaponContinuous, local_beamsOn, 0xBE0D5DD5);
OXA_REGISTER_RPC(WeaponContinuous, local_beamsOff, 0x9A8AD3CD);
OXA_REGISTER_NAMED_RPC(WeaponLightning, local_setPowerLevel);
OXA_REGISTER_NAMED_RPC(WeaponPlasma, local_setPowerLevel);
OXA_REGISTER_RPC(WeaponCrazy, local_setPowerLevel, 0x5A1C7247);

namespace {

// Full cone openings of 11.25 and 22.5 degrees; SPLAY turns a side beam by 5.625 degrees.
constexpr float NARROW = PI / 16;
constexpr float WIDE = PI / 8;
constexpr float SPLAY = PI / 32;

// One outlet ahead of the ship; two side beams splayed outwards from level
// 6; from level 20 a centre beam between side beams on the wings.
constexpr BeamRow centre(float width, int32_t damage, float strength)
{
    // The two entries left out are zero, and their zero damage ends the row in rebuild.
    return {{{20, 0, 0, width, damage, strength}}};
}

// Damage is per beam: level 5 has one beam of 390, level 6 two of 245, which is 490 a pulse if
// both strike.
constexpr BeamRow lightningSides(int32_t damage, float strength)
{
    return {{{10, -10, -SPLAY, NARROW, damage, strength}, {10, 10, SPLAY, NARROW, damage, strength}}};
}

// Rows for the levels 0 to 9, 10 to 19, and 20 and above.
constexpr std::array<BeamRow, 12> LIGHTNING{{
    centre(NARROW, 40, 0.5f),
    centre(NARROW, 90, 0.6f),
    centre(NARROW, 150, 0.7f),
    centre(NARROW, 220, 0.8f),
    centre(NARROW, 300, 0.9f),
    centre(NARROW, 390, 1.0f),
    lightningSides(245, 0.6f),
    lightningSides(300, 0.7f),
    lightningSides(360, 0.8f),
    lightningSides(425, 0.9f),
    lightningSides(495, 1.0f),
    {{{20, 0, 0, NARROW, 500, 1.0f}, {-15, -18, -SPLAY, NARROW, 500, 1.0f}, {-15, 18, SPLAY, NARROW, 500, 1.0f}}},
}};

constexpr std::array<BeamRow, 12> PLASMA{{
    centre(WIDE, 200, 0.3f),
    centre(WIDE, 400, 0.4f),
    centre(WIDE, 550, 0.5f),
    centre(WIDE, 700, 0.6f),
    centre(WIDE, 800, 0.7f),
    centre(WIDE, 900, 0.75f),
    centre(WIDE, 1000, 0.8f),
    centre(WIDE, 1100, 0.85f),
    centre(WIDE, 1200, 0.9f),
    centre(WIDE, 1300, 0.95f),
    centre(WIDE, 1400, 1.0f),
    centre(WIDE, 1600, 1.25f),
}};

// Compare damage with the interval in mind: level 0 deals 200 a pulse here as in PLASMA, but at a
// nominal 0.1 s instead of 0.2 s.
constexpr std::array<BeamRow, 12> CRAZY{{
    centre(WIDE, 200, 0.3f),
    centre(WIDE, 240, 0.4f),
    centre(WIDE, 280, 0.5f),
    centre(WIDE, 320, 0.6f),
    centre(WIDE, 360, 0.7f),
    centre(WIDE, 400, 0.75f),
    centre(WIDE, 440, 0.8f),
    centre(WIDE, 480, 0.85f),
    centre(WIDE, 520, 0.9f),
    centre(WIDE, 560, 0.95f),
    centre(WIDE, 600, 1.0f),
    centre(WIDE, 650, 1.1f),
}};

}  // namespace

void WeaponContinuous::addOutlet(OutletContinuous* outlet, const BeamOutlet& place)
{
    PlayerInfo* owner = getPlayerOwner();
    // The outlet is registered and constructed before it becomes a child, so forEachOutlet cannot
    // meet one that has no owner, place or damage yet.
    GameController::registerNew(outlet);
    outlet->rpc_local_construct(owner, place.forward, place.left, 0.0f, place.angle, place.width, place.damage,
                                place.strength);
    outlet->rpc_local_netPostReplicate();
    outlet->rpc_local_netPostInitialState();
    rpc_local_addChild(outlet);
}

// Each shot is one pulse of every outlet; the outlets count their own
// pulses, so no shot call goes out.
void WeaponContinuous::fire()
{
    forEachOutlet([](OutletContinuous& outlet) { outlet.server_onFire(true); });
    recoil(-8, 4);
}

// Reached from pullTrigger only when firing begins, so the switch goes out once per burst and not
// once per pulse.
void WeaponContinuous::startFiring()
{
    rpc_local_beamsOn();
}

void WeaponContinuous::stopFiring()
{
    rpc_local_beamsOff();
}

void WeaponContinuous::local_beamsOn()
{
    forEachOutlet([](OutletContinuous& outlet) { outlet.rpc_local_setActive(true); });
}

void WeaponContinuous::local_beamsOff()
{
    forEachOutlet([](OutletContinuous& outlet) { outlet.rpc_local_setActive(false); });
}

WeaponLightning::WeaponLightning()
{
    // A held trigger costs 0.085 / 0.17 = 0.5 heat a second, against 0.65 for WeaponPlasma and
    // 0.55 for WeaponCrazy.
    setType(4, 0.17, 0.085f);
}

void WeaponLightning::local_setPowerLevel(int32_t level)
{
    // The base call must come first, since rebuild takes its row from powerLevel. A level below 0
    // leaves no outlets, because the old ones are deleted before the row is looked up.
    Weapon::local_setPowerLevel(level);
    rebuild<OutletLightning>(LIGHTNING);
}

WeaponPlasma::WeaponPlasma()
{
    setType(5, 0.2, 0.13f);
}

void WeaponPlasma::local_setPowerLevel(int32_t level)
{
    Weapon::local_setPowerLevel(level);
    rebuild<OutletPlasma>(PLASMA);
}

WeaponCrazy::WeaponCrazy()
{
    setType(9, 0.1, 0.055f);
}

void WeaponCrazy::local_setPowerLevel(int32_t level)
{
    Weapon::local_setPowerLevel(level);
    rebuild<OutletCrazy>(CRAZY);
}
