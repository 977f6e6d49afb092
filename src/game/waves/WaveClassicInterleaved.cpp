#include "game/waves/WaveClassicInterleaved.h"

#include "engine/base/TextId.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/GromletMetal.h"
#include "game/records/GameUtil.h"

OXA_REGISTER_CLASS_ID(WaveClassicInterleaved, 0xF2A12288, Wave);
OXA_REGISTER_NAMED_RPC(WaveClassicInterleaved, local_createWave);

using namespace formation;

namespace {

// The tracks are in world units and keep their size whatever the zoom.
constexpr struct {
    int tracks;
    float topTrackY;
    float trackStep;
    float halfLength;
    float halfWidth;
    float bendTangent;
    int perHalf;
    // A place on the track every so much of a lap.
    float placeStep;
    float entryHeight;
    // Half a lap per run, the runs resting between.
    float runRate;
    double runSeconds;
    double restSeconds;
    Fade arrival;
    // The jump point and the arrival go, then the runs and rests repeat.
    int32_t repeatFrom;
    int32_t firstMetalFrame;
    float barrierHealth;
    float barrierScale;
} RACETRACK = {
    .tracks = 2,
    .topTrackY = 140,
    .trackStep = 120,
    .halfLength = 250,
    .halfWidth = 25,
    .bendTangent = 125,
    .perHalf = 8,
    .placeStep = 0.05f,
    .entryHeight = 1.15f,
    .runRate = 0.25f,
    .runSeconds = 4.0,
    .restSeconds = 1.0,
    .arrival = {CURVE_QUADRATIC_OUT, 0.25f},
    .repeatFrom = 3,
    .firstMetalFrame = 24,
    .barrierHealth = 1.0f,
    .barrierScale = 0.8f,
};

// Counter-clockwise: leftwards along the top, round the left bend,
// rightwards along the bottom and round the right bend.
SharedPath* trackAt(float y)
{
    const float x = RACETRACK.halfLength;
    const float d = RACETRACK.halfWidth;
    const float t = RACETRACK.bendTangent;
    return sharedPath({.end = PathEnd::CLOSED}, {{x, y + d, -t, 0}, {-x, y + d, -t, 0}, {-x, y - d, t, 0}, {x, y - d, t, 0}});
}

// The first half of a track is metal; the other half is striped, or a
// barrier lying along the track that keeps no wave running.
Enemy* memberOf(int k, int m, bool bBarriers)
{
    if (k == 1 && bBarriers) {
        auto* barrier = construct<BarrierB2>(static_cast<OxaBase*>(nullptr), RACETRACK.barrierHealth,
                                             RACETRACK.barrierScale, 0.0f, -PI_F / 2);
        barrier->rpc_local_setSecondary();
        place(*barrier, inEnemyList());
        return barrier;
    }
    Gromlet* gromlet = nullptr;
    if (k == 0) {
        gromlet = spawn<GromletMetal>(inEnemyList());
        gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_METAL, RACETRACK.firstMetalFrame - m);
    } else {
        gromlet = spawn<Gromlet>(inEnemyList());
        gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, -m);
    }
    gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
    move(gromlet).angleMode(Navigator::ANGLE_BANK_HALF);
    return gromlet;
}

}  // namespace

WaveClassicInterleaved::WaveClassicInterleaved()
{
    titleTextId = int32_t(TextId::WAVECLASSICINTERLEAVED);
    bCleanSweepEligible = true;
}

void WaveClassicInterleaved::local_createWave()
{
    const PlayRect field = playRect();
    const StepOptions run = {.lifetime = RACETRACK.runSeconds};
    StepOptions arrive = run;
    arrive.fade = RACETRACK.arrival;
    for (int r = 0; r < RACETRACK.tracks; ++r) {
        SharedPath* track = trackAt(RACETRACK.topTrackY - RACETRACK.trackStep * float(r));
        for (int k = 0; k < 2; ++k) {
            const float s = k == 0 ? 1.0f : -1.0f;
            for (int m = 0; m < RACETRACK.perHalf; ++m) {
                Enemy* enemy = memberOf(k, m, variant == 1);
                const float x = s * field.halfWidth() * (2.0f * float(m) / 7.0f - 1);
                const float p = 0.5f * float(k) + RACETRACK.placeStep * float(m);
                move(enemy)
                    .repeat(RACETRACK.repeatFrom)
                    .jumpTo(x, RACETRACK.entryHeight * field.halfHeight(), PI_F / 2)
                    .traverse(track, p + 0.5f, p + 1, CURVE_SINE_IN_OUT, RACETRACK.runRate, arrive)
                    .wait(RACETRACK.restSeconds)
                    .traverse(track, p, p + 0.5f, CURVE_SINE_IN_OUT, RACETRACK.runRate, run)
                    .wait(RACETRACK.restSeconds)
                    .traverse(track, p + 0.5f, p + 1, CURVE_SINE_IN_OUT, RACETRACK.runRate, run);
            }
        }
    }
}
