/*
 * Builds sixty-four enemies in three concentric rings and sends them round an endless cycle of
 * shapes. Each row of RINGS gives local_createWave the sizes and speed for an ellipse, a star and
 * a rectangle, which the whole ring shares. An enemy's place on a path is its index over the
 * ring's count, so neighbours keep equal steps. local_preCreateWave has to run first, because it
 * may change the zoom that scales the paths' tangents.
 */
#include "game/waves/WaveSurroundMorph.h"

#include "engine/base/TextId.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/Chick.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/GromletMetal.h"
#include "game/records/GameUtil.h"
#include "game/waves/RingLoops.h"

#include <array>
#include <cmath>

OXA_REGISTER_CLASS_ID(WaveSurroundMorph, 0xF4FF0A9B, Wave);
OXA_REGISTER_NAMED_RPC(WaveSurroundMorph, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveSurroundMorph, local_createWave);

using namespace formation;

namespace {

enum class Rider { CHICK, GROMLET, GROMLET_METAL, BARRIER_A1, BARRIER_A2, BARRIER_A3 };

struct Ring {
    // Of the half extents of the field.
    float size;
    // Of the half height alone; starStretch then widens it sideways. At 1.2 the outer ring's top
    // tip lies beyond the edge, while its dents come in to 1.2 * 0.6 = 0.72.
    float starRadius;
    // The inner points of the star, as a share of the outer ones.
    float starDent;
    float speed;
    int enemies;
    std::array<Rider, 2> riders;
};

// Row order counts: local_createWave treats index 2 as the barrier ring. Of the two riders in a
// row, the second flies when variant is 1.
constexpr std::array<Ring, 3> RINGS = {{
    {0.95f, 1.2f, 0.6f, 0.15f, 32, {Rider::CHICK, Rider::GROMLET_METAL}},
    {0.8f, 0.9f, 0.5f, 0.05f, 24, {Rider::GROMLET, Rider::BARRIER_A2}},
    {0.6f, 0.6f, 0.5f, 0.05f, 8, {Rider::BARRIER_A1, Rider::BARRIER_A3}},
}};

constexpr struct {
    float labelRadius;
    float rectangleTangent;
    float ellipseTangent;
    int starPoints;
    float starStretch;
    float starTangentShare;
    // Keep this above the square root of 2. On the diagonal an enemy enters at 1.5 * 0.707 = 1.06
    // of each half extent, just outside the corner; with 1.4 it would be 0.99, inside the field.
    float entrySpread;
    float entryTurn;
    Fade morph;
    double morphSeconds;
    int32_t metalFrame;
    int32_t stripesFrame;
} MORPH = {
    .labelRadius = 100,
    .rectangleTangent = 200,
    .ellipseTangent = 150,
    .starPoints = 10,
    .starStretch = 1.2f,
    .starTangentShare = 1.0f / 8,
    .entrySpread = 1.5f,
    .entryTurn = 1.0f / 8,
    .morph = {CURVE_LINEAR, 0.25f},
    .morphSeconds = 4.0,
    .metalFrame = -8,
    .stripesFrame = -16,
};

// The five points of a star stretched sideways, each tangent along the
// circle through it.
std::vector<PathPoint> star(const Ring& ring, float hh, float zoom)
{
    std::vector<PathPoint> points;
    for (int n = 0; n < MORPH.starPoints; ++n) {
        // The half step of offset puts a tip at the top: n = 2 gives 72 + 18 = 90 degrees. Even n
        // are tips and odd n dents, so starPoints has to be even for the outline to close.
        const float a = TWO_PI_F * float(n) / float(MORPH.starPoints) + PI_F / float(MORPH.starPoints);
        const float rho = ring.starRadius * hh * (n % 2 == 0 ? 1.0f : ring.starDent);
        const float tangent = rho * zoom * MORPH.starTangentShare;
        points.push_back({MORPH.starStretch * rho * std::cos(a), rho * std::sin(a),
                          MORPH.starStretch * std::cos(a + PI_F / 2) * tangent, std::sin(a + PI_F / 2) * tangent});
    }
    return points;
}

Enemy* spawnRider(Rider rider)
{
    switch (rider) {
    case Rider::CHICK: {
        auto* chick = construct<Chick>();
        move(chick).angleMode(Navigator::ANGLE_BANK_HALF);
        place(*chick, inEnemyList());
        return chick;
    }
    case Rider::GROMLET:
    case Rider::GROMLET_METAL: {
        const bool bMetal = rider == Rider::GROMLET_METAL;
        Gromlet* gromlet = bMetal ? construct<GromletMetal>() : construct<Gromlet>();
        gromlet->rpc_local_setSkinStyle(bMetal ? Gromlet::STYLE_METAL : Gromlet::STYLE_STRIPES,
                                        bMetal ? MORPH.metalFrame : MORPH.stripesFrame);
        gromlet->rpc_local_setLookMode(Gromlet::LOOK_AROUND);
        place(*gromlet, inEnemyList());
        return gromlet;
    }
    case Rider::BARRIER_A1:
        return ringloops::spawnObstacle<BarrierA1>(0, PI_F / 2);
    case Rider::BARRIER_A2:
        return ringloops::spawnObstacle<BarrierA2>(0, PI_F / 2);
    case Rider::BARRIER_A3:
        // Falls out to the return below, which gives the function a result whatever value comes
        // in.
        break;
    }
    return ringloops::spawnObstacle<BarrierA3>(0, PI_F / 2);
}

}  // namespace

WaveSurroundMorph::WaveSurroundMorph()
{
    titleTextId = int32_t(TextId::WAVESURROUNDMORPH);
    bCleanSweepEligible = true;
}

void WaveSurroundMorph::local_preCreateWave()
{
    Wave::local_preCreateWave();
    // Settled before local_createWave, which copies the zoom into z; other variants keep the zoom
    // they have.
    if (variant == 1)
        zoom = ringloops::WIDE_ZOOM;
    rpc_local_showZoneBanner(0.0f, 0.0f, 0.0f, MORPH.labelRadius, true);
}

void WaveSurroundMorph::local_createWave()
{
    const PlayRect field = playRect();
    const float hw = field.halfWidth();
    const float hh = field.halfHeight();
    const float z = zoom;
    const size_t kind = variant == 1 ? 1 : 0;
    for (size_t r = 0; r < RINGS.size(); ++r) {
        const Ring& ring = RINGS[r];
        const float kx = ring.size * hw;
        const float ky = ring.size * hh;
        SharedPath* rectangle =
            sharedPath({.style = BezierPath::STYLE_CHORDS_BEZIER_HEADINGS, .speed = ring.speed, .end = PathEnd::CLOSED},
                       ringloops::rectangle(0, 0, kx, ky, MORPH.rectangleTangent * z));
        SharedPath* ellipse =
            sharedPath({.speed = ring.speed, .end = PathEnd::CLOSED},
                       ringloops::ellipse(0, 0, kx, ky, MORPH.ellipseTangent * z, MORPH.ellipseTangent * z));
        SharedPath* starPath = sharedPath({.speed = ring.speed, .end = PathEnd::CLOSED}, star(ring, hh, z));
        for (int i = 0; i < ring.enemies; ++i) {
            const float share = float(i) / float(ring.enemies);
            // The entry angle and the place on the ellipse carry the same eighth of a turn, so
            // change them together. For i = 2 of 8 the share is 0.25 and theta 0.375 of a turn,
            // 135 degrees.
            const float theta = TWO_PI_F * (share + MORPH.entryTurn);
            Enemy* enemy = spawnRider(ring.riders[kind]);
            // The innermost barriers lie along their way round.
            if (r == 2)
                move(enemy).angleMode(Navigator::ANGLE_FACE_MOTION);
            const StepOptions morph{.fade = MORPH.morph, .lifetime = MORPH.morphSeconds};
            // The jump is step one and repeat(2) goes round from step two, so the entry happens
            // once. Four shapes of four seconds make a round of 16 seconds.
            move(enemy)
                .repeat(2)
                .jumpTo(MORPH.entrySpread * hw * std::cos(theta), MORPH.entrySpread * hh * std::sin(theta), PI_F / 2)
                .follow(ellipse, share + MORPH.entryTurn, morph)
                .follow(starPath, share, morph)
                .follow(rectangle, share, morph)
                .follow(starPath, share, morph);
        }
    }
}
