#include "game/waves/WaveClassicComb.h"

#include "engine/base/TextId.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/Chick.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/UfoSaucer.h"

#include <vector>

OXA_REGISTER_CLASS_ID(WaveClassicComb, 0x475D8A56, Wave);
OXA_REGISTER_NAMED_RPC(WaveClassicComb, local_createWave);

using namespace formation;

namespace {

// The outline is in world units and keeps its size whatever the zoom.
constexpr struct {
    float archEnd;
    float archHeight;
    float archTangent;
    int teeth;
    float toothBottom;
    float toothTangent;
    // Path parameter per second: one lap in 100 s.
    float creep;
    int enemies;
    int saucerEvery;
    double releaseInterval;
    float entryHeight;
    Fade settle;
} COMB = {
    .archEnd = 300,
    .archHeight = 210,
    .archTangent = 100,
    .teeth = 6,
    .toothBottom = -10,
    .toothTangent = 30,
    .creep = 0.01f,
    .enemies = 48,
    .saucerEvery = 8,
    .releaseInterval = 0.1,
    .entryHeight = 1.15f,
    .settle = {CURVE_SINE_IN_OUT, 0.5f},
};

// The arch over the top from right to left, then the teeth from left to
// right, each as wide as the gap beside it; the outermost sides of the
// first and last tooth are the arch's ends, and closing the path joins the
// last tooth's bottom to the arch's right end.
std::vector<PathPoint> combOutline()
{
    const float span = 2 * COMB.archEnd;
    const float w = span / float(2 * COMB.teeth - 1);
    const float toothTop = COMB.archHeight - w;
    std::vector<PathPoint> points = {{COMB.archEnd, COMB.archHeight, 0, COMB.archTangent},
                                     {-COMB.archEnd, COMB.archHeight, 0, -COMB.archTangent}};
    for (int n = 0; n < COMB.teeth; ++n) {
        const float x = span * float(2 * n) / float(2 * COMB.teeth - 1) - COMB.archEnd;
        if (n > 0)
            points.push_back({x, toothTop, 0, -COMB.toothTangent});
        points.push_back({x, COMB.toothBottom, COMB.toothTangent, -COMB.toothTangent});
        points.push_back({x + w, COMB.toothBottom, COMB.toothTangent, COMB.toothTangent});
        if (n < COMB.teeth - 1)
            points.push_back({x + w, toothTop, 0, COMB.toothTangent});
    }
    return points;
}

}  // namespace

WaveClassicComb::WaveClassicComb()
{
    titleTextId = int32_t(TextId::WAVECLASSICCOMB);
}

void WaveClassicComb::local_createWave()
{
    SharedPath* comb = sharedPath(
        {.style = BezierPath::STYLE_CHORDS_BEZIER_HEADINGS, .speed = COMB.creep, .end = PathEnd::CLOSED},
        combOutline());
    auto* release = spawn<GroupDelay>(inEnemyList(), 0.0, COMB.releaseInterval, COMB.releaseInterval);
    const float entryY = COMB.entryHeight * playRect().top;
    for (int k = 0; k < COMB.enemies; ++k) {
        Enemy* enemy = nullptr;
        int32_t angleMode = Navigator::ANGLE_BANK_HALF;
        if (k % COMB.saucerEvery == 0) {
            enemy = spawn<UfoSaucerChick>(inGroup(release));
            angleMode = Navigator::ANGLE_BANK_QUARTER;
        } else {
            enemy = spawn<Chick>(inGroup(release));
        }
        move(enemy)
            .angleMode(angleMode)
            .jumpTo(0, entryY, 0)
            .follow(comb, float(k) / float(COMB.enemies), {.fade = COMB.settle});
    }
}
