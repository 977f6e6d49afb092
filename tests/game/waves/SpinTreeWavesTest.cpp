#include "WaveRun.h"

#include "engine/media/EngineMedia.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/UfoSaucer.h"
#include "harness/ShootDown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The waves of turning group trees and wheels, each started as the
// campaign starts its slot.
struct SpinCase {
    const char* testName;
    int index;
    float zoom;
    // What the script creates of each class, exactly.
    std::map<std::string, int> created;
    double limit;
};

const SpinCase SPIN_WAVES[] = {
    {"RecursiveBall",
     23,
     1.0f,
     {{"Bomb", 1}, {"UfoSaucerChick", 4}, {"Gromlet", 12}, {"Chick", 36}, {"EnemyGroup", 34}, {"NavTargetSpin", 17}},
     60},
    {"RecursiveBallLarger",
     81,
     1.5f,
     {{"Astronaut", 1},
      {"BarrierA3", 5},
      {"UfoSaucerGromlet", 20},
      {"Chick", 60},
      {"EnemyGroup", 52},
      {"NavTargetSpin", 26}},
     60},
    {"RecursiveSquare",
     46,
     1.0f,
     {{"EnemyAnchor", 21}, {"Gromlet", 64}, {"Bomb", 1}, {"NavTargetWait", 336}},
     60},
    {"RecursiveSquareMetal",
     107,
     1.0f,
     {{"EnemyAnchor", 21}, {"GromletMetal", 64}, {"Gromlet", 0}, {"Bomb", 1}, {"NavTargetWait", 336}},
     60},
    {"Roulette",
     51,
     1.0f,
     {{"EnemyAnchor", 1},
      {"EnemyGroup", 1},
      {"Gromlet", 40},
      {"Astronaut", 0},
      {"BarrierB1", 20},
      {"BarrierA1", 10},
      {"BarrierA2", 20},
      {"GroupFirstN", 1},
      {"GroupDelay", 3},
      {"Bomb", 3}},
     90},
    {"RouletteLoners",
     112,
     1.0f,
     {{"EnemyAnchor", 1},
      {"EnemyGroup", 1},
      {"Gromlet", 5},
      {"Astronaut", 5},
      {"BarrierB1", 20},
      {"BarrierA1", 10},
      {"BarrierA2", 20},
      {"GroupFirstN", 1},
      {"GroupDelay", 3},
      {"Bomb", 3}},
     90},
    {"BubbleBath",
     56,
     1.0f,
     {{"Astronaut", 1}, {"Gromlet", 8}, {"Chick", 40}, {"BubbleShield", 9}, {"EnemyGroup", 18}},
     60},
    {"RollingBall",
     86,
     1.0f,
     {{"Astronaut", 3},
      {"UfoSaucerChick", 8},
      {"Gromlet", 24},
      {"Chick", 72},
      {"EnemyGroup", 1},
      {"GroupFirstN", 4},
      {"GroupDelay", 7}},
     90},
};

void PrintTo(const SpinCase& c, std::ostream* out)
{
    *out << c.testName << " (wave " << c.index << ")";
}

class SpinTreeWavesTest : public ::testing::TestWithParam<SpinCase> {};

// Four peers build the roster at the wave's zoom and agree hash for hash
// while the host shoots everything down, until the wave is over.
TEST_P(SpinTreeWavesTest, BuildsItsRosterAndEndsWhenEverythingIsShot)
{
    const SpinCase& c = GetParam();
    WaveRun run(c.index, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    expectCreated(run, c.created);
    EXPECT_EQ(run.host().zoom, c.zoom);
    shootDownInAgreement(run, {.limit = c.limit});
    EXPECT_GT(run.kills, 0);
}

INSTANTIATE_TEST_SUITE_P(SpinTrees, SpinTreeWavesTest, ::testing::ValuesIn(SPIN_WAVES),
                         [](const ::testing::TestParamInfo<SpinCase>& info) { return info.param.testName; });

Vec3 placeOf(const Enemy& enemy)
{
    return enemy.navigator->position;
}

float distance(const Vec3& a, const Vec3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

float bearing(const Vec3& from, const Vec3& to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}

// b - a, reduced to -pi to pi.
float turnBetween(float a, float b)
{
    return std::remainder(b - a, 6.2831855f);
}

// Kills the enemies on the host as players' shots would.
void shootDown(WaveRun& run, const std::vector<Enemy*>& enemies)
{
    RoleScope scope(run.game.host());
    OxaBase* saved = OXA_MEDIA->currentContext;
    OXA_MEDIA->currentContext = run.host().blenderContext;
    for (Enemy* enemy : enemies)
        enemy->rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
    OXA_MEDIA->currentContext = saved;
}

template <class T>
std::vector<Enemy*> inFieldOf(WaveRun& run)
{
    std::vector<Enemy*> found;
    for (Enemy* enemy : targetsInField(run.game.host())) {
        if (dynamic_cast<T*>(enemy))
            found.push_back(enemy);
    }
    return found;
}

// Chick k of cluster j of sub-ball i turns round the cluster's gromlet, the
// clusters round their sub-ball's saucer and the sub-balls round the core,
// each level at its own rate in the field, while the core sways on its
// oval round half the top edge's height.
TEST(SpinTreeShapesTest, TheBallsLevelsTurnAtTheirCompoundedRates)
{
    WaveRun run(23);
    constexpr int CLUSTERS = 3;
    const auto bombs = objectsOf<Bomb>(run);
    const auto saucers = objectsOf<UfoSaucerChick>(run);
    const auto gromlets = objectsOf<Gromlet>(run);
    const auto chicks = objectsOf<Chick>(run);
    ASSERT_EQ(saucers.size(), 4u);
    ASSERT_EQ(chicks.size(), 36u);
    const Bomb& core = *bombs.at(0);
    const int i = 2;
    const int j = 1;
    const Enemy& subBall = *saucers[i];
    const Enemy& cluster = *gromlets[i * CLUSTERS + j];
    const Enemy& chick = *chicks[(i * CLUSTERS + j) * 3];

    run.runTo(3);
    EXPECT_NEAR(placeOf(core).y, 120, 20);
    EXPECT_NEAR(distance(placeOf(core), placeOf(subBall)), 150, 1);
    EXPECT_NEAR(distance(placeOf(subBall), placeOf(cluster)), 75, 1);
    EXPECT_NEAR(distance(placeOf(cluster), placeOf(chick)), 45, 1);
    const float subBallAt3 = bearing(placeOf(core), placeOf(subBall));
    const float clusterAt3 = bearing(placeOf(subBall), placeOf(cluster));
    const float chickAt3 = bearing(placeOf(cluster), placeOf(chick));

    run.runTo(4);
    EXPECT_NEAR(turnBetween(subBallAt3, bearing(placeOf(core), placeOf(subBall))), 0.5f, 0.02f);
    EXPECT_NEAR(turnBetween(clusterAt3, bearing(placeOf(subBall), placeOf(cluster))), -0.5f, 0.02f);
    EXPECT_NEAR(turnBetween(chickAt3, bearing(placeOf(cluster), placeOf(chick))), 1.0f, 0.02f);
}

// Sixty-four gromlets descend together from above the top edge and settle
// into three levels of squashed squares round the carrier at half the top
// edge's height; the bomb sinks from above into the middle.
TEST(SpinTreeShapesTest, TheFractalSpreadsFromOnePointAboveTheField)
{
    WaveRun run(46);
    const auto gromlets = objectsOf<Gromlet>(run);
    const Bomb& bomb = *objectsOf<Bomb>(run).at(0);
    ASSERT_EQ(gromlets.size(), 64u);
    run.runTo(0.05);
    for (const Gromlet* gromlet : gromlets) {
        EXPECT_NEAR(placeOf(*gromlet).x, 0, 5);
        EXPECT_NEAR(placeOf(*gromlet).y, 276, 5);
    }
    EXPECT_NEAR(placeOf(bomb).y, 396, 5);

    run.runTo(4.5);
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const Gromlet* gromlet : gromlets) {
        left = std::min(left, placeOf(*gromlet).x);
        right = std::max(right, placeOf(*gromlet).x);
        bottom = std::min(bottom, placeOf(*gromlet).y);
        top = std::max(top, placeOf(*gromlet).y);
    }
    EXPECT_NEAR(left, -247.5f, 1);
    EXPECT_NEAR(right, 247.5f, 1);
    EXPECT_NEAR(bottom, 120 - 198.0f, 1);
    EXPECT_NEAR(top, 120 + 198.0f, 1);

    run.runTo(16.5);
    EXPECT_NEAR(placeOf(bomb).x, 0, 1);
    EXPECT_NEAR(placeOf(bomb).y, 120, 1);
}

// The ball's bombs come one at a time, each a second after the one before
// is gone, and circle the hub inside its rim; with every spoke enemy shot
// the wave waits for the last bomb.
TEST(SpinTreeShapesTest, TheRouletteBallsComeOneAtATime)
{
    WaveRun run(51);
    const EnemyAnchor& hub = *objectsOf<EnemyAnchor>(run).at(0);
    run.runTo(6);
    shootDown(run, inFieldOf<Gromlet>(run));
    for (int bomb = 0; bomb < 3; ++bomb) {
        run.runTo(run.fightTime() + 5.5);
        const auto bombs = inFieldOf<Bomb>(run);
        ASSERT_EQ(bombs.size(), 1u) << "bomb " << bomb;
        EXPECT_NEAR(distance(placeOf(*bombs[0]), placeOf(hub)), 130, 1);
        EXPECT_TRUE(run.fighting());
        shootDown(run, bombs);
        run.runTo(run.fightTime() + 0.9);
        EXPECT_TRUE(inFieldOf<Bomb>(run).empty()) << "bomb " << bomb;
    }
    EXPECT_TRUE(run.waitUntilClear(5));
}

// A bubble takes no harm from shots and bursts only when what it guards is
// gone: a pod's bubble with its five chicks, the hub's with the last pod.
TEST(SpinTreeShapesTest, TheBubblesBurstOnlyWhenWhatTheyGuardIsGone)
{
    WaveRun run(56);
    run.runTo(4);
    ASSERT_EQ(run.count("BubbleShield"), 9);
    const auto chicks = objectsOf<Chick>(run);
    shootDown(run, {chicks.begin(), chicks.begin() + 5});
    run.runTo(6);
    EXPECT_EQ(run.count("BubbleShield"), 8) << "the first pod's bubble bursts";

    shootDown(run, inFieldOf<Chick>(run));
    auto gromlets = inFieldOf<Gromlet>(run);
    ASSERT_EQ(gromlets.size(), 8u);
    gromlets.pop_back();
    shootDown(run, gromlets);
    run.runTo(9);
    EXPECT_EQ(run.count("BubbleShield"), 1) << "one gromlet keeps the hub's bubble";
    EXPECT_EQ(run.count("Astronaut"), 1);

    shootDown(run, inFieldOf<Gromlet>(run));
    run.runTo(11);
    EXPECT_EQ(run.count("BubbleShield"), 0);
    EXPECT_TRUE(run.fighting()) << "the astronaut is still there";
}

// The outer levels show one ring at a time: the next ring of gromlets
// streams in only once the first is gone.
TEST(SpinTreeShapesTest, TheRollingBallsNextRingWaitsForTheOneBefore)
{
    WaveRun run(86);
    run.runTo(12);
    EXPECT_EQ(inFieldOf<Astronaut>(run).size(), 3u);
    EXPECT_EQ(inFieldOf<Gromlet>(run).size(), 12u);
    EXPECT_EQ(inFieldOf<Chick>(run).size(), 24u);
    shootDown(run, inFieldOf<Gromlet>(run));
    run.runTo(12.3);
    EXPECT_GE(inFieldOf<Gromlet>(run).size(), 1u);
    EXPECT_LT(inFieldOf<Gromlet>(run).size(), 4u) << "one every quarter second";
    run.runTo(16);
    EXPECT_EQ(inFieldOf<Gromlet>(run).size(), 12u);
    EXPECT_EQ(inFieldOf<Chick>(run).size(), 24u);
}

}  // namespace
