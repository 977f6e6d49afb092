/*
 * Builds the schools at once and leaves their timing to nested GroupDelay groups: the outer one
 * lets schools out one to three seconds apart, and an inner one for each school spaces its
 * swimmers by half a second. A swimmer weaves from one side to the other and is then removed.
 * Heights and school sizes are drawn from netRandom, so the order of the draws shapes the wave.
 */
#include "game/waves/WaveSwimming.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/Gromlet.h"
#include "game/records/GameUtil.h"
#include "game/enemies/FormationScript.h"

OXA_REGISTER_CLASS_ID(WaveSwimming, 0x5B56D25E, Wave);
OXA_REGISTER_NAMED_RPC(WaveSwimming, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    int schools;
    int fewestPerSchool;
    int32_t extraPerSchool;
    double firstSchoolDelay;
    double fewestSecondsBetweenSchools;
    double mostSecondsBetweenSchools;
    double secondsBetweenSwimmers;
    // Fractions of the field's height, from its middle.
    float lowestHeight;
    float highestHeight;
    // Fraction of the half width: just outside the side edges.
    float sideReach;
    WobbleSpec weave;
    int32_t skinFramesPerSchool;
} SCHOOL = {
    .schools = 16,
    .fewestPerSchool = 2,
    .extraPerSchool = 4,
    .firstSchoolDelay = 0.0,
    .fewestSecondsBetweenSchools = 1.0,
    .mostSecondsBetweenSchools = 3.0,
    .secondsBetweenSwimmers = 0.5,
    .lowestHeight = -0.25f,
    .highestHeight = 0.45f,
    .sideReach = 1.1f,
    .weave = {.rate = 0.1f,
              .pathStyle = BezierPath::STYLE_CHORDS,
              .amplitude = 10,
              .frequency = PI_F,
              .phase = 0,
              .swing = 0.25f},
    .skinFramesPerSchool = 3,
};

// A height anywhere from a quarter of the field below its middle to nearly
// half above it.
float drawHeight()
{
    // The draw starts at zero and is then shifted down. With h = 1000 the span is 450 + 250 = 700,
    // so a draw of 300 gives a height of 50.
    const float h = playRect().height();
    const float span = SCHOOL.highestHeight * h - SCHOOL.lowestHeight * h;
    return THEROLE->netRandom.getF(span) + SCHOOL.lowestHeight * h;
}

}  // namespace

WaveSwimming::WaveSwimming()
{
    titleTextId = int32_t(TextId::WAVESWIMMING);
    bCleanSweepEligible = true;
}

void WaveSwimming::local_createWave()
{
    auto* schools = spawn<GroupDelay>(inEnemyList(), SCHOOL.firstSchoolDelay, SCHOOL.fewestSecondsBetweenSchools,
                                      SCHOOL.mostSecondsBetweenSchools);
    for (int g = 0; g < SCHOOL.schools; ++g) {
        auto* school = spawn<GroupDelay>(inGroup(schools), 0.0, SCHOOL.secondsBetweenSwimmers,
                                         SCHOOL.secondsBetweenSwimmers);
        // Drawn outside the swimmer loop, so that the school shares one path and stays in file.
        const float y0 = drawHeight();
        const float y1 = drawHeight();
        const int n = SCHOOL.fewestPerSchool + int(THEROLE->netRandom.getI(SCHOOL.extraPerSchool));
        // The sign swaps the ends of the path: even schools start on the left, odd ones on the
        // right.
        const float s = g % 2 == 0 ? 1.0f : -1.0f;
        const float reach = SCHOOL.sideReach * playRect().width() / 2 * s;
        for (int i = 0; i < n; ++i) {
            auto* gromlet = spawn<Gromlet>(inGroup(school));
            // Frames can repeat between schools: a fourth swimmer in school 0 gets frame 3, as
            // does the first in school 1.
            gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, SCHOOL.skinFramesPerSchool * g + i);
            gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
            move(gromlet).wobble(SCHOOL.weave, {{-reach, y0, 0, 0}, {reach, y1, 0, 0}}).kill();
        }
    }
}
