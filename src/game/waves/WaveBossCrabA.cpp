#include "game/waves/WaveBossCrabA.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/bosses/BossCrabA.h"
#include "game/core/GameController.h"
#include "game/enemies/FormationScript.h"

OXA_REGISTER_CLASS_ID(WaveBossCrabA, 0xB4B0FBE3, Wave);
OXA_REGISTER_NAMED_RPC(WaveBossCrabA, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveBossCrabA, local_createWave);

WaveBossCrabA::WaveBossCrabA()
{
    titleTextId = int32_t(TextId::WAVEBOSSCRABA);
}

void WaveBossCrabA::local_preCreateWave()
{
    bBossWave = true;
    Wave::local_preCreateWave();
}

// A cry from the pilot, then the crab, which builds its arms and its
// flight itself.
void WaveBossCrabA::local_createWave()
{
    GameController::current()->showSpeech(int32_t(TextId::BUBBLECRABA), u"", 0.0);
    formation::spawn<BossCrabA>(formation::inEnemyList());
}
