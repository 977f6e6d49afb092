#include "game/waves/WaveDroidSurround.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupFirstN.h"
#include "game/waves/SupplyTrain.h"

#include <array>

OXA_REGISTER_CLASS_ID(WaveDroidSurround, 0xE3248247, Wave);
OXA_REGISTER_NAMED_RPC(WaveDroidSurround, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveDroidSurround, local_createWave);

using namespace formation;

namespace {

constexpr float SAFE_ZONE_RADIUS = 200;
constexpr float RIDE_RATE = 0.05f;

// Per variant: batches, trains in a batch, members of a train, spacing.
constexpr struct Batches {
    int32_t batches;
    int32_t trains;
    int32_t members;
    double spacing;
} BATCHES[2] = {{1, 3, 20, 0.35}, {2, 4, 10, 0.25}};

// Each path runs one lap counter-clockwise round the ellipse, from the
// middle of its entry side back to it, between an entry and an exit beyond
// opposite edges; each is the one before turned by a quarter.
std::array<std::vector<PathPoint>, WaveDroidSurround::PATHS> lapPaths()
{
    const PlayRect field = playRect();
    const float w = field.width();
    const float h = field.height();
    const float a = 0.4f * w;
    const float b = 0.4f * h;
    const float e = 0.5f * 1.1f * 1.1f * w;
    const float f = 0.5f * 1.15f * 1.1f * h;
    return {{
        {{-e, -b, 1, 0}, {0, -b, 200, 0}, {a, 0, 0, 200}, {0, b, -200, 0}, {-a, 0, 0, -200}, {0, -b, 200, 0},
         {e, -b, 200, 0}},
        {{a, -f, 0, 1}, {a, 0, 0, 200}, {0, b, -200, 0}, {-a, 0, 0, -200}, {0, -b, 200, 0}, {a, 0, 0, 200},
         {a, f, 0, 200}},
        {{e, b, -1, 0}, {0, b, -200, 0}, {-a, 0, 0, -200}, {0, -b, 200, 0}, {a, 0, 0, 200}, {0, b, -200, 0},
         {-e, b, -200, 0}},
        {{-a, f, 0, -1}, {-a, 0, 0, -200}, {0, -b, 200, 0}, {a, 0, 0, 200}, {0, b, -200, 0}, {-a, 0, 0, -200},
         {-a, -f, 0, -200}},
    }};
}

}  // namespace

WaveDroidSurround::WaveDroidSurround()
{
    titleTextId = int32_t(TextId::WAVEDROIDSURROUND);
    bCleanSweepEligible = true;
}

void WaveDroidSurround::local_preCreateWave()
{
    Wave::local_preCreateWave();
    rpc_local_showZoneBanner(0.0f, 0.0f, 0.0f, SAFE_ZONE_RADIUS, true);
    const auto speech = variant == 0 ? TextId::BUBBLEGALAXY2 : TextId::BUBBLEGALAXY7;
    GameController::current()->showSpeech(int32_t(speech), u"", 0.0);
}

void WaveDroidSurround::local_createWave()
{
    const auto laps = lapPaths();
    std::array<SharedPath*, PATHS> paths{};
    for (int32_t k = 0; k < PATHS; ++k)
        paths[size_t(k)] = sharedPath({.style = BezierPath::STYLE_BEZIER}, laps[size_t(k)]);
    auto* pacing = spawn<GroupFirstN>(inEnemyList(), 1);
    const Batches& shape = BATCHES[variant == 0 ? 0 : 1];
    const supply::Train train = {2, supply::lineOf(shape.members, true), shape.spacing};
    for (int32_t batch = 0; batch < shape.batches; ++batch) {
        // A batch's trains run together, so they share a group of their own.
        const Place trainPlace = variant == 0 ? inGroup(pacing) : inGroup(spawn<EnemyGroup>(inGroup(pacing)));
        for (int32_t t = 0; t < shape.trains; ++t) {
            SharedPath* path = paths[size_t(t)];
            supply::spawnTrain(trainPlace, train,
                               [&](Mover& mover) { mover.traverse(path, 0.0f, 1.0f, CURVE_LINEAR, RIDE_RATE); });
        }
    }
}
