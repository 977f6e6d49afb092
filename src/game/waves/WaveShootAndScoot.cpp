/*
 * Fills one delayed group with alien-piloted saucers, so that the group's interval spaces out
 * their visits. Each saucer gets its own approach, while the area to stop in and the warning and
 * beam that follow are common to them all.
 */
#include "game/waves/WaveShootAndScoot.h"

#include "engine/base/TextId.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/FormationScript.h"
#include "game/waves/SaucerVisit.h"
#include "game/waves/WaveDescendingFencePairs.h"

OXA_REGISTER_CLASS_ID(WaveShootAndScoot, 0x25E2627B, Wave);
OXA_REGISTER_NAMED_RPC(WaveShootAndScoot, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveShootAndScoot, local_createWave);

using namespace formation;

namespace {

struct Stream {
    int32_t saucers;
    // Seconds between two saucers.
    double interval;
};
// From first saucer to last, 11 gaps of 3 seconds make 33, and 15 gaps of 1.5 seconds make 22.5.
constexpr Stream STREAMS[] = {{12, 3.0}, {16, 1.5}};

// Mostly in the half of the field the saucer enters by.
constexpr saucerVisit::StopArea STOPS = {.yFrom = -0.5f, .ySpan = 1.3f, .xFrom = -0.7f, .xSpan = 0.9f};
// A second of warning line, then the beam for a second.
const std::vector<saucerVisit::Attack> ATTACKS = {{UfoSaucerAlien::ATTACK_WARNING, 1.0},
                                                  {UfoSaucerAlien::ATTACK_BEAM, 1.0}};

}  // namespace

WaveShootAndScoot::WaveShootAndScoot()
{
    titleTextId = int32_t(TextId::WAVESHOOTANDSCOOT);
    bCleanSweepEligible = true;
}

void WaveShootAndScoot::local_preCreateWave()
{
    // There is no direct call to the base class here; the announcement is left entirely to the
    // helper.
    WaveDescendingFencePairs::announceZoomedInVariant1(*this);
}

void WaveShootAndScoot::local_createWave()
{
    // Any variant other than 1 plays the first, slower stream.
    const Stream& stream = STREAMS[variant == 1 ? 1 : 0];
    auto* group = spawn<GroupDelay>(inEnemyList(), 0.0, stream.interval, stream.interval);
    for (int32_t i = 0; i < stream.saucers; ++i) {
        const saucerVisit::Approach approach = saucerVisit::drawApproach();
        auto* saucer = spawn<UfoSaucerAlien>(inGroup(group));
        saucerVisit::fly(*saucer, approach, STOPS, ATTACKS);
    }
}
