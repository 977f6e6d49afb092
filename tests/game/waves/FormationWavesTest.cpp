#include "WaveRun.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct WaveCase {
    const char* testName;
    int index;
    // What the script creates, by class; circus chains draw their length.
    std::map<std::string, int> created;
    int shotDown;
    // How long the script keeps every enemy in the field: chains and
    // streams that fly through leave it, and so do enemies whose path ends.
    int fullRosterSeconds;
};

const WaveCase WAVES[] = {
    {"Flag", 0, {{"Chick", 24}, {"EnemyAnchor", 9}, {"NavTargetBezier", 25}, {"NavTargetWait", 8}}, 24, 30},
    {"Circus", 1, {{"Gromlet", 6}, {"EnemyAnchor", 6}, {"GroupFirstN", 1}, {"GroupDelay", 6}, {"SharedPath", 2}}, -1, 16},
    {"Sector",
     2,
     {{"Gromlet", 16}, {"Chick", 16}, {"EnemyAnchor", 1}, {"GroupFirstN", 8}, {"SharedPath", 8}},
     32,
     30},
    {"Onslaught", 4, {{"Chick", 128}, {"GroupDelay", 1}, {"NavTargetVelocity", 128}}, 128, 4},
    {"GromletsAndChicks",
     5,
     {{"Chick", 48}, {"Gromlet", 12}, {"EnemyAnchor", 6}, {"GroupFirstN", 6}, {"GroupDelay", 12}, {"SharedPath", 1}},
     60,
     30},
    {"Spiral", 6, {{"Gromlet", 9}, {"Chick", 56}, {"GroupDelay", 1}, {"SharedPath", 1}, {"NavTargetKill", 65}}, 65, 12},
    {"Rings", 7, {{"Gromlet", 42}, {"BubbleShield", 0}, {"GroupDelay", 1}, {"SharedPath", 5}}, 42, 30},
    {"RingsZoomedOutWithBubbles", 113, {{"Gromlet", 57}, {"BubbleShield", 57}, {"SharedPath", 5}}, 57, 30},
};

void PrintTo(const WaveCase& c, std::ostream* out)
{
    *out << c.testName << " (wave " << c.index << ")";
}

class FormationWavesTest : public ::testing::TestWithParam<WaveCase> {};

// Each wave builds the same formation with the same ids on four peers, and
// a kill-all by the host ends it once the last enemy is down; the peers
// agree hash for hash all along.
TEST_P(FormationWavesTest, BuildsItsFormationAndEndsWhenEverythingIsShot)
{
    const WaveCase& c = GetParam();
    WaveRun run(c.index, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    expectCreated(run, c.created);
    const int shotDown = c.shotDown >= 0 ? c.shotDown : run.count("Gromlet") + run.count("Chick");
    if (c.shotDown < 0) {
        EXPECT_GE(run.count("Chick"), 6 * 7);
        EXPECT_LE(run.count("Chick"), 6 * 19);
    }
    shootDownInAgreement(run, {.limit = 40, .bSameIds = true, .ticksAfter = 20});
    EXPECT_EQ(run.kills, shotDown);
    EXPECT_EQ(run.count("BubbleShield"), 0) << "bubbles go with their gromlets";
}

// Nobody shoots: the two players at one keyboard hold their ships down at
// the field's bottom edge, and the formation flies on with its whole roster
// for as long as its script keeps every enemy in the field; no enemy dies.
TEST_P(FormationWavesTest, KeepsItsFullRosterWhileNobodyShoots)
{
    constexpr int FIRST_PLAYERS_DOWN = 208;
    constexpr int SECOND_PLAYERS_DOWN = 31;
    const WaveCase& c = GetParam();
    WaveRun run(c.index, {.kind = GameSetup::Kind::TWO_ON_ONE_COMPUTER}, WaveRun::Ships::IN_PLAY);
    run.game.input(0).holdKey(FIRST_PLAYERS_DOWN);
    run.game.input(1).holdKey(SECOND_PLAYERS_DOWN);
    const int roster = run.count("Gromlet") + run.count("Chick");
    EXPECT_EQ(roster, c.shotDown >= 0 ? c.shotDown : roster);
    for (int second = 1; second <= c.fullRosterSeconds; ++second) {
        run.runTo(second);
        ASSERT_EQ(run.count("Gromlet") + run.count("Chick"), roster) << second << " s into the fight";
    }
    EXPECT_EQ(run.host().waveStats.enemiesKilled, 0);
}

INSTANTIATE_TEST_SUITE_P(FirstStarSystem, FormationWavesTest, ::testing::ValuesIn(WAVES),
                         [](const ::testing::TestParamInfo<WaveCase>& info) { return info.param.testName; });

}  // namespace
