/*
 * Registers four weapon classes and gives each its type number and two firing figures; shooting is
 * left to the base class. Each class has one static StandIn with a name and a message, and every
 * object of the class holds a note bound to it.
 */
#include "game/weapons/WeaponStandIns.h"

OXA_REGISTER_CLASS(WeaponLaser, Weapon);
OXA_REGISTER_CLASS(WeaponLightning, Weapon);
OXA_REGISTER_CLASS(WeaponPlasma, Weapon);
OXA_REGISTER_CLASS_ID(WeaponCrazy, 0xD0B53593, Weapon);

StandIn WeaponLaser::standIn(u"WeaponLaser", u"the laser gun fires no beams: its outlets are not built yet.");
StandIn WeaponLightning::standIn(u"WeaponLightning",
                                 u"the lightning gun fires no beams: its outlets are not built yet.");
StandIn WeaponPlasma::standIn(u"WeaponPlasma", u"the plasma gun fires no beams: its outlets are not built yet.");
StandIn WeaponCrazy::standIn(u"WeaponCrazy", u"the crazy gun fires no beams: its outlets are not built yet.");

WeaponLaser::WeaponLaser()
{
    setType(2, 0.35, 0.175f);
}

WeaponLightning::WeaponLightning()
{
    setType(4, 0.17, 0.085f);
}

WeaponPlasma::WeaponPlasma()
{
    setType(5, 0.2, 0.13f);
}

WeaponCrazy::WeaponCrazy()
{
    setType(9, 0.1, 0.055f);
}
