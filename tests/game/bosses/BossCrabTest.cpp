#include "WatchedFight.h"

#include "game/bosses/BossCrabA.h"
#include "game/bosses/BossCrabB.h"
#include "game/bosses/BossCrabC.h"
#include "game/core/GameController.h"
#include "game/bosses/CrabTentacleLaunch.h"
#include "game/enemies/CollectibleAtom.h"
#include "game/enemies/CollectibleCoin.h"
#include "game/enemies/CollectibleGift.h"
#include "game/weapons/BulletLaunch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace {

constexpr int CRAB_WAVE = 19;
constexpr float PI = 3.1415927f;

// The tests count time from the frame in which the crab arrived.
using CrabFight = WatchedFight<BossCrabA>;

// Where a link's joint is, in the crab's own frame.
Vec3 onCrab(BossCrabA& crab, Renderable& part)
{
    const Vec3 d = part.local2world(0, 0, 0) - crab.position;
    const float c = std::cos(crab.rotation.z);
    const float s = std::sin(crab.rotation.z);
    return {c * d.x + s * d.y, c * d.y - s * d.x, 0};
}

// The whip: every next joint starts an eighth of the previous move later
// and moves in three quarters of its time.
TEST(CrabTentacleTest, EachJointStartsLaterAndMovesFasterThanTheOneBefore)
{
    const struct {
        double delay;
        double duration;
    } expected[] = {{0, 2}, {0.25, 1.5}, {0.4375, 1.125}, {0.578125, 0.84375}};
    for (int i = 0; i < 4; ++i) {
        const CrabTentacle::JointTiming timing = CrabTentacle::jointTiming(i, 0.5f);
        EXPECT_DOUBLE_EQ(timing.delay, expected[i].delay) << i;
        EXPECT_DOUBLE_EQ(timing.duration, expected[i].duration) << i;
    }
    EXPECT_FLOAT_EQ(CrabSegment::wrapAngle(3 * PI / 2), -PI / 2);
    EXPECT_FLOAT_EQ(CrabSegment::wrapAngle(-3 * PI / 2), PI / 2);
    EXPECT_FLOAT_EQ(CrabSegment::wrapAngle(PI / 4), PI / 4);
}

// Four arms of two armoured links and a cup; each link hangs a full link's
// length (scaled by the chain) beyond the joint before it, and at rest the
// left arms are the right ones' mirror images on every peer.
TEST(BossCrabTest, TheArmsHangOnTheBodyAndTheLeftOnesMirrorTheRight)
{
    CrabFight fight(CRAB_WAVE);
    fight.runTo(1.5);
    for (const NetRole* peer : fight.game.peers()) {
        BossCrabA& crab = *bossOf<BossCrabA>(*peer);
        ASSERT_NE(dynamic_cast<CrabTentacleLaunchC*>(crab.tentacle(0)), nullptr);
        ASSERT_NE(dynamic_cast<CrabTentacleLaunchC*>(crab.tentacle(1)), nullptr);
        ASSERT_NE(dynamic_cast<CrabTentacleLaunchA*>(crab.tentacle(2)), nullptr);
        ASSERT_NE(dynamic_cast<CrabTentacleLaunchA*>(crab.tentacle(3)), nullptr);
        for (int arm = 0; arm < BossCrabA::TENTACLES; arm += 2) {
            SCOPED_TRACE(arm);
            const std::vector<CrabSegment*> right = crab.tentacle(arm)->segments();
            const std::vector<CrabSegment*> left = crab.tentacle(arm + 1)->segments();
            ASSERT_EQ(right.size(), 3u);
            ASSERT_EQ(left.size(), 3u);
            EXPECT_NE(dynamic_cast<CrabSegmentLaunch*>(right[2]), nullptr);
            EXPECT_FLOAT_EQ(right[2]->parentScale, 0.75f);
            const float lengths[] = {CrabTentacle::LINK_LENGTH, 0.75f * CrabTentacle::LINK_LENGTH};
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_FALSE(right[i]->bMirrored);
                EXPECT_TRUE(left[i]->bMirrored);
                EXPECT_FLOAT_EQ(left[i]->targetAngle, -right[i]->targetAngle) << i;
                const Vec3 r = onCrab(crab, *right[i]);
                const Vec3 l = onCrab(crab, *left[i]);
                EXPECT_NEAR(l.x, -r.x, 0.5f) << i;
                EXPECT_NEAR(l.y, r.y, 0.5f) << i;
                if (i > 0) {
                    const Vec3 before = onCrab(crab, *right[i - 1]);
                    EXPECT_NEAR(std::hypot(r.x - before.x, r.y - before.y), lengths[i - 1], 0.5f) << i;
                }
            }
        }
    }
    EXPECT_EQ(fight.disagreement, "");
}

// A host may put any object after an arm's last link: the link hands its
// frame on only to what is drawn in it, and every peer plays on.
TEST(BossCrabTest, AnArmsLastLinkLeavesAnObjectPutAfterItAlone)
{
    CrabFight fight(CRAB_WAVE);
    fight.runTo(1.5);
    {
        RoleScope scope(fight.game.host());
        auto* stranger = new OxaBase;
        GameController::registerNew(stranger);
        bossOf<BossCrabA>(fight.game.host())->tentacle(0)->rpc_local_addChild(stranger);
    }
    fight.runTo(2.0);
    EXPECT_EQ(fight.disagreement, "");
}

// How close a crab comes to the loop's two points (either side of the
// centre line, so far across, at a share of the field's top) once its loop
// has blended in: the loop starts at the first 2 s into the fight and
// passes the second 4 s later and the first again 4 s after that.
template <class Crab>
std::array<float, 2> missesOfTheLoop(int slot, float height, float across)
{
    constexpr double BLENDED = 5;
    constexpr double WATCHED = 5.5;
    WatchedFight<Crab> fight(slot);
    const float top = controllerOf(fight.game.host()).getPlayRect()[1];
    const std::array<Vec3, 2> loop{Vec3{across, height * top, 0}, Vec3{-across, height * top, 0}};
    std::array<float, 2> closest{1e9f, 1e9f};
    fight.watchTo(BLENDED + WATCHED, [&] {
        if (fight.fightTime() < BLENDED)
            return;
        for (size_t i = 0; i < loop.size(); ++i) {
            const Vec3 d = fight.boss().position - loop[i];
            closest[i] = std::min(closest[i], std::hypot(d.x, d.y));
        }
    });
    EXPECT_EQ(fight.disagreement, "");
    return closest;
}

// Each crab drops in from above and settles into its figure-of-eight near
// the top of the field, through two points either side of the centre line
// at its own share of the field's top: the first crab at 0.75, the laser
// crab a little lower at 0.55, the king crab, wide in its zoomed-out field,
// at 0.65.
TEST(BossCrabTest, EachCrabHoversOnItsLoopNearTheTopOfTheField)
{
    const struct {
        const char* name;
        std::function<std::array<float, 2>()> misses;
    } cases[] = {
        {"first crab", [] { return missesOfTheLoop<BossCrabA>(19, 0.75f, 50); }},
        {"laser crab", [] { return missesOfTheLoop<BossCrabB>(49, 0.55f, 50); }},
        {"king crab", [] { return missesOfTheLoop<BossCrabC>(89, 0.65f, 200); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (float miss : c.misses())
            EXPECT_LT(miss, 4.0f);
    }
}

// The chick phase starts two seconds in: every arm throws three chicks, the
// last by the volley's end; then the gromlet phase: one gromlet an arm.
TEST(BossCrabTest, EveryArmThrowsThreeChicksAndThenOneGromlet)
{
    CrabFight fight(CRAB_WAVE);
    std::set<int> chicks;
    std::set<int> gromlets;
    double firstThrow = -1;
    const auto watch = [&](double until) {
        fight.runUntil([&] {
            const GameController& host = controllerOf(fight.game.host());
            for (const BulletLaunchChick* chick : childrenOf<BulletLaunchChick>(*host.enemyShots))
                chicks.insert(chick->objectUID);
            for (const BulletLaunchGromlet* gromlet : childrenOf<BulletLaunchGromlet>(*host.enemyShots))
                gromlets.insert(gromlet->objectUID);
            if (firstThrow < 0 && !chicks.empty())
                firstThrow = fight.fightTime();
            return fight.fightTime() >= until;
        }, until);
    };
    watch(15.0);
    EXPECT_EQ(chicks.size(), 12u);
    EXPECT_TRUE(gromlets.empty());
    EXPECT_GE(firstThrow, 4.0) << "the first swing finds the cup empty, the next loads it";
    EXPECT_EQ(fight.boss().state, BossCrabA::STATE_CHICKS);
    watch(18.5);
    EXPECT_EQ(fight.boss().state, BossCrabA::STATE_GROMLETS);
    EXPECT_EQ(gromlets.size(), 4u);
    watch(20.5);
    EXPECT_EQ(fight.boss().state, BossCrabA::STATE_CHICKS);
    EXPECT_EQ(chicks.size(), 12u);
    EXPECT_EQ(fight.disagreement, "");
}

// Hits from full health to 55 % cross two stage borders at once: one gift,
// no atom, and the two plates of those stages crack together; the next
// stage leaves an atom; the killing hit leaves no stage prize, only what
// the crab carries: an atom and ten coins.
TEST(BossCrabTest, AStageBorderLeavesOnePrizeHoweverManyItCrosses)
{
    CrabFight fight(CRAB_WAVE);
    const int gifts = fight.pickUps<CollectibleGift>();
    const int atoms = fight.pickUps<CollectibleAtom>();
    const int coins = fight.pickUps<CollectibleCoin>();
    fight.hitDownTo(BossCrabA::HEALTH * 55 / 100);
    EXPECT_EQ(fight.boss().damageStage, 2);
    EXPECT_EQ(fight.pickUps<CollectibleGift>() - gifts, 1);
    EXPECT_EQ(fight.pickUps<CollectibleAtom>() - atoms, 0);
    for (int layer = 0; layer < BossCrab::LAYERS; ++layer)
        EXPECT_EQ(BossCrab::layerFrame(layer, 2), (layer == 2 || layer == 3) ? layer + 4 : layer) << layer;
    fight.hitDownTo(BossCrabA::HEALTH * 35 / 100);
    EXPECT_EQ(fight.boss().damageStage, 3);
    EXPECT_EQ(fight.pickUps<CollectibleGift>() - gifts, 1);
    EXPECT_EQ(fight.pickUps<CollectibleAtom>() - atoms, 1);
    fight.game.step(10);
    for (const NetRole* peer : fight.game.peers())
        EXPECT_EQ(bossOf<BossCrabA>(*peer)->damageStage, 3);

    const int id = fight.boss().objectUID;
    fight.hitDownTo(0);
    ASSERT_TRUE(fight.runUntil([&] { return !fight.game.host().findObject(id); }, 1));
    EXPECT_EQ(fight.pickUps<CollectibleGift>() - gifts, 1);
    EXPECT_EQ(fight.pickUps<CollectibleAtom>() - atoms, 2);
    EXPECT_EQ(fight.pickUps<CollectibleCoin>() - coins, 10);
}

// Killed in the middle of a volley, the crab takes its arms and every shot
// in flight with it on every peer, and the wave is over.
TEST(BossCrabTest, ItsDeathTakesTheArmsAndTheShotsInFlightAndEndsTheWave)
{
    CrabFight fight(CRAB_WAVE);
    ASSERT_TRUE(fight.runUntil([&] { return controllerOf(fight.game.host()).enemyShots->firstChild; }, 10));
    fight.hitDownTo(0);
    fight.game.step(5);
    for (const NetRole* peer : fight.game.peers()) {
        const GameController& controller = controllerOf(*peer);
        EXPECT_EQ(bossOf<BossCrabA>(*peer), nullptr);
        EXPECT_EQ(controller.enemies->firstChild, nullptr);
        EXPECT_EQ(controller.enemyShots->firstChild, nullptr);
    }
    EXPECT_TRUE(fight.runUntil([&] { return controllerOf(fight.game.host()).state == GameController::STATE_WAVE_CLEAR; },
                               10));
    EXPECT_EQ(fight.disagreement, "");
}

}  // namespace
