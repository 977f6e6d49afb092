#pragma once

#include "game/app/StandIn.h"
#include "game/weapons/Weapon.h"

// The weapon types whose shots come later: each carries its type, interval
// and heat, so that the ship heats as it fires, and fires nothing.
class WeaponLaser : public Weapon {
public:
    OXA_DECLARE_CLASS()
    WeaponLaser();

    static StandIn standIn;
    StandIn::Note note{standIn};
};

class WeaponLightning : public Weapon {
public:
    OXA_DECLARE_CLASS()
    WeaponLightning();

    static StandIn standIn;
    StandIn::Note note{standIn};
};

class WeaponPlasma : public Weapon {
public:
    OXA_DECLARE_CLASS()
    WeaponPlasma();

    static StandIn standIn;
    StandIn::Note note{standIn};
};

class WeaponCrazy : public Weapon {
public:
    OXA_DECLARE_CLASS()
    WeaponCrazy();

    static StandIn standIn;
    StandIn::Note note{standIn};
};
