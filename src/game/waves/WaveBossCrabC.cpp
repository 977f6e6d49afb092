#include "game/waves/WaveBossCrabC.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/bosses/BossCrabC.h"
#include "game/core/GameController.h"
#include "game/enemies/FormationScript.h"
#include "game/waves/RingLoops.h"

OXA_REGISTER_CLASS_ID(WaveBossCrabC, 0xB4B0FBE5, Wave);
OXA_REGISTER_NAMED_RPC(WaveBossCrabC, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveBossCrabC, local_createWave);

namespace {

// The king's field: its hover loop is laid out in it, while the crab keeps
// its size and so looks smaller.
constexpr float ZOOMED_OUT = ringloops::WIDE_ZOOM;

}  // namespace

WaveBossCrabC::WaveBossCrabC()
{
    titleTextId = int32_t(TextId::WAVEBOSSCRABC);
}

void WaveBossCrabC::local_preCreateWave()
{
    bBossWave = true;
    Wave::local_preCreateWave();
    zoom = ZOOMED_OUT;
}

// A worried pilot, then the crab, which builds its arms and its flight
// itself.
void WaveBossCrabC::local_createWave()
{
    GameController::current()->showSpeech(int32_t(TextId::BUBBLECRABC), u"", 0.0);
    formation::spawn<BossCrabC>(formation::inEnemyList());
}
