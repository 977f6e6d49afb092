#include "WatchedFight.h"

#include "game/bosses/BossCrabB.h"
#include "game/bosses/BossCrabC.h"
#include "game/bosses/CrabTentacleLaser.h"
#include "game/bosses/CrabTentacleLaunch.h"
#include "game/weapons/BulletBeam.h"
#include "game/weapons/BulletLaunch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr float PI = 3.1415927f;
// The script's moments are met to within a few frames.
constexpr double MOMENT = 0.1;

// The tests count time from the frame in which the host made the crab.
template <class Crab>
class CrabFight : public WatchedFight<Crab> {
public:
    explicit CrabFight(int slot) : WatchedFight<Crab>(slot, FightClock::HOST_MADE_IT) {}
};

float wrapped(float a)
{
    return std::remainder(a, 2 * PI);
}

// A beam as the host saw it: which arm fired it, when it was first seen,
// and its direction, in the crab's frame, first and last.
struct SeenBeam {
    int arm = -1;
    double firstSeen = 0;
    float firstAngle = 0;
    float lastAngle = 0;
};

// Every golden beam of the host's field, by id, with the arm whose emitter
// carries it; on every peer each live beam sits on its emitter's muzzle.
template <class Crab>
void watchBeams(CrabFight<Crab>& fight, std::map<int, SeenBeam>& seen, int& offMuzzle)
{
    for (const NetRole* peer : fight.game.peers()) {
        Crab* crab = bossOf<Crab>(*peer);
        for (BulletTaperGold* beam : childrenOf<BulletTaperGold>(*controllerOf(*peer).enemyShots)) {
            auto* emitter = dynamic_cast<CrabSegmentLaser*>(beam->attachRef.target);
            if (!emitter || emitter->getBeam() != beam)
                continue;
            const Vec3 muzzle = emitter->muzzle();
            if (std::hypot(muzzle.x - beam->position.x, muzzle.y - beam->position.y) > 0.5f)
                ++offMuzzle;
            if (peer != &fight.game.host())
                continue;
            SeenBeam& record = seen[beam->objectUID];
            const float onCrab = wrapped(beam->angle - crab->rotation.z);
            if (record.arm < 0) {
                for (int i = 0; i < Crab::TENTACLES; ++i) {
                    auto* arm = dynamic_cast<CrabTentacleLaser*>(crab->tentacle(i));
                    if (arm && arm->getLaserSegment() == emitter)
                        record.arm = i;
                }
                record.firstSeen = fight.fightTime();
                record.firstAngle = onCrab;
            }
            record.lastAngle = onCrab;
        }
    }
}

// The laser crab's cycle: its first bend a second in, short shots of the
// upper and the lower pair, a slow sweep of each upper arm with a four
// second beam, short shots of both pairs again, and the cycle anew 19 s
// later. The beams ride their muzzles on every peer, the left arms' beams
// mirror the right ones', a held pose fires a fixed beam and a bend under
// way a sweeping one.
TEST(BossCrabLasersTest, TheLaserCrabRunsItsCycleOfFixedAndSweepingBeams)
{
    CrabFight<BossCrabB> fight(49);
    fight.watchTo(0.9);
    EXPECT_LT(fight.boss().tentacle(BossCrabB::L1)->segments().front()->targetDelay, 0) << "no bend before 1 s";
    fight.watchTo(1.1);
    EXPECT_EQ(fight.boss().state, 1);

    std::map<int, SeenBeam> seen;
    int offMuzzle = 0;
    float mirrorGap = PI;
    fight.watchTo(23.5, [&] {
        watchBeams(fight, seen, offMuzzle);
        const double t = fight.fightTime();
        if (std::fabs(t - 4.5) < HeadlessGame::FRAME / 2) {
            BulletTaper* right = fight.boss().tentacle(BossCrabB::L1)->getLaserSegment()->getBeam();
            BulletTaper* left = fight.boss().tentacle(BossCrabB::L2)->getLaserSegment()->getBeam();
            ASSERT_TRUE(right && left);
            const float turn = fight.boss().rotation.z;
            mirrorGap = std::fabs(wrapped((right->angle - turn) + (left->angle - turn) - PI));
        }
    });
    EXPECT_EQ(offMuzzle, 0);
    EXPECT_LT(mirrorGap, 0.01f) << "the left arm fires the mirrored way";

    const struct {
        double at;
        int arm;
        bool bSweeps;
    } expected[] = {{4, BossCrabB::L1, false},  {4, BossCrabB::L2, false},  {5, BossCrabB::L3, false},
                    {5, BossCrabB::L4, false},  {8, BossCrabB::L1, true},   {12, BossCrabB::L2, true},
                    {18, BossCrabB::L3, false}, {18, BossCrabB::L4, false}, {19, BossCrabB::L1, false},
                    {19, BossCrabB::L2, false}, {23, BossCrabB::L1, false}, {23, BossCrabB::L2, false}};
    ASSERT_EQ(seen.size(), std::size(expected));
    size_t i = 0;
    for (const auto& [id, beam] : seen) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(beam.firstSeen, expected[i].at, MOMENT);
        EXPECT_EQ(beam.arm, expected[i].arm);
        const float swept = std::fabs(wrapped(beam.lastAngle - beam.firstAngle));
        if (expected[i].bSweeps) {
            EXPECT_GT(swept, 0.5f);
        } else if (expected[i].at < 20) {
            EXPECT_LT(swept, 0.01f);
        }
        ++i;
    }
    EXPECT_EQ(fight.disagreement, "");
}

// A shot's damage kind against a crab, as a share of what a neutral kind
// does; one game at a time.
struct KindShare {
    uint32_t kind;
    double share;
};
template <class Crab>
void expectShares(int slot, std::initializer_list<KindShare> shares)
{
    constexpr int32_t AMOUNT = 10000;
    CrabFight<Crab> fight(slot);
    const double neutral = fight.hitWith(DAMAGE_LIGHTNING, AMOUNT);
    for (const KindShare& kind : shares)
        EXPECT_NEAR(fight.hitWith(kind.kind, AMOUNT) / neutral, kind.share, 0.01) << slot << " " << kind.kind;
}

// The laser crab resists plain shots, the king resists glop, and both are
// weak against heavy shots.
TEST(BossCrabLasersTest, EachCrabResistsAndFearsItsOwnKindsOfShot)
{
    expectShares<BossCrabB>(49, {{DAMAGE_SHOT, 0.85}, {DAMAGE_HEAVY, 1.25}, {DAMAGE_GLOP, 1.0}});
    expectShares<BossCrabC>(89, {{DAMAGE_SHOT, 1.0}, {DAMAGE_HEAVY, 1.25}, {DAMAGE_GLOP, 0.85}});
}

// The king's cycle: its first volleys three seconds in, gromlets from all
// four throwing arms; then both lasers sweep side by side, parallel, from
// 17 s; the second volley throws gromlets from the upper pair and chicks
// from the lower. Killed in the last sweep, it takes both beams with it on
// every peer and the wave ends.
TEST(BossCrabLasersTest, TheKingThrowsItsVolleysSweepsItsLasersSideBySideAndDiesWithThem)
{
    CrabFight<BossCrabC> fight(89);
    double firstVolley = -1;
    double firstBeam = -1;
    std::set<int> gromlets;
    std::set<int> chicks;
    float parallelGap = 0;
    const auto look = [&] {
        const GameController& host = controllerOf(fight.game.host());
        for (const BulletLaunchGromlet* gromlet : childrenOf<BulletLaunchGromlet>(*host.enemyShots))
            gromlets.insert(gromlet->objectUID);
        for (const BulletLaunchChick* chick : childrenOf<BulletLaunchChick>(*host.enemyShots))
            chicks.insert(chick->objectUID);
        auto* upper = dynamic_cast<CrabTentacleLaunch*>(fight.boss().tentacle(BossCrabC::T1));
        if (firstVolley < 0 && upper->state == CrabTentacleLaunch::STATE_THROW)
            firstVolley = fight.fightTime();
        const std::vector<BulletTaperGold*> beams = childrenOf<BulletTaperGold>(*host.enemyShots);
        if (firstBeam < 0 && !beams.empty())
            firstBeam = fight.fightTime();
        if (beams.size() == 2 && fight.boss().state == 4)
            parallelGap = std::max(parallelGap, std::fabs(wrapped(beams[0]->angle - beams[1]->angle)));
    };
    fight.watchTo(16.9, look);
    EXPECT_NEAR(firstVolley, 3.0, MOMENT);
    EXPECT_EQ(gromlets.size(), 12u);
    EXPECT_TRUE(chicks.empty());
    fight.watchTo(28.5, look);
    EXPECT_NEAR(firstBeam, 17.0, MOMENT);
    EXPECT_LT(parallelGap, 0.02f) << "the two beams sweep side by side";
    EXPECT_EQ(gromlets.size(), 18u);
    EXPECT_EQ(chicks.size(), 6u);

    fight.watchTo(40.0);
    EXPECT_EQ(fight.boss().state, BossCrabC::LAST_STATE);
    ASSERT_EQ(childrenOf<BulletTaperGold>(*controllerOf(fight.game.host()).enemyShots).size(), 2u);
    fight.kill();
    fight.game.step(5);
    for (const NetRole* peer : fight.game.peers()) {
        EXPECT_EQ(bossOf<BossCrabC>(*peer), nullptr);
        EXPECT_EQ(controllerOf(*peer).enemyShots->firstChild, nullptr);
    }
    EXPECT_TRUE(fight.runUntil(
        [&] { return controllerOf(fight.game.host()).state == GameController::STATE_WAVE_CLEAR; }, 10));
    EXPECT_EQ(fight.disagreement, "");
}

}  // namespace
