/*
 * Marks the wave as a boss wave, then shows a speech line and spawns the chef, whose own class
 * carries the fight from there.
 */
#include "game/waves/WaveBossChef.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/bosses/BossChefA.h"
#include "game/core/GameController.h"
#include "game/enemies/FormationScript.h"

OXA_REGISTER_CLASS_ID(WaveBossChef, 0x5ACEE560, Wave);
OXA_REGISTER_NAMED_RPC(WaveBossChef, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveBossChef, local_createWave);

WaveBossChef::WaveBossChef()
{
    titleTextId = int32_t(TextId::WAVEBOSSCHEF);
}

void WaveBossChef::local_preCreateWave()
{
    // Set before the base call, so the base set-up already finds the flag in place.
    bBossWave = true;
    Wave::local_preCreateWave();
}

// The pilot is hungry; the chef places itself and swoops in a second later.
void WaveBossChef::local_createWave()
{
    GameController::current()->showSpeech(int32_t(TextId::BUBBLECHEF), u"", 0.0);
    formation::spawn<BossChefA>(formation::inEnemyList());
}
