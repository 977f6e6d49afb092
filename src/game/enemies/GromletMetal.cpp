#include "game/enemies/GromletMetal.h"

OXA_REGISTER_CLASS_ID(GromletMetal, 0xD6506F88, Gromlet);
OXA_REGISTER_RPC(GromletMetal, local_attack, 0x161FE943);
OXA_REGISTER_CLASS_ID(GromletMetalMinion, 0x1DF37709, Gromlet);

GromletMetal::GromletMetal()
{
    animSpeed = 2.0f;
    attackIntervalMin = 5.0;
    attackIntervalMax = 50.0;
    healthBase = 150;
    healthPerSystem = 150;
    pointsBase = 1500;
    pointsPerSystem = 150;
}

void GromletMetalMinion::netPostReplicate()
{
    Gromlet::netPostReplicate();
    points = 1;
}
