/*
 * Hands the stage set-up to eggCannonStage, then shows a speech line and spawns the final cannon,
 * which needs no further script from the wave.
 */
#include "game/waves/WaveBossEggCannon.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/bosses/BossEggCannonB.h"
#include "game/core/GameController.h"
#include "game/enemies/FormationScript.h"
#include "game/waves/EggCannonStage.h"

OXA_REGISTER_CLASS_ID(WaveBossEggCannon, 0xA4F5B73A, Wave);
OXA_REGISTER_NAMED_RPC(WaveBossEggCannon, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveBossEggCannon, local_createWave);

WaveBossEggCannon::WaveBossEggCannon()
{
    titleTextId = int32_t(TextId::WAVEBOSSEGGCANNON);
}

void WaveBossEggCannon::local_preCreateWave()
{
    // WaveBossMotherDuz4 uses the same helper, so a change to it affects both cannon fights.
    eggCannonStage::prepare(*this);
}

void WaveBossEggCannon::local_createWave()
{
    GameController::current()->showSpeech(int32_t(TextId::BUBBLEEGGCANNONB), u"", 0.0);
    formation::spawn<BossEggCannonB>(formation::inEnemyList());
}
