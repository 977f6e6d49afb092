#include "WatchedFight.h"

#include "game/bosses/BossChefA.h"
#include "game/bosses/ChefTentacle.h"
#include "game/core/NavTargets.h"
#include "game/effects/BezierPath.h"
#include "game/enemies/CollectibleFood.h"
#include "game/enemies/CollectibleGift.h"
#include "game/weapons/BulletLaunch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr int CHEF_WAVE = 99;
constexpr float PI = 3.1415927f;

// The tests count time from the frame in which the chef arrived.
using ChefFight = WatchedFight<BossChefA>;

// A point in the chef's own frame.
Vec3 onChef(const BossChefA& chef, const Vec3& at)
{
    const Vec3 d = at - chef.position;
    const float c = std::cos(chef.rotation.z);
    const float s = std::sin(chef.rotation.z);
    return {c * d.x + s * d.y, c * d.y - s * d.x, 0};
}

// Resting, each arm's strip curls into an arc from its shoulder on the
// body: the tip stands a chord of that arc away, halfway between the
// strip's direction and the way the arc ends, points that way and holds the
// hand 30 units further on; the left arm is the right one's mirror image,
// on every peer, and the apron runs through its frames once a second.
TEST(BossChefTest, TheArmsCurlFromTheShouldersAndTheLeftMirrorsTheRight)
{
    ChefFight fight(CHEF_WAVE);
    fight.runTo(1.1);
    for (const NetRole* peer : fight.game.peers()) {
        BossChefA& chef = *bossOf<BossChefA>(*peer);
        ChefTentacle* right = chef.getRightArm();
        ChefTentacle* left = chef.getLeftArm();
        ASSERT_NE(right, nullptr);
        ASSERT_NE(left, nullptr);
        EXPECT_FALSE(right->bFlipped);
        EXPECT_TRUE(left->bFlipped);
        EXPECT_FLOAT_EQ(right->bend.value, -3 * PI / 8);
        EXPECT_FLOAT_EQ(left->bend.value, 3 * PI / 8);
        for (ChefTentacle* arm : {right, left}) {
            const float x = arm == right ? 56.0f : -56.0f;
            const float b = arm->bend.value;
            const float chord = 2 * (arm->armLength() / std::fabs(b)) * std::sin(std::fabs(b) / 2);
            const Vec3 shoulder = onChef(chef, arm->arm.position);
            EXPECT_NEAR(shoulder.x, x, 0.1f);
            EXPECT_NEAR(shoulder.y, -10, 0.1f);
            const Vec3 reach = arm->position - arm->arm.position;
            const float toward = arm->baseAngle + b / 2;
            EXPECT_NEAR(reach.x, chord * std::cos(toward), 0.5f);
            EXPECT_NEAR(reach.y, chord * std::sin(toward), 0.5f);
            EXPECT_FLOAT_EQ(arm->rotation.z, arm->baseAngle + b);
            const Vec3 hand = arm->handPosition() - arm->position;
            EXPECT_NEAR(hand.x, 30 * std::cos(arm->rotation.z), 0.01f);
            EXPECT_NEAR(hand.y, 30 * std::sin(arm->rotation.z), 0.01f);
        }
        const Vec3 r = right->position - right->arm.position;
        const Vec3 l = left->position - left->arm.position;
        EXPECT_NEAR(l.x, -r.x, 0.5f);
        EXPECT_NEAR(l.y, r.y, 0.5f);
        EXPECT_LT(r.y, 0) << "the resting arms hang down";
    }
    const struct {
        float phase;
        int frame;
    } apron[] = {{0, 0}, {0.24f, 0}, {0.25f, 1}, {0.99f, 3}};
    for (const auto& c : apron)
        EXPECT_EQ(BossChef::apronFrame(c.phase, 4), c.frame) << c.phase;
    EXPECT_EQ(fight.disagreement, "");
}

// One cycle of the fight, state by state at its times from the chef's
// arrival: nothing is thrown in the first six seconds, the single and the
// double throws release their dishes from the hands, and the fan leaves
// the body as ten dishes spread over the lower half-turn.
TEST(BossChefTest, OneCycleRunsItsTwelveStatesOnTimeAndEndsWithTheFan)
{
    ChefFight fight(CHEF_WAVE);
    std::vector<std::pair<int32_t, double>> entered;
    std::set<int> dishes;
    std::vector<std::pair<float, float>> fan;
    double firstDish = -1;
    int fromHands = 0;
    const auto watch = [&] {
        BossChefA& chef = fight.boss();
        if (entered.empty() || entered.back().first != chef.state)
            entered.emplace_back(chef.state, fight.fightTime());
        for (BulletLaunchFood* dish : childrenOf<BulletLaunchFood>(*controllerOf(fight.game.host()).enemyShots)) {
            if (!dishes.insert(dish->objectUID).second)
                continue;
            if (firstDish < 0)
                firstDish = fight.fightTime();
            if (chef.state == BossChefA::STATE_FAN) {
                fan.emplace_back(dish->rotation.z, dish->speed);
                continue;
            }
            for (ChefTentacle* arm : {chef.getRightArm(), chef.getLeftArm()}) {
                const Vec3 d = dish->position - arm->handPosition();
                if (std::hypot(d.x, d.y) < 20)
                    ++fromHands;
            }
        }
        return fight.fightTime() >= 23.5;
    };
    fight.runUntil(watch, 24);

    const std::vector<std::pair<int32_t, double>> expected = {
        {0, 0},    {1, 1},     {2, 5},     {3, 6},     {4, 7},     {3, 8},     {4, 9},
        {3, 10},   {5, 11},    {8, 12},    {9, 13.5},  {8, 15},    {9, 16.5},  {8, 18},
        {9, 19.5}, {11, 21},   {12, 22},   {1, 23},
    };
    ASSERT_EQ(entered.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entered[i].first, expected[i].first) << i;
        EXPECT_NEAR(entered[i].second, expected[i].second, 0.1) << i;
    }
    EXPECT_GE(firstDish, 6.0);
    EXPECT_GT(fromHands, 0) << "the swings cross the ships at the bottom";
    EXPECT_EQ(int(dishes.size()) - int(fan.size()), fromHands);
    EXPECT_LE(fromHands, 12);
    ASSERT_EQ(fan.size(), 10u);
    for (size_t i = 0; i < fan.size(); ++i) {
        EXPECT_NEAR(fan[i].first, PI + float(i) * PI / 9, 0.01f) << i;
        EXPECT_FLOAT_EQ(fan[i].second, 240.0f) << i;
    }
    EXPECT_EQ(fight.boss().throwCount, 0);
    EXPECT_EQ(fight.disagreement, "");
}

// A swoop as the host laid it out: where it passes and where it ends.
struct Swoop {
    Vec3 via;
    Vec3 to;
};

// Every swoop the chef's navigator takes on, in order.
void collectSwoops(ChefFight& fight, std::set<int>& seen, std::vector<Swoop>& swoops)
{
    for (BasicLink* link = fight.boss().getNavigator()->firstChild; link; link = link->next) {
        auto* swoop = dynamic_cast<NavTargetBezier*>(static_cast<OxaBase*>(link));
        if (!swoop || !seen.insert(swoop->objectUID).second)
            continue;
        const auto* first = static_cast<const BezierSegment*>(swoop->path.segments.firstChild);
        const auto* last = static_cast<const BezierSegment*>(swoop->path.segments.lastChild);
        ASSERT_NE(first, nullptr);
        swoops.push_back({first->p1, last->p1});
    }
}

// The chef swoops to points high in the field: each swoop ends within 0.75
// half widths of the centre line, between 0.5 and 0.75 half heights up,
// through a way point as wide, between the centre line and 0.75 half
// heights up; and it rests where its swoop ended until the next.
TEST(BossChefTest, ItSwoopsToRestsHighInTheField)
{
    ChefFight fight(CHEF_WAVE);
    const auto rect = controllerOf(fight.game.host()).getPlayRect();
    const float halfWidth = (rect[2] - rect[0]) / 2;
    const float halfHeight = (rect[1] - rect[3]) / 2;
    std::set<int> seen;
    std::vector<Swoop> swoops;
    std::vector<Vec3> rests;
    int32_t state = 0;
    fight.watchTo(35, [&] {
        collectSwoops(fight, seen, swoops);
        const BossChefA& chef = fight.boss();
        const bool bResting =
            chef.state == BossChefA::STATE_LAST_SINGLE_THROW || chef.state == BossChefA::STATE_TREMBLE;
        if (chef.state != state && bResting)
            rests.push_back(chef.position);
        state = chef.state;
    });
    ASSERT_EQ(swoops.size(), 4u) << "two a cycle";
    for (const Swoop& swoop : swoops) {
        EXPECT_LE(std::fabs(swoop.to.x), 0.75f * halfWidth);
        EXPECT_GE(swoop.to.y, 0.5f * halfHeight);
        EXPECT_LE(swoop.to.y, 0.75f * halfHeight);
        EXPECT_LE(std::fabs(swoop.via.x), 0.75f * halfWidth);
        EXPECT_GE(swoop.via.y, 0);
        EXPECT_LE(swoop.via.y, 0.75f * halfHeight);
    }
    ASSERT_EQ(rests.size(), 3u);
    for (size_t i = 0; i < rests.size(); ++i) {
        EXPECT_NEAR(rests[i].x, swoops[i].to.x, 1) << i;
        EXPECT_NEAR(rests[i].y, swoops[i].to.y, 1) << i;
    }
    EXPECT_EQ(fight.disagreement, "");
}

// Only the body's circles take damage. A hit from full health to 75 %
// crosses two stage borders at once and drops one gift; the killing hit
// drops no stage gift, but the chef leaves the gift it carries and five
// pieces of food, and takes its arms and every dish in flight with it on
// every peer.
TEST(BossChefTest, StagesDropOneGiftPerHitAndTheDeathClearsTheDishes)
{
    ChefFight fight(CHEF_WAVE);
    fight.runTo(2);
    const int32_t full = fight.boss().health;
    EXPECT_EQ(full, BossChefA::HEALTH);
    fight.hit(*fight.boss().getRightArm(), 50000);
    EXPECT_EQ(fight.boss().health, full);

    const int gifts = fight.pickUps<CollectibleGift>();
    fight.hitDownTo(BossChefA::HEALTH * 75 / 100);
    EXPECT_EQ(fight.boss().damageStage, 2);
    EXPECT_EQ(fight.pickUps<CollectibleGift>() - gifts, 1);
    fight.game.step(10);
    for (const NetRole* peer : fight.game.peers())
        EXPECT_EQ(bossOf<BossChefA>(*peer)->damageStage, 2);

    ASSERT_TRUE(fight.runUntil([&] { return controllerOf(fight.game.host()).enemyShots->firstChild; }, 30));
    const int foods = fight.pickUps<CollectibleFood>();
    fight.hitDownTo(0);
    fight.game.step(5);
    for (const NetRole* peer : fight.game.peers()) {
        const GameController& controller = controllerOf(*peer);
        EXPECT_EQ(bossOf<BossChefA>(*peer), nullptr);
        EXPECT_EQ(controller.enemies->firstChild, nullptr);
        EXPECT_EQ(controller.enemyShots->firstChild, nullptr);
    }
    EXPECT_EQ(fight.pickUps<CollectibleGift>() - gifts, 2) << "the stage gift and the carried one";
    const std::vector<CollectibleFood*> food = childrenOf<CollectibleFood>(*controllerOf(fight.game.host()).collectibles);
    EXPECT_EQ(int(food.size()) - foods, BossChef::FOOD_PIECES);
    for (size_t i = size_t(foods); i < food.size(); ++i)
        EXPECT_EQ(food[i]->type, BossChef::FOOD_TYPE);
    EXPECT_TRUE(fight.runUntil([&] { return controllerOf(fight.game.host()).state == GameController::STATE_WAVE_CLEAR; },
                               10));
    EXPECT_EQ(fight.disagreement, "");
}

}  // namespace
