#include "WaveRun.h"

#include "game/core/MyRootObject.h"
#include "game/core/GroupFirstN.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/Safebox.h"
#include "harness/ShootDown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct WaveCase {
    const char* testName;
    int index;
    // What the script creates, by class.
    std::map<std::string, int> created;
    // Shot down by a kill-all until the wave is over: a saucer shot down
    // leaves its pilot and its wreck, two more.
    int shotDown;
};

const WaveCase WAVES[] = {
    {"BarrierIntroduction", 11, {{"BarrierA1", 27}, {"Gromlet", 1}, {"GroupDelay", 3}}, 28},
    {"VendingMachineGromlets",
     17,
     {{"Gromlet", 60}, {"BarrierB1", 16}, {"EnemyGroup", 5}, {"EnemyAnchor", 1}, {"SharedPath", 5}},
     76},
    {"VendingMachineShells",
     115,
     {{"EggshellCoin", 60}, {"GromletMetal", 60}, {"Gromlet", 0}, {"BarrierB1", 16}, {"EnemyAnchor", 1}},
     136},
    {"DescendingBarriersGromlets",
     24,
     {{"GroupDelay", 1}, {"EnemyGroup", 8}, {"Gromlet", 8}, {"BarrierA1", 16}, {"NavTargetKill", 8}},
     64},
    {"DescendingBarriersShells", 101, {{"EnemyGroup", 8}, {"EggshellCoin", 8}, {"Gromlet", 8}, {"BarrierA1", 16}}, 72},
    {"VendingRows",
     45,
     {{"GroupFirstN", 5},
      {"Chick", 15},
      {"Gromlet", 15},
      {"GromletMetal", 15},
      {"BarrierA1", 5},
      {"BarrierA2", 5},
      {"BarrierA3", 5},
      {"EggshellCoin", 20},
      {"EnemyAnchor", 1},
      {"SharedPath", 5}},
     80},
    {"VendingRowsStronger",
     106,
     {{"Chick", 0}, {"Gromlet", 15}, {"GromletMetal", 15}, {"UfoSaucerGromlet", 15}, {"EggshellCoin", 20}},
     80 + 2 * 15},
    {"FortificationGromlets",
     54,
     {{"BarrierA1", 11}, {"BarrierA2", 7}, {"BarrierA3", 6}, {"Gromlet", 18}, {"Safebox", 1}, {"GroupDelay", 6},
      {"SharedPath", 3}},
     43},
    {"FortificationSaucers",
     114,
     {{"Gromlet", 0}, {"GromletMetal", 8}, {"UfoSaucerChick", 6}, {"UfoSaucerGromlet", 4}, {"Safebox", 1}},
     43 + 2 * 10},
};

void PrintTo(const WaveCase& c, std::ostream* out)
{
    *out << c.testName << " (wave " << c.index << ")";
}

class BarrierWavesTest : public ::testing::TestWithParam<WaveCase> {};

// Each wave builds its roster on four peers, a kill-all by the host ends it
// once the last enemy is down, and the peers agree hash for hash all along.
TEST_P(BarrierWavesTest, BuildsItsRosterAndEndsWhenEverythingIsShot)
{
    const WaveCase& c = GetParam();
    WaveRun run(c.index, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    expectCreated(run, c.created);
    shootDownInAgreement(run, {.ticksAfter = 20});
    EXPECT_EQ(run.kills, c.shotDown);
}

// The host's enemy dies as a player's shot would kill it.
void kill(WaveRun& run, Enemy& enemy)
{
    RoleScope scope(run.game.host());
    enemy.rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
}

float distance(const Vec3& a, const Vec3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The live members of a group, in the order they joined it.
std::vector<Enemy*> membersOf(const EnemyGroup& group)
{
    std::vector<Enemy*> members;
    for (BasicLink* link = group.firstChild; link; link = link->next) {
        if (auto* enemy = dynamic_cast<Enemy*>(static_cast<OxaBase*>(link)); enemy && enemy->isAlive())
            members.push_back(enemy);
    }
    return members;
}

// Three walls fill in alternating directions; the gromlet alone keeps the
// wave going, and the walls go two seconds after it without a kill.
TEST(BarrierWavesBehaviourTest, TheWallsSettleOnTheirArcsAndGoWithTheGromlet)
{
    WaveRun run(11, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    run.runTo(6);
    const std::vector<BarrierA1*> barriers = objectsOf<BarrierA1>(run);
    ASSERT_EQ(barriers.size(), 27u);
    struct End {
        size_t index;
        float x;
        float y;
    };
    // The first barrier of each wall at W = 800, H = 480, the lowest wall's
    // middle and the topmost wall's last.
    for (const End& end : {End{0, -313, -32}, End{10, 268, 0}, End{19, -227, 34}, End{26, 227, 34}}) {
        EXPECT_NEAR(barriers[end.index]->position.x, end.x, 2) << end.index;
        EXPECT_NEAR(barriers[end.index]->position.y, end.y, 2) << end.index;
    }
    EXPECT_NEAR(std::fabs(barriers[4]->position.y + barriers[5]->position.y) / 2, 119, 2);
    // The gromlet wanders between points of the upper band on curves whose
    // handles are 200 long: a cubic strays at most 3/4 of its handles'
    // length beyond the hull of its ends.
    constexpr float STRAY = 0.75f * 200 + 1;
    Gromlet* gromlet = objectsOf<Gromlet>(run).front();
    for (double t = 6; t < 12; t += 0.5) {
        run.runTo(t);
        EXPECT_LE(std::fabs(gromlet->position.x), 0.4f * 800 + STRAY) << t;
        EXPECT_GE(gromlet->position.y, -STRAY) << t;
        EXPECT_LE(gromlet->position.y, 0.4f * 480 + STRAY) << t;
    }
    kill(run, *gromlet);
    EXPECT_TRUE(run.waitUntilClear(3));
    EXPECT_EQ(run.host().waveStats.enemiesKilled, 1);
    EXPECT_EQ(run.game.runInAgreement(4), "");
}

// The middle stack hangs straight above the swaying anchor: its places lie
// 20 + 60 k units from it (give or take the frame or two the members trail
// the moving anchor by). When its lowest member is shot, every member
// above slides down one place within two seconds.
TEST(BarrierWavesBehaviourTest, AVendingStackClosesTheGapBelow)
{
    WaveRun run(17, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    run.runTo(10);
    const EnemyAnchor* anchor = objectsOf<EnemyAnchor>(run).front();
    const std::vector<EnemyGroup*> stacks = objectsOf<EnemyGroup>(run);
    ASSERT_EQ(stacks.size(), 5u);
    const std::vector<Enemy*> middle = membersOf(*stacks[2]);
    ASSERT_EQ(middle.size(), 12u);
    constexpr float TRAIL = 5;
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(distance(middle[k]->position, anchor->position), 20 + 60 * float(k), TRAIL) << k;
    kill(run, *middle[0]);
    run.runTo(12.1);
    for (size_t k = 1; k < 4; ++k)
        EXPECT_NEAR(distance(middle[k]->position, anchor->position), 20 + 60 * float(k - 1), TRAIL) << k;
    // A member in the middle moves only those above it.
    kill(run, *middle[2]);
    run.runTo(14.2);
    EXPECT_NEAR(distance(middle[1]->position, anchor->position), 20, TRAIL);
    EXPECT_NEAR(distance(middle[3]->position, anchor->position), 80, TRAIL);
    EXPECT_EQ(run.game.runInAgreement(4), "");
}

// Nobody shoots: every row slides through the field and is removed with
// what it holds, so the wave ends after about 31 s without a kill; the weak
// place is never at an end of its row.
TEST(BarrierWavesBehaviourTest, UnbrokenRowsLeaveTheFieldAndEndTheWave)
{
    WaveRun run(24, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    for (double t = 1; run.fighting() && t < 40; t += 1) {
        run.runTo(t);
        for (const Gromlet* gromlet : objectsOf<Gromlet>(run))
            EXPECT_LE(std::fabs(gromlet->position.x), 251) << t;
    }
    EXPECT_FALSE(run.fighting());
    EXPECT_GT(run.fightTime(), 30);
    EXPECT_LT(run.fightTime(), 33);
    EXPECT_EQ(run.host().waveStats.enemiesKilled, 0);
    EXPECT_EQ(run.count("Gromlet"), 0);
}

// Seven of a queue's sixteen stand in line; shooting the front one moves
// the rest up one place and lets the next one in from beyond the edge.
TEST(BarrierWavesBehaviourTest, AQueueMovesUpAndLetsTheNextOneIn)
{
    WaveRun run(45, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    run.runTo(6);
    const std::vector<GroupFirstN*> queues = objectsOf<GroupFirstN>(run);
    ASSERT_EQ(queues.size(), 5u);
    for (const GroupFirstN* queue : queues)
        EXPECT_EQ(membersOf(*queue).size(), 7u);
    // The first queue enters from the left: its front lies at the right.
    const std::vector<Enemy*> line = membersOf(*queues[0]);
    EXPECT_NEAR(line[0]->position.x, 295, 26);
    EXPECT_NEAR(line[1]->position.x, 204, 26);
    EXPECT_NEAR(line[0]->position.y, 192, 26);
    kill(run, *line[0]);
    run.game.step(2);
    const std::vector<Enemy*> refilled = membersOf(*queues[0]);
    ASSERT_EQ(refilled.size(), 7u);
    EXPECT_LT(refilled.back()->position.x, -400);
    run.runTo(10.5);
    EXPECT_NEAR(line[1]->position.x, 295, 26);
    EXPECT_EQ(run.game.runInAgreement(4), "");
}

// The safebox hovers in the keep and keeps no wave going: with every
// patroller down it goes two seconds later, without its satellites.
TEST(BarrierWavesBehaviourTest, TheSafeboxLeavesWithTheLastPatroller)
{
    WaveRun run(54, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    run.runTo(10);
    const Safebox* safebox = objectsOf<Safebox>(run).front();
    EXPECT_LT(distance(safebox->position, {0, 192, 0}), 61);
    for (Gromlet* gromlet : objectsOf<Gromlet>(run))
        kill(run, *gromlet);
    EXPECT_TRUE(run.waitUntilClear(3));
    EXPECT_EQ(run.host().waveStats.enemiesKilled, 18);
    EXPECT_EQ(run.host().freeSatellites->countChildren(), 0);
    EXPECT_EQ(run.game.runInAgreement(4), "");
}

INSTANTIATE_TEST_SUITE_P(BarriersAndVending, BarrierWavesTest, ::testing::ValuesIn(WAVES),
                         [](const ::testing::TestParamInfo<WaveCase>& info) { return info.param.testName; });

}  // namespace
