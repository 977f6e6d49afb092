/*
 * Lays out a path for each train and hands it to the train spawner, which applies it through a
 * callback. Side, heights, column and length are settled per train; the variant decides the shape
 * of the path, the make-up of the train and how many losses it bears. A sign flips the path for
 * alternate trains, so one set of points serves both directions.
 */
#include "game/waves/WaveDroidHorizontal.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupDelay.h"
#include "game/waves/SupplyTrain.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveDroidHorizontal, 0xBB5FA7AF, Wave);
OXA_REGISTER_NAMED_RPC(WaveDroidHorizontal, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveDroidHorizontal, local_createWave);
OXA_REGISTER_NAMED_RPC(WaveDroidHorizontal, local_clearWave);

using namespace formation;

namespace {

constexpr struct {
    double trainInterval;
    double spacing;
    // Units per second along the path.
    float speed;
    // Half widths from the centre where a train appears and vanishes.
    float endX;
    // Trains have 3 to 9 members: this plus a draw below memberChoices.
    int32_t fewestMembers;
    int32_t memberChoices;
    float tangent;
    float steppedTangent;
} CROSSING = {
    .trainInterval = 4.0,
    .spacing = 0.5,
    .speed = 80,
    .endX = 0.55f,
    .fewestMembers = 3,
    .memberChoices = 7,
    .tangent = 200,
    .steppedTangent = 100,
};

// A height in [-0.25 H, 0.45 H).
float drawHeight(float h)
{
    return -0.25f * h + THEROLE->netRandom.getF(0.7f * h);
}

}  // namespace

WaveDroidHorizontal::WaveDroidHorizontal()
{
    titleTextId = int32_t(TextId::WAVEDROIDHORIZONTAL);
    bCleanSweepEligible = true;
}

void WaveDroidHorizontal::local_preCreateWave()
{
    Wave::local_preCreateWave();
    const auto speech = variant == 0 ? TextId::BUBBLEGALAXY1 : TextId::BUBBLEGALAXY6;
    GameController::current()->showSpeech(int32_t(speech), u"", 0.0);
}

void WaveDroidHorizontal::local_createWave()
{
    auto* pacing = spawn<GroupDelay>(inEnemyList(), 0.0, CROSSING.trainInterval, CROSSING.trainInterval);
    const bool bStepped = variant == 1;
    // The number of losses that bursts a train: 1 in variant 0, 2 in variant 1.
    const int32_t limit = variant + 1;
    for (int32_t i = 0; i < TRAINS; ++i) {
        // Even trains run right to left.
        const float d = i % 2 == 0 ? -1.0f : 1.0f;
        const PlayRect field = playRect();
        const float w = field.width();
        const float h = field.height();
        const float x = -0.4f * w + THEROLE->netRandom.getF(0.8f * w);
        const float y1 = drawHeight(h);
        float y2 = drawHeight(h);
        // Redraws until the two heights differ by a tenth of the field, so a stepped train makes a
        // visible step. At most 0.2 of the 0.7 range is ruled out, so few redraws are needed.
        while (std::fabs(y1 - y2) < 0.1f * h)
            y2 = drawHeight(h);
        const int32_t n = CROSSING.fewestMembers + THEROLE->netRandom.getI(CROSSING.memberChoices);
        const float end = CROSSING.endX * w;
        std::vector<PathPoint> points;
        if (bStepped) {
            const float t = CROSSING.steppedTangent * d;
            // The middle points share a column, and all tangents are level, so the train swings
            // from one height to the other in an S. With d = -1, w = 1000 and x = 100 it passes x
            // = 550, -100, -100, -550.
            points = {{-end * d, y1, t, 0}, {d * x, y1, t, 0}, {d * x, y2, t, 0}, {end * d, y2, t, 0}};
        } else {
            const float t = CROSSING.tangent * d;
            points = {{-end * d, y1, t, 0}, {end * d, y1, t, 0}};
        }
        // The rate is a speed here, so stepped and straight trains move alike; at 80 units per
        // second a spacing of 0.5 s is 40 units.
        const BezierSpec spec = {
            .rate = CROSSING.speed, .bRate = false, .pathStyle = BezierPath::STYLE_CHORDS_BEZIER_HEADINGS};
        // The callback holds spec and points by reference, and both die with this pass of the
        // loop, so it must be used before the call returns.
        supply::spawnTrain(inGroup(pacing), {limit, supply::lineOf(n, bStepped), CROSSING.spacing},
                           [&](Mover& mover) { mover.bezier(spec, points); });
    }
}

void WaveDroidHorizontal::local_clearWave()
{
    Wave::local_clearWave();
    if (variant == 0)
        GameController::current()->showSpeech(int32_t(TextId::BUBBLECANDY), u"", 0.0);
}
