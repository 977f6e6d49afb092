/*
 * Lays out five arcs round a point one field height above the middle and sends a file of gromlets
 * looping along each. For each ring, local_createWave() works out a radius and an angular span,
 * has arcPath() turn them into a shared path, and fits in as many gromlets as the spacing allows.
 * A single GroupDelay releases them, ring after ring from the innermost. Variant 1 sets its zoom
 * beforehand in local_preCreateWave() and gives each gromlet a BubbleShield.
 */
#include "game/waves/WaveGromletRings.h"

#include "engine/base/TextId.h"
#include "engine/object/ObjectRegistry.h"
#include "game/records/GameUtil.h"
#include "game/core/GroupDelay.h"
#include "game/effects/InterpolatedValue.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/FormationScript.h"
#include "game/waves/RingLoops.h"

#include <cmath>

OXA_REGISTER_CLASS_ID(WaveGromletRings, 0x13AFEC10, Wave);
OXA_REGISTER_NAMED_RPC(WaveGromletRings, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveGromletRings, local_createWave);

using namespace formation;

namespace {

constexpr struct {
    float zoomedOut;
    double releaseInterval;
    int rings;
    float innerRadius;
    float radiusStep;
    float narrowest;
    float widest;
    float arcShare;
    float pathSpeed;
    float tangentShare;
    float spacing;
    int32_t skinFrameStep;
    float startHeight;
    Fade blend;
    float bubbleRadius;
    // Equal to bubbleShown plus bubblePopped, one whole cycle, so the shields start at random
    // points of it and do not pop in step.
    float firstPopWithin;
    double bubbleShown;
    double bubblePopped;
} RINGS = {
    .zoomedOut = ringloops::WIDE_ZOOM,
    .releaseInterval = 0.05,
    .rings = 5,
    .innerRadius = 1.25f,
    .radiusStep = 70,
    .narrowest = PI_F / 2,
    .widest = 5 * PI_F / 8,
    .arcShare = 0.55f,
    .pathSpeed = 0.1f,
    .tangentShare = 1 / 2.5f,
    .spacing = 100,
    .skinFrameStep = 8,
    .startHeight = 0.75f,
    .blend = {CURVE_QUADRATIC_OUT, 0.25f},
    .bubbleRadius = 40,
    .firstPopWithin = 4.0f,
    .bubbleShown = 2.0,
    .bubblePopped = 2.0,
};

// Four points on the ring's arc, in its direction of travel: even rings
// run left to right along the bottom of the arc, odd rings back.
SharedPath* arcPath(int i, float radius, float from, float to, float centreY)
{
    // The sign sets both the order of the points and the side the tangents turn to; changing one
    // without the other would make the curve run against its own tangents.
    const float s = i % 2 == 0 ? 1.0f : -1.0f;
    const float tangent = radius * (to - from) / 3 * RINGS.tangentShare;
    std::vector<PathPoint> points;
    for (int j = 0; j < 4; ++j) {
        const float share = float(j) / 3;
        const float theta = s > 0 ? from + share * (to - from) : to - share * (to - from);
        points.push_back({radius * std::cos(theta), centreY + radius * std::sin(theta),
                          tangent * std::cos(theta + s * PI_F / 2), tangent * std::sin(theta + s * PI_F / 2)});
    }
    return sharedPath({.speed = RINGS.pathSpeed, .end = PathEnd::LOOPING}, points);
}

}  // namespace

WaveGromletRings::WaveGromletRings()
{
    titleTextId = int32_t(TextId::WAVEGROMLETRINGS);
}

void WaveGromletRings::local_preCreateWave()
{
    Wave::local_preCreateWave();
    if (variant == 1)
        zoom = RINGS.zoomedOut;
}

void WaveGromletRings::local_createWave()
{
    auto* release = spawn<GroupDelay>(inEnemyList(), 0.0, RINGS.releaseInterval, RINGS.releaseInterval);
    for (int i = 0; i < RINGS.rings; ++i) {
        const PlayRect field = playRect();
        const float h = field.height();
        const float s = i % 2 == 0 ? 1.0f : -1.0f;
        const float radius = 0.5f * h * RINGS.innerRadius + RINGS.radiusStep * float(i);
        const float halfWidth = InterpolatedValue::interpolate(CURVE_THERE_AND_BACK_SINE, RINGS.narrowest,
                                                               RINGS.widest, float(i) / float(RINGS.rings));
        // The arc reaches equally far to both sides of straight down, between 0.55 x 90 = 49.5 and
        // 0.55 x 112.5 = about 62 degrees.
        const float from = 3 * PI_F / 2 - RINGS.arcShare * halfWidth;
        const float to = 3 * PI_F / 2 + RINGS.arcShare * halfWidth;
        SharedPath* arc = arcPath(i, radius, from, to, h);
        // Arc length over spacing, rounded down, so neighbours are at least 100 apart. A radius of
        // 600 and a span of 99 degrees give an arc of about 1037, hence 10 gromlets some 104
        // apart.
        const int count = int(radius * (to - from) / RINGS.spacing);
        for (int m = 0; m < count; ++m) {
            auto* gromlet = spawn<Gromlet>(inGroup(release));
            gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, RINGS.skinFrameStep * i);
            gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
            // Even rings enter at the left edge and odd ones at the right, the side where their
            // path starts, at a height above the top edge. The share m / count stays below 1,
            // which on a looping path would fall together with 0.
            move(gromlet)
                .angleMode(Navigator::ANGLE_BANK_HALF)
                .jumpTo(-0.5f * field.width() * s, RINGS.startHeight * h, PI_F / 2)
                .follow(arc, float(m) / float(count), {.fade = RINGS.blend});
            if (variant != 1)
                continue;
            const double firstPop = THEROLE->netRandom.getF(RINGS.firstPopWithin);
            // The shield goes into the enemy list and not into the release group, where it would
            // take up a release slot of its own.
            auto* bubble = spawn<BubbleShield>(inEnemyList(), static_cast<OxaBase*>(gromlet),
                                               static_cast<OxaBase*>(nullptr), RINGS.bubbleRadius, firstPop,
                                               RINGS.bubbleShown, RINGS.bubblePopped);
            move(bubble).jumpTo(0, 0, 0, gromlet);
        }
    }
}
