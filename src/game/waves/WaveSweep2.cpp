#include "game/waves/WaveSweep2.h"

#include "engine/base/TextId.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/Chick.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/UfoSaucer.h"
#include "game/waves/WaveSweep1.h"

#include <array>

OXA_REGISTER_CLASS_ID(WaveSweep2, 0x920EEA29, Wave);
OXA_REGISTER_NAMED_RPC(WaveSweep2, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveSweep2, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    int loops;
    int perLoop;
    double loopStagger;
    double releaseInterval;
    // Trips round a loop per second, by variant.
    float tripRate[2];
    // Above the top edge, as a fraction of the half height.
    float entryHeight;
    int32_t framesPerColour;
    int32_t colours;
    // One saucer in every so many places of a string.
    int saucerEvery;
} SWOOP = {
    .loops = 6,
    .perLoop = 8,
    .loopStagger = 0.125,
    .releaseInterval = 0.25,
    .tripRate = {0.25f, 0.125f},
    .entryHeight = 1.15f,
    .framesPerColour = 2,
    .colours = 4,
    .saucerEvery = 4,
};

// Loop i enters above the top edge, comes down one side, passes under the
// centre and climbs the other side back to where it entered: the larger
// i, the further its entry and near side lie towards that side, and the
// less far down and out it reaches. The mirror sign d picks the side, the
// zoom stretches the tangents with the field.
SharedPath* loopOf(int i, const PlayRect& field, float d, float z)
{
    const float hw = field.halfWidth();
    const float hh = field.halfHeight();
    const float u = float(i) / float(SWOOP.loops);
    const float entryX = d * hw * (2 * u - 1);
    const float entryY = SWOOP.entryHeight * hh;
    return sharedPath({}, {{entryX, entryY, 0, -z * (200 - 100 * u)},
                           {d * hw * (0.5f + 0.5f * u), 0, 0, -z * (100 + 100 * u)},
                           {0, -hh * (1 - 0.5f * u), -d * z * (200 - 100 * u), 0},
                           {-d * hw * (1 - 0.5f * u), 0, 0, z * (200 - 100 * u)},
                           {entryX, entryY, 0, z * (100 + 100 * u)}});
}

Enemy* swooperOf(int i, int k, bool bChicks, EnemyGroup* release)
{
    if (!bChicks) {
        auto* gromlet = spawn<Gromlet>(inGroup(release));
        gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, SWOOP.framesPerColour * (i % SWOOP.colours));
        gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
        return gromlet;
    }
    if ((k + i) % SWOOP.saucerEvery == 0) {
        auto* saucer = spawn<UfoSaucerChick>(inGroup(release));
        // A saucer leans gently with its loop instead of turning along it.
        move(saucer).angleMode(Navigator::ANGLE_BANK_QUARTER);
        return saucer;
    }
    return spawn<Chick>(inGroup(release));
}

}  // namespace

WaveSweep2::WaveSweep2()
{
    titleTextId = int32_t(TextId::WAVESWEEP2);
}

void WaveSweep2::local_preCreateWave()
{
    Wave::local_preCreateWave();
    announceSweep(*this);
}

void WaveSweep2::local_createWave()
{
    const PlayRect field = playRect();
    const bool bMirrored = variant == 1;
    const float d = bMirrored ? -1.0f : 1.0f;
    std::array<SharedPath*, 6> loops{};
    for (int i = 0; i < SWOOP.loops; ++i)
        loops[size_t(i)] = loopOf(i, field, d, zoom);
    const float rate = SWOOP.tripRate[bMirrored ? 1 : 0];
    for (int i = 0; i < SWOOP.loops; ++i) {
        auto* release = spawn<GroupDelay>(inEnemyList(), SWOOP.loopStagger * i, SWOOP.releaseInterval,
                                          SWOOP.releaseInterval);
        for (int k = 0; k < SWOOP.perLoop; ++k)
            move(swooperOf(i, k, bMirrored, release)).repeat(1).traverse(loops[size_t(i)], 0, 1, CURVE_LINEAR, rate);
    }
}
