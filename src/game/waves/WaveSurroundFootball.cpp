/*
 * Surrounds the middle of the field with two concentric ovals, 32 gromlets on the outer and 16
 * barriers on the inner, and has the gromlets pass footballs across it. Gromlets and barriers
 * enter alike: entry puts them outside the field at the angle of their place, and a follow step
 * then fades them onto their path. The balls come after the gromlets because they take them as
 * teammates, in the order passingOrder gives.
 */
#include "game/waves/WaveSurroundFootball.h"

#include "engine/base/TextId.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Football.h"
#include "game/enemies/Gromlet.h"
#include "game/records/GameUtil.h"
#include "game/waves/RingLoops.h"

#include <array>
#include <cmath>

OXA_REGISTER_CLASS_ID(WaveSurroundFootball, 0xD1EA3F68, Wave);
OXA_REGISTER_NAMED_RPC(WaveSurroundFootball, local_preCreateWave);
OXA_REGISTER_NAMED_RPC(WaveSurroundFootball, local_createWave);

using namespace formation;

namespace {

constexpr int GROMLETS = 32;
constexpr int BARRIERS = 16;

constexpr struct {
    float labelRadius;
    float speed;
    float outerSize;
    float outerTangent;
    float innerSize;
    float innerSideTangent;
    float innerTopTangent;
    float entrySpread;
    Fade flyIn;
    int32_t wheelFrames;
    int32_t quarterFrameStep;
    int32_t quarterFrameBase;
    float holdTime;
    float restTime;
    float flightTime;
    float ballBelow;
    int secondBallStart;
    float fenceBend;
} FOOTBALL = {
    .labelRadius = 100,
    .speed = 0.05f,
    .outerSize = 0.9f,
    .outerTangent = 150,
    .innerSize = 0.7f,
    .innerSideTangent = 100,
    .innerTopTangent = 150,
    .entrySpread = 1.5f,
    .flyIn = {CURVE_LINEAR, 0.25f},
    .wheelFrames = 48,
    .quarterFrameStep = 6,
    .quarterFrameBase = 3,
    .holdTime = 2.0f,
    .restTime = 0.1f,
    .flightTime = 3.0f,
    .ballBelow = -30,
    .secondBallStart = 8,
    .fenceBend = -PI_F / 8,
};

// Each pass crosses the field: to the gromlet opposite, or one step past
// the place opposite.
std::vector<int> passingOrder(int first)
{
    std::vector<int> order{first};
    while (order.size() < size_t(GROMLETS)) {
        // Half the ring further on is the place opposite. Past the end, 31 is taken off instead of
        // 32, which lands one step beyond it: from 0 the order begins 0, 16, 1, 17, 2.
        int next = order.back() + GROMLETS / 2;
        if (next >= GROMLETS)
            next -= GROMLETS - 1;
        order.push_back(next);
    }
    return order;
}

// The array must be completely filled beforehand, since its pointers are handed to the ball. The
// order in which teammates are added is the passing order.
void spawnBall(const std::array<Gromlet*, GROMLETS>& gromlets, int first)
{
    auto* ball = construct<Football>(FOOTBALL.holdTime, FOOTBALL.restTime, FOOTBALL.flightTime, 0.0f,
                                     FOOTBALL.ballBelow, Unsent(0));
    place(*ball, inEnemyList());
    for (int k : passingOrder(first))
        ball->rpc_local_addTeammate(gromlets[size_t(k)]);
}

void entry(Enemy* enemy, const PlayRect& field, float u)
{
    // An ellipse of 1.5 half sizes clears the field even on the diagonal, where 1.5 * 0.707 gives
    // 1.06. A spread below about 1.42 would let some enemies appear inside the corners.
    move(enemy).jumpTo(FOOTBALL.entrySpread * field.halfWidth() * std::cos(TWO_PI_F * u),
                       FOOTBALL.entrySpread * field.halfHeight() * std::sin(TWO_PI_F * u), PI_F / 2);
}

// Odd places always get a BarrierA2; bTough changes only the even ones, from BarrierA1 to
// BarrierA3.
Enemy* spawnFenceBarrier(int j, bool bTough)
{
    if (j % 2 == 1)
        return ringloops::spawnObstacle<BarrierA2>(FOOTBALL.fenceBend, PI_F / 2);
    if (bTough)
        return ringloops::spawnObstacle<BarrierA3>(FOOTBALL.fenceBend, PI_F / 2);
    return ringloops::spawnObstacle<BarrierA1>(FOOTBALL.fenceBend, PI_F / 2);
}

}  // namespace

WaveSurroundFootball::WaveSurroundFootball()
{
    titleTextId = int32_t(TextId::WAVESURROUNDFOOTBALL);
    bCleanSweepEligible = true;
}

void WaveSurroundFootball::local_preCreateWave()
{
    Wave::local_preCreateWave();
    rpc_local_showZoneBanner(0.0f, 0.0f, 0.0f, FOOTBALL.labelRadius, true);
}

void WaveSurroundFootball::local_createWave()
{
    const PlayRect field = playRect();
    const float hw = field.halfWidth();
    const float hh = field.halfHeight();
    SharedPath* outer = sharedPath({.speed = FOOTBALL.speed, .end = PathEnd::CLOSED},
                                   ringloops::ellipse(0, 0, FOOTBALL.outerSize * hw, FOOTBALL.outerSize * hh,
                                                      FOOTBALL.outerTangent, FOOTBALL.outerTangent));
    SharedPath* inner = sharedPath({.speed = FOOTBALL.speed, .end = PathEnd::CLOSED},
                                   ringloops::ellipse(0, 0, FOOTBALL.innerSize * hw, FOOTBALL.innerSize * hh,
                                                      FOOTBALL.innerSideTangent, FOOTBALL.innerTopTangent));
    std::array<Gromlet*, GROMLETS> gromlets{};
    for (int i = 0; i < GROMLETS; ++i) {
        // The place on the ring, from 0 up to but not including 1. It sets both the entry angle
        // and the point of the path to join, so each gromlet flies in from its own side.
        const float u = float(i) / float(GROMLETS);
        auto* gromlet = spawn<Gromlet>(inEnemyList());
        gromlet->rpc_local_setLookMode(Gromlet::LOOK_AT_PLAYER);
        // A colour wheel round the ring, or one colour a quarter.
        const int32_t frame = variant == 1 ? FOOTBALL.quarterFrameStep * (i / 8) + FOOTBALL.quarterFrameBase
                                           : int32_t(std::floor(float(FOOTBALL.wheelFrames) * u));
        // In variant 1 the quarters, eight gromlets each, get frames 3, 9, 15 and 21. Otherwise
        // the frame is 1.5 * i rounded down: 0, 1, 3, 4 and so on up to 46.
        gromlet->rpc_local_setSkinStyle(Gromlet::STYLE_STRIPES, frame);
        move(gromlet).angleMode(Navigator::ANGLE_BANK_HALF);
        entry(gromlet, field, u);
        // At a rate of 0.25 the fade onto the path takes four seconds.
        move(gromlet).follow(outer, u, {.fade = FOOTBALL.flyIn});
        gromlets[size_t(i)] = gromlet;
    }
    spawnBall(gromlets, 0);
    // The second ball starts at gromlet 8, a quarter of the ring away from the first.
    if (variant == 1)
        spawnBall(gromlets, FOOTBALL.secondBallStart);
    for (int j = 0; j < BARRIERS; ++j) {
        // Barrier j has the same share of its oval as gromlet 2 * j has of the outer one, since j
        // / 16 equals 2 * j / 32, so the barriers line up with every second gromlet.
        const float w = float(j) / float(BARRIERS);
        Enemy* barrier = spawnFenceBarrier(j, variant == 1);
        entry(barrier, field, w);
        move(barrier).follow(inner, w, {.fade = FOOTBALL.flyIn});
    }
}
