#include "WaveRun.h"

#include "game/core/Navigator.h"
#include "game/core/SharedPath.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/GromletMetal.h"
#include "game/enemies/UfoSaucer.h"

#include "harness/ShootDown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Waves whose enemies run stretches of shared paths, or ride one, for as
// long as they live: none leaves by itself, so each ends only when the last
// is shot.
struct TraversalCase {
    const char* testName;
    int index;
    // What the script creates, by class.
    std::map<std::string, int> created;
    // Every saucer shot down lets its pilot bail out and its wreck fall,
    // both shot as well; a barrier wave ends as its last gromlet goes.
    int shotDown;
};

const TraversalCase WAVES[] = {
    {"Sweep",
     14,
     {{"Gromlet", 64}, {"GromletMetal", 0}, {"GroupDelay", 8}, {"SharedPath", 16},
      {"NavTargetPathTraverse", 256}, {"NavTargetWait", 256}},
     64},
    {"SweepMetalZoomedOut",
     84,
     {{"Gromlet", 0}, {"GromletMetal", 64}, {"GroupDelay", 8}, {"SharedPath", 16},
      {"NavTargetPathTraverse", 256}, {"NavTargetWait", 256}},
     64},
    {"ChickLoop",
     25,
     {{"Chick", 42}, {"UfoSaucerChick", 6}, {"Gromlet", 0}, {"GroupDelay", 1}, {"SharedPath", 1},
      {"NavTargetPathFollow", 48}},
     48 + 2 * 6},
    {"Interleaving",
     50,
     {{"GromletMetal", 16}, {"Gromlet", 16}, {"BarrierB2", 0}, {"SharedPath", 2},
      {"NavTargetPathTraverse", 96}, {"NavTargetWait", 64}},
     32},
    {"InterleavingWithBarriers",
     110,
     {{"GromletMetal", 16}, {"Gromlet", 0}, {"BarrierB2", 16}, {"SharedPath", 2},
      {"NavTargetPathTraverse", 96}, {"NavTargetWait", 64}},
     -1},
    {"Swoop",
     52,
     {{"Gromlet", 48}, {"Chick", 0}, {"UfoSaucerChick", 0}, {"GroupDelay", 6}, {"SharedPath", 6},
      {"NavTargetPathTraverse", 48}},
     48},
    {"SwoopChicksMirrored",
     116,
     {{"Gromlet", 0}, {"Chick", 36}, {"UfoSaucerChick", 12}, {"GroupDelay", 6}, {"SharedPath", 6},
      {"NavTargetPathTraverse", 48}},
     48 + 2 * 12},
    {"EggCyclone",
     57,
     {{"EggshellCoin", 80}, {"Chick", 0}, {"Gromlet", 0}, {"GroupDelay", 8}, {"SharedPath", 8},
      {"NavTargetPathTraverse", 80}, {"NavTargetWait", 80}},
     80},
    {"EggCycloneHolding",
     103,
     {{"EggshellCoin", 80}, {"Chick", 24}, {"Gromlet", 24}, {"GromletMetal", 32}, {"GroupDelay", 8},
      {"SharedPath", 8}, {"NavTargetPathTraverse", 80}, {"NavTargetWait", 80}, {"NavTargetRandomPath", 80}},
     160},
};

void PrintTo(const TraversalCase& c, std::ostream* out)
{
    *out << c.testName << " (wave " << c.index << ")";
}

class PathTraversalWavesTest : public ::testing::TestWithParam<TraversalCase> {};

// Four peers build the same roster with the same ids and agree hash for
// hash while the host shoots everything down; nothing leaves by itself,
// so every enemy (and every one a shell held) is shot before the end.
TEST_P(PathTraversalWavesTest, BuildsItsRosterAndEndsWhenEverythingIsShot)
{
    const TraversalCase& c = GetParam();
    WaveRun run(c.index, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    expectCreated(run, c.created);
    shootDownInAgreement(run, {.limit = 60, .bSameIds = true});
    if (c.shotDown >= 0) {
        EXPECT_EQ(run.kills, c.shotDown);
    }
}

INSTANTIATE_TEST_SUITE_P(PathTraversal, PathTraversalWavesTest, ::testing::ValuesIn(WAVES),
                         [](const ::testing::TestParamInfo<TraversalCase>& info) { return info.param.testName; });

Vec3 placeOf(const Enemy& enemy)
{
    return enemy.navigator->position;
}

// A sweeping gromlet crosses left to right on its own track, rests, climbs
// from below, rests, crosses back right to left facing the way it goes on
// its partner's track, and a whole cycle later starts again from the left.
TEST(PathTraversalShapesTest, SweepingGromletsCycleRoundTheFieldFacingWhereTheyGo)
{
    WaveRun run(14);
    const Gromlet& leader = *objectsOf<Gromlet>(run)[0];
    constexpr double LEG = 1 / 0.35;
    run.runTo(0.05);
    EXPECT_LT(placeOf(leader).x, -400) << "enters beyond the left edge";
    run.runTo(LEG / 2);
    EXPECT_NEAR(placeOf(leader).x, 0, 5);
    EXPECT_NEAR(placeOf(leader).y, -120, 5) << "track 0 bows down to half the lower field";
    run.runTo(LEG + 0.5);
    EXPECT_GT(placeOf(leader).x, 400) << "rests beyond the right edge";
    run.runTo(2 * (LEG + 1) + LEG / 2);
    EXPECT_NEAR(placeOf(leader).x, 0, 5);
    EXPECT_NEAR(placeOf(leader).y, 240 * (0.5 + 0.5 / 7), 5) << "the partner track 4 bows into the upper field";
    EXPECT_NEAR(std::cos(leader.navigator->outputAngle), -1, 0.01) << "faces left, the way it goes";
    run.runTo(4 * (LEG + 1) + 0.3);
    EXPECT_LT(placeOf(leader).x, -300) << "a cycle later it enters from the left again";
    EXPECT_LT(placeOf(leader).y, 0) << "on its own track below the centre";
    EXPECT_GT(std::cos(leader.navigator->outputAngle), 0.9);
}

// The halves of each racetrack run half a lap, rest, and run on together,
// so that a metal gromlet stands where a striped one stood five seconds
// before.
TEST(PathTraversalShapesTest, RacetrackHalvesTradePlacesEveryFiveSeconds)
{
    WaveRun run(50);
    const std::vector<GromletMetal*> metal = objectsOf<GromletMetal>(run);
    std::vector<const Gromlet*> striped;
    for (const Gromlet* g : objectsOf<Gromlet>(run)) {
        if (!dynamic_cast<const GromletMetal*>(g))
            striped.push_back(g);
    }
    ASSERT_EQ(metal.size(), 16u);
    ASSERT_EQ(striped.size(), 16u);
    run.runTo(4.5);
    const Vec3 metalRest = placeOf(*metal[0]);
    const Vec3 stripedRest = placeOf(*striped[0]);
    EXPECT_NEAR(metalRest.y, 140, 30) << "the first loop is the upper one";
    run.runTo(9.5);
    EXPECT_NEAR(placeOf(*metal[0]).x, stripedRest.x, 1);
    EXPECT_NEAR(placeOf(*metal[0]).y, stripedRest.y, 1);
    EXPECT_NEAR(placeOf(*striped[0]).x, metalRest.x, 1);
    run.runTo(14.5);
    EXPECT_NEAR(placeOf(*metal[0]).x, metalRest.x, 1) << "and back five seconds later";
    EXPECT_NEAR(placeOf(*metal[0]).y, metalRest.y, 1);
}

// Once the last has blended in, the chain spreads evenly round the comb:
// enemy k rides the path's running parameter plus k / 48.
TEST(PathTraversalShapesTest, ChicksSpreadEvenlyRoundTheComb)
{
    WaveRun run(25);
    std::vector<const Enemy*> chain;
    for (const Enemy* e : objectsOf<Enemy>(run)) {
        if (dynamic_cast<const Chick*>(e) || dynamic_cast<const UfoSaucerChick*>(e))
            chain.push_back(e);
    }
    ASSERT_EQ(chain.size(), 48u);
    EXPECT_NE(dynamic_cast<const UfoSaucerChick*>(chain[8]), nullptr);
    const SharedPath& comb = *objectsOf<SharedPath>(run)[0];
    run.runTo(8);
    for (size_t k = 0; k < chain.size(); ++k) {
        const Vec3 expected = comb.pointAt(float(k) / 48, nullptr);
        EXPECT_NEAR(placeOf(*chain[k]).x, expected.x, 2) << k;
        EXPECT_NEAR(placeOf(*chain[k]).y, expected.y, 2) << k;
    }
}

// Held enemies are out of the fight while their shell flies; a broken
// shell lets its enemy go where it broke.
TEST(PathTraversalShapesTest, BrokenShellsLetTheirEnemiesGo)
{
    WaveRun run(103);
    const std::vector<EggshellCoin*> shells = objectsOf<EggshellCoin>(run);
    ASSERT_EQ(shells.size(), 80u);
    EXPECT_NE(dynamic_cast<const Chick*>(shells[0]->getHeldEnemy()), nullptr);
    EXPECT_NE(dynamic_cast<const GromletMetal*>(shells[9]->getHeldEnemy()), nullptr);
    run.runTo(0.05);
    EXPECT_GT(placeOf(*shells[0]).x, 300) << "mirrored, the outer stream enters from above the right edge";
    EXPECT_GT(placeOf(*shells[0]).y, 200);
    run.runTo(6);
    const std::vector<Enemy*> before = targetsInField(run.game.host());
    for (const Enemy* e : before)
        EXPECT_NE(dynamic_cast<const Eggshell*>(e), nullptr) << "only shells fight";
    const int broken = shootDownTargets(run.game.host());
    EXPECT_GT(broken, 0);
    run.runTo(6.5);
    int freed = 0;
    for (const Enemy* e : targetsInField(run.game.host()))
        freed += dynamic_cast<const Eggshell*>(e) ? 0 : 1;
    EXPECT_EQ(freed, broken);
    EXPECT_TRUE(run.fighting());
}

}  // namespace
