#include "game/waves/WaveBossCrabB.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/bosses/BossCrabB.h"
#include "game/core/GameController.h"
#include "game/enemies/FormationScript.h"

OXA_REGISTER_CLASS_ID(WaveBossCrabB, 0xB4B0FBE4, Wave);
OXA_REGISTER_NAMED_RPC(WaveBossCrabB, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveBossCrabB, local_createWave);

WaveBossCrabB::WaveBossCrabB()
{
    titleTextId = int32_t(TextId::WAVEBOSSCRABB);
}

void WaveBossCrabB::local_preCreateWave()
{
    bBossWave = true;
    Wave::local_preCreateWave();
}

// A greeting from the pilot, then the crab, which builds its arms and its
// flight itself.
void WaveBossCrabB::local_createWave()
{
    GameController::current()->showSpeech(int32_t(TextId::BUBBLECRABB), u"", 0.0);
    formation::spawn<BossCrabB>(formation::inEnemyList());
}
