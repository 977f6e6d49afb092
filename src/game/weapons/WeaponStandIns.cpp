#include "game/weapons/WeaponStandIns.h"

OXA_REGISTER_CLASS(WeaponLaser, Weapon);
OXA_REGISTER_CLASS(WeaponLightning, Weapon);
OXA_REGISTER_CLASS(WeaponPlasma, Weapon);
OXA_REGISTER_CLASS_ID(WeaponFork, 0x91F7945C, Weapon);
OXA_REGISTER_CLASS_ID(WeaponCrazy, 0xD0B53593, Weapon);

StandIn WeaponLaser::standIn(u"WeaponLaser", u"the laser gun fires no beams: its outlets are not built yet.");
StandIn WeaponLightning::standIn(u"WeaponLightning",
                                 u"the lightning gun fires no beams: its outlets are not built yet.");
StandIn WeaponPlasma::standIn(u"WeaponPlasma", u"the plasma gun fires no beams: its outlets are not built yet.");
StandIn WeaponFork::standIn(u"WeaponFork", u"the fork gun fires no shots: its volleys are not built yet.");
StandIn WeaponCrazy::standIn(u"WeaponCrazy", u"the crazy gun fires no beams: its outlets are not built yet.");

WeaponLaser::WeaponLaser()
{
    typeId = 2;
    fireInterval = 0.35;
    heatPerShot = 0.175f;
}

WeaponLightning::WeaponLightning()
{
    typeId = 4;
    fireInterval = 0.17;
    heatPerShot = 0.085f;
}

WeaponPlasma::WeaponPlasma()
{
    typeId = 5;
    fireInterval = 0.2;
    heatPerShot = 0.13f;
}

WeaponFork::WeaponFork()
{
    typeId = 6;
    fireInterval = 0.3;
    heatPerShot = 0.125f;
}

WeaponCrazy::WeaponCrazy()
{
    typeId = 9;
    fireInterval = 0.1;
    heatPerShot = 0.055f;
}
