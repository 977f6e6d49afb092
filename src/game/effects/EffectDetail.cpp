/*
 * Reads the Detail option; level 1 and above count as High.
 */
#include "game/effects/EffectDetail.h"

#include "game/app/GameGlobal.h"

bool isHighDetail()
{
    return GLOBAL && GLOBAL->configuration.detail >= 1;
}
