#include "game/waves/WaveVexlingCrossing.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Vexling.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveVexlingCrossing, 0x5D29AE38, Wave);
OXA_REGISTER_NAMED_RPC(WaveVexlingCrossing, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveVexlingCrossing, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    int trains;
    double secondsBetweenTrains;
    double secondsBetweenVexlings;
    // Each variant adds this many to the longest train.
    int32_t lengthPerVariant;
    // Fractions of the play width either side of the middle.
    float columnReach;
    // Fractions of the play height.
    float lowestHeight;
    float heightRange;
    float leastClimb;
    // Fraction of the play width: just beyond the side edges.
    float sideReach;
    // Path parameter per second: every path takes 8 s.
    float rate;
    float tangent;
    int styles;
    int styleCycle;
    int firstStyle;
} CROSSING = {
    .trains = 12,
    .secondsBetweenTrains = 3.0,
    .secondsBetweenVexlings = 0.5,
    .lengthPerVariant = 3,
    .columnReach = 0.4f,
    .lowestHeight = -0.25f,
    .heightRange = 0.7f,
    .leastClimb = 0.1f,
    .sideReach = 0.55f,
    .rate = 0.125f,
    .tangent = 100,
    .styles = 7,
    .styleCycle = 5,
    .firstStyle = 6,
};

float drawHeight(float h)
{
    return CROSSING.lowestHeight * h + THEROLE->netRandom.getF(CROSSING.heightRange * h);
}

}  // namespace

WaveVexlingCrossing::WaveVexlingCrossing()
{
    bCleanSweepEligible = true;
    preTitleTextId = int32_t(TextId::WAVEVEXLINGCROSSING1);
    titleTextId = int32_t(TextId::WAVEVEXLINGCROSSING2);
}

void WaveVexlingCrossing::local_preCreateWave()
{
    if (variant > 0)
        subtitleTextId = int32_t(TextId::WAVEVEXLINGCROSSING3);
    Wave::local_preCreateWave();
}

// Trains 0, 2, 4 ... run from right to left; in the harder variants the
// others come from the left. The column is mirrored with the direction, so
// both directions draw it from the same range.
void WaveVexlingCrossing::local_createWave()
{
    const float w = playRect().width();
    const float h = playRect().height();
    auto* trains = spawn<GroupDelay>(inEnemyList(), 0.0, CROSSING.secondsBetweenTrains, CROSSING.secondsBetweenTrains);
    for (int i = 0; i < CROSSING.trains; ++i) {
        auto* train = spawn<GroupDelay>(inGroup(trains), 0.0, CROSSING.secondsBetweenVexlings,
                                        CROSSING.secondsBetweenVexlings);
        const int n = 1 + int(THEROLE->netRandom.getI(CROSSING.lengthPerVariant * (variant + 1)));
        const int32_t style = (i % CROSSING.styleCycle + CROSSING.firstStyle) % CROSSING.styles;
        const float x = -CROSSING.columnReach * w + THEROLE->netRandom.getF(2 * CROSSING.columnReach * w);
        const float y1 = drawHeight(h);
        float y2 = drawHeight(h);
        while (std::fabs(y1 - y2) < CROSSING.leastClimb * h)
            y2 = drawHeight(h);
        const float d = variant > 0 && i % 2 == 1 ? 1.0f : -1.0f;
        const float t = CROSSING.tangent * d;
        const float side = CROSSING.sideReach * w * d;
        const std::vector<PathPoint> crossing = {{-side, y1, t, 0}, {d * x, y1, t, 0}, {d * x, y2, t, 0}, {side, y2, t, 0}};
        for (int k = 0; k < n; ++k) {
            auto* vexling = spawn<Vexling>(inGroup(train), style);
            move(vexling)
                .angleMode(Navigator::ANGLE_NONE)
                .bezier({.rate = CROSSING.rate, .pathStyle = BezierPath::STYLE_CHORDS_BEZIER_HEADINGS}, crossing)
                .kill();
        }
    }
}
