/*
 * Builds a chain of attached movers: three centres drop in round the middle, each with a barrier
 * and an orbiting anchor attached, and the astronauts and gromlets are attached to those anchors
 * in turn. Moving a centre therefore moves what hangs on it. local_createWave fills the array of
 * anchors before it makes the gromlets, whose steps refer to them.
 */
#include "game/waves/WaveThreeRingCircus.h"

#include "engine/base/TextId.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/records/GameUtil.h"
#include "game/waves/RingLoops.h"

#include <array>
#include <cmath>

OXA_REGISTER_CLASS_ID(WaveThreeRingCircus, 0xF0CD7624, Wave);
OXA_REGISTER_NAMED_RPC(WaveThreeRingCircus, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveThreeRingCircus, local_createWave);

using namespace formation;

namespace {

constexpr int RINGS = 3;

constexpr struct {
    float labelRadius;
    float orbitRadius;
    float orbitSpeed;
    float swirlRadius;
    float swirlSpeed;
    // A rider orbits at 200 round a centre 100 from the middle, so it passes between 100 and 300
    // from the middle.
    float ringDistance;
    float dropHeight;
    Fade drop;
    float barrierBend;
    double releaseInterval;
    int gromlets;
    int gromletsPerSwirl;
    float entryHeight;
    Fade hop;
    // Tied to the release: 16 gromlets 0.25 s apart take 4 s, so the first hops on just as the
    // seventeenth is let out, and 48 gromlets make one such group for each ring. Change these
    // values together.
    double hopSeconds;
} CIRCUS = {
    .labelRadius = 250,
    .orbitRadius = 200,
    .orbitSpeed = 0.05f,
    .swirlRadius = 100,
    .swirlSpeed = 0.5f,
    .ringDistance = 100,
    .dropHeight = 2,
    .drop = {CURVE_QUADRATIC_OUT, 0.5f},
    .barrierBend = 0.33f * PI_F,
    .releaseInterval = 0.25,
    .gromlets = 48,
    .gromletsPerSwirl = 16,
    .entryHeight = 1.15f,
    .hop = {CURVE_LINEAR, 0.5f},
    .hopSeconds = 4.0,
};

}  // namespace

WaveThreeRingCircus::WaveThreeRingCircus()
{
    titleTextId = int32_t(TextId::WAVETHREERINGCIRCUS);
    bCleanSweepEligible = true;
}

void WaveThreeRingCircus::local_preCreateWave()
{
    ringloops::openWideView(*this);
    // Reads the zoom, so the wide view has to be opened first.
    rpc_local_showZoneBanner(0.0f, 0.0f, 0.0f, CIRCUS.labelRadius * zoom, false);
}

void WaveThreeRingCircus::local_createWave()
{
    const float hh = playRect().halfHeight();
    SharedPath* orbit =
        sharedPath({.speed = CIRCUS.orbitSpeed, .end = PathEnd::CLOSED}, ringloops::circle(CIRCUS.orbitRadius));
    SharedPath* swirl =
        sharedPath({.speed = CIRCUS.swirlSpeed, .end = PathEnd::CLOSED}, ringloops::circle(CIRCUS.swirlRadius));
    std::array<EnemyAnchor*, RINGS> riders{};
    for (int i = 0; i < RINGS; ++i) {
        // Gives -90, 30 and 150 degrees: one ring below the middle and two above it, at about (0,
        // -100), (87, 50) and (-87, 50).
        const float b = TWO_PI_F * float(i) / float(RINGS) - PI_F / 2;
        const float x = CIRCUS.ringDistance * std::cos(b);
        auto* centre = spawn<EnemyAnchor>(inEnemyList());
        move(centre)
            .jumpTo(x, CIRCUS.dropHeight * hh, 0)
            .point(x, CIRCUS.ringDistance * std::sin(b), 0, {.fade = CIRCUS.drop});
        // Turning the barrier by b gives it the same angle to the middle in each ring.
        move(ringloops::spawnObstacle<BarrierA3>(CIRCUS.barrierBend, 0)).jumpTo(0, 0, b, centre);
        auto* rider = spawn<EnemyAnchor>(inEnemyList());
        move(rider).follow(orbit, float(i) / float(RINGS), {.attach = centre});
        auto* astronaut = construct<Astronaut>();
        move(astronaut).jumpTo(0, 0, 0, rider);
        place(*astronaut, inEnemyList());
        riders[size_t(i)] = rider;
    }
    auto* release = spawn<GroupDelay>(inEnemyList(), 0.0, CIRCUS.releaseInterval, CIRCUS.releaseInterval);
    for (int k = 0; k < CIRCUS.gromlets; ++k) {
        auto* gromlet = spawn<Gromlet>(inGroup(release));
        gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
        gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, k);
        // Kept in a variable because the loop below appends a step for each rider. repeat(2) goes
        // round from the first of those steps, so the jump happens once.
        Mover hops = move(gromlet);
        hops.repeat(2).jumpTo(0, CIRCUS.entryHeight * hh, 0);
        // Sixteen in a row spread round one swirl; those sixteen apart share
        // a place, one hop apart.
        for (EnemyAnchor* rider : riders) {
            hops.follow(swirl, -float(k) / float(CIRCUS.gromletsPerSwirl),
                        {.attach = rider, .fade = CIRCUS.hop, .lifetime = CIRCUS.hopSeconds});
        }
    }
}
