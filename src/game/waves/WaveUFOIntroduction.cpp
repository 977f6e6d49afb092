/*
 * Shows a speech bubble, then spawns the whole wave in one call: a single delay group receives all
 * the saucers, and its delays spread out their arrival. Each saucer takes its own approach from
 * saucerVisit but shares the stop area and the attack list with the others.
 */
#include "game/waves/WaveUFOIntroduction.h"

#include "engine/base/TextId.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/FormationScript.h"
#include "game/waves/SaucerVisit.h"

OXA_REGISTER_CLASS_ID(WaveUFOIntroduction, 0x4C84047F, Wave);
OXA_REGISTER_NAMED_RPC(WaveUFOIntroduction, local_createWave);

using namespace formation;

namespace {

constexpr double FIRST_DELAY = 0.0;
constexpr double SHORTEST_DELAY = 2.0;
constexpr double LONGEST_DELAY = 3.0;
// Mostly in the half of the field across from the edge it enters by.
constexpr saucerVisit::StopArea STOPS = {.yFrom = -0.25f, .ySpan = 1.05f, .xFrom = -0.25f, .xSpan = 1.0f};
// One shot, then a second's pause.
const std::vector<saucerVisit::Attack> ATTACKS = {{0, 1.0}};

}  // namespace

WaveUFOIntroduction::WaveUFOIntroduction()
{
    titleTextId = int32_t(TextId::WAVEUFOINTRODUCTION);
    bCleanSweepEligible = true;
}

void WaveUFOIntroduction::local_createWave()
{
    GameController::current()->showSpeech(int32_t(TextId::BUBBLEGROMLETPROGRESS), u"", 0.0);
    auto* group = spawn<GroupDelay>(inEnemyList(), FIRST_DELAY, SHORTEST_DELAY, LONGEST_DELAY);
    for (int32_t i = 0; i < SAUCERS; ++i) {
        // Drawn anew for each saucer, so one can come from the left and the next from the right.
        const saucerVisit::Approach approach = saucerVisit::drawApproach();
        auto* saucer = spawn<UfoSaucerChickPassive>(inGroup(group));
        saucerVisit::fly(*saucer, approach, STOPS, ATTACKS);
    }
}
