/*
 * Builds two formations of pylons under a GroupFirstN set to one, so that the five follow the
 * four. A pylon is a carrier wandering along the middle line, with a saucer and a barrier attached
 * above and below and a fence strung between them. The carrier's drift moves the pair, while the
 * fence is a child of the formation and not of the carrier.
 */
#include "game/waves/WaveToDo2.h"

#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupFirstN.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/UfoSaucer.h"
#include "game/waves/FenceBetween.h"

#include <array>

OXA_REGISTER_CLASS_ID(WaveToDo2, 0x885B313B, Wave);
OXA_REGISTER_NAMED_RPC(WaveToDo2, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveToDo2, local_createWave);

using namespace formation;

namespace {

constexpr std::array<int32_t, 2> FORMATIONS = {4, 5};

// The carriers drift along the middle line, to a fresh place each leg.
constexpr WanderSpec DRIFT = {
    .speed = 100, .left = -0.8f, .top = 0.0f, .right = 0.8f, .bottom = 0.0f, .tangentLength = 200};
// Posts come in from beyond the edges, 1.15 half heights from the carrier,
// in the second the blend takes.
constexpr float BEYOND_EDGE = 1.15f;
constexpr Fade SETTLE = {CURVE_QUADRATIC_OUT, 1.0f};
constexpr float SAUCER_HEIGHT = 0.8f;
// The lower limit of a random depth that ends at the middle line. With the saucer at 0.8, a fence
// settles at a length of 0.8 to 1.6 half heights.
constexpr float DEEPEST_BARRIER = -0.8f;

constexpr double FENCE_ON = 1.0;
constexpr double FENCE_OFF = 4.0;
constexpr double FENCE_FIRST = 2.0;
// Five pylons first flash at 2, 2.5, 3, 3.5 and 4 s. Each flash lasts 1 s, so the third comes on
// as the first goes off, and the formation is dark from 5 s until the first returns at 7 s.
constexpr double FENCE_STAGGER = 0.5;
constexpr float POST_RADIUS = 35;

void spawnPylon(EnemyGroup* formationGroup, int32_t j, float hh)
{
    auto* carrier = spawn<EnemyGroup>(inGroup(formationGroup));
    move(carrier).angleMode(Navigator::ANGLE_NONE).repeat(1).wander(DRIFT);
    auto* saucer = spawn<UfoSaucerChick>(inGroup(carrier));
    move(saucer)
        .angleMode(Navigator::ANGLE_BANK_QUARTER)
        .jumpTo(0, BEYOND_EDGE * hh, 0, carrier)
        .point(0, SAUCER_HEIGHT * hh, 0, {.attach = carrier, .fade = SETTLE});
    auto* barrier = spawn<BarrierC1>(inGroup(carrier), static_cast<OxaBase*>(nullptr), 1.0f, 1.0f, 0.0f, 0.0f);
    barrier->rpc_local_setSecondary();
    const float depth = THEROLE->netRandom.getFRange(DEEPEST_BARRIER, 0.0f);
    move(barrier)
        .jumpTo(0, -BEYOND_EDGE * hh, 0, carrier)
        .point(0, depth * hh, 0, {.attach = carrier, .fade = SETTLE});
    const fencing::Rhythm rhythm = {
        .postRadius = POST_RADIUS, .onTime = FENCE_ON, .offTime = FENCE_OFF, .firstDelay = FENCE_FIRST + FENCE_STAGGER * j};
    // Comes last because the fence needs both of its posts to exist.
    formationGroup->rpc_local_addChild(fencing::between(*saucer, *barrier, rhythm));
}

}  // namespace

// The wave's own call of the banner and music step, which is the base's.
WaveToDo2::WaveToDo2() = default;

void WaveToDo2::local_preCreateWave()
{
    Wave::local_preCreateWave();
}

void WaveToDo2::local_createWave()
{
    const float hh = playRect().halfHeight();
    auto* formations = spawn<GroupFirstN>(inEnemyList(), int32_t(1));
    for (int32_t k : FORMATIONS) {
        auto* pylons = spawn<EnemyGroup>(inGroup(formations));
        for (int32_t j = 0; j < k; ++j)
            spawnPylon(pylons, j, hh);
    }
}
