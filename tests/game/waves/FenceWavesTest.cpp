#include "WaveRun.h"

#include "game/core/GroupFirstN.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/Fence.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/GromletMetal.h"
#include "game/enemies/UfoSaucer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

struct WaveCase {
    const char* testName;
    int index;
    // A wave class no slot plays, started at the index; else null.
    const char16_t* waveClass;
    // What the script creates, by class.
    std::map<std::string, int> created;
    // The fences, between the least and the most a random grid may have.
    int leastFences;
    int mostFences;
    // The view's zoom while the wave plays.
    float zoom;
};

// Grid: 19 fences across, and up to one upward to each gromlet below the
// first row; 26 such gromlets in variant 0, 39 in variant 1.
const WaveCase WAVES[] = {
    {"DescendingFencePairs",
     15,
     nullptr,
     {{"GroupDelay", 1}, {"EnemyGroup", 20}, {"Gromlet", 40}, {"NavTargetBezier", 40}, {"NavTargetKill", 40}},
     20,
     20,
     1.0f},
    {"DescendingFencePairsMetal", 104, nullptr, {{"EnemyGroup", 20}, {"Gromlet", 0}, {"GromletMetal", 60}}, 40, 40, 1.5f},
    {"FenceBarrier",
     42,
     nullptr,
     {{"GroupFirstN", 1}, {"BarrierC1", 1}, {"EnemyGroup", 30}, {"Chick", 13}, {"Gromlet", 12}, {"EggshellCoin", 4}},
     25,
     25,
     1.0f},
    {"SurroundFences",
     47,
     nullptr,
     {{"GroupFirstN", 1},
      {"SharedPath", 1},
      {"EnemyGroup", 25},
      {"Chick", 2},
      {"Gromlet", 3},
      {"UfoSaucerChick", 4},
      {"GromletMetal", 5},
      {"UfoSaucerGromlet", 6}},
     19,
     19,
     1.0f},
    {"FenceGrid",
     53,
     nullptr,
     {{"GroupDelay", 1}, {"EnemyGroup", 10}, {"Gromlet", 29}, {"NavTargetLine", 29}, {"NavTargetKill", 29}},
     19 + 18,
     19 + 26,
     1.0f},
    {"FenceGridMetal", 85, nullptr, {{"EnemyGroup", 10}, {"Gromlet", 0}, {"GromletMetal", 44}}, 19 + 30, 19 + 39, 1.5f},
    {"FencePylons",
     0,
     u"WaveToDo2",
     {{"GroupFirstN", 1}, {"EnemyGroup", 11}, {"UfoSaucerChick", 9}, {"BarrierC1", 9}},
     9,
     9,
     1.0f},
};

void PrintTo(const WaveCase& c, std::ostream* out)
{
    *out << c.testName << " (wave " << c.index << ")";
}

WaveRun startRun(const WaveCase& c, GameSetup setup)
{
    return c.waveClass ? WaveRun(c.waveClass, setup) : WaveRun(c.index, setup);
}

class FenceWavesTest : public ::testing::TestWithParam<WaveCase> {};

// Each wave builds its roster on four peers, a kill-all by the host ends it
// once the last enemy is down, and the peers agree hash for hash all along.
TEST_P(FenceWavesTest, BuildsItsRosterAndEndsWhenEverythingIsShot)
{
    const WaveCase& c = GetParam();
    WaveRun run = startRun(c, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    expectCreated(run, c.created);
    EXPECT_GE(run.count("Fence"), c.leastFences);
    EXPECT_LE(run.count("Fence"), c.mostFences);
    EXPECT_FLOAT_EQ(run.host().zoom, c.zoom);
    shootDownInAgreement(run, {.ticksAfter = 20});
}

INSTANTIATE_TEST_SUITE_P(Fences, FenceWavesTest, ::testing::ValuesIn(WAVES),
                         [](const ::testing::TestParamInfo<WaveCase>& info) { return info.param.testName; });

// The host's enemy dies as a player's shot would kill it.
void kill(WaveRun& run, Enemy& enemy)
{
    RoleScope scope(run.game.host());
    enemy.rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
}

// The host's objects of exactly the class, not of its subclasses.
template <class T>
std::vector<T*> exactly(WaveRun& run)
{
    std::vector<T*> found;
    for (T* object : objectsOf<T>(run)) {
        if (typeid(*object) == typeid(T))
            found.push_back(object);
    }
    return found;
}

int aliveFences(WaveRun& run)
{
    int alive = 0;
    for (const Fence* fence : objectsOf<Fence>(run))
        alive += fence->bDead ? 0 : 1;
    return alive;
}

std::vector<Fence*> fencesTo(WaveRun& run, const Enemy& post)
{
    std::vector<Fence*> found;
    for (Fence* fence : objectsOf<Fence>(run)) {
        if (!fence->bDead && (fence->getPostA() == &post || fence->getPostB() == &post))
            found.push_back(fence);
    }
    return found;
}

// The descending waves need no shot: every gromlet curves or drops out of
// the bottom edge and is removed there with its fences, without a kill.
TEST(FenceWavesBehaviourTest, DescendingRowsLeaveTheFieldAndEndTheWave)
{
    for (int index : {15, 53}) {
        WaveRun run(index, {.kind = GameSetup::Kind::NETWORK, .players = 2});
        EXPECT_TRUE(run.waitUntilClear(90)) << index;
        EXPECT_EQ(run.host().waveStats.enemiesKilled, 0) << index;
        EXPECT_EQ(run.count("Gromlet"), 0) << index;
        EXPECT_EQ(aliveFences(run), 0) << index;
    }
}

// Two gromlets of a row cross: each curve ends below where the other began.
TEST(FenceWavesBehaviourTest, APairCrossesOnItsWayDown)
{
    WaveRun run(15, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    run.runTo(0.1);
    const std::vector<Gromlet*> gromlets = exactly<Gromlet>(run);
    ASSERT_GE(gromlets.size(), 2u);
    Gromlet& first = *gromlets[0];
    Gromlet& second = *gromlets[1];
    const float firstStart = first.position.x;
    const float secondStart = second.position.x;
    EXPECT_GE(std::fabs(firstStart - secondStart), 0.4f * 400 - 1);
    EXPECT_NEAR(first.position.y, 1.2f * 240, 30);
    const std::vector<Fence*> fences = fencesTo(run, first);
    ASSERT_EQ(fences.size(), 1u);
    EXPECT_TRUE(fences[0]->isOn());
    // Both are at most 200 units a second on 576 units of curve.
    while (run.fighting() && (first.position.y > -1.2f * 240 + 1 || second.position.y > -1.2f * 240 + 1))
        run.game.step();
    EXPECT_NEAR(first.position.x, secondStart, 2);
    EXPECT_NEAR(second.position.x, firstStart, 2);
}

// A pylon's fence comes on 2 s after its formation is released, the next
// pylon's half a second later, for 1 s in every 5; the second formation
// waits held while the first stands. Shooting a saucer kills its fence at
// once and leaves its barrier drifting.
TEST(FenceWavesBehaviourTest, PylonsFlashInTurnAndLoseTheirFenceWithTheSaucer)
{
    WaveRun run(u"WaveToDo2", {.kind = GameSetup::Kind::NETWORK, .players = 2});
    const std::vector<Fence*> fences = objectsOf<Fence>(run);
    ASSERT_EQ(fences.size(), 9u);
    struct Moment {
        double at;
        std::vector<bool> on;
    };
    for (const Moment& m : {Moment{1.9, {false, false, false, false}}, Moment{2.1, {true, false, false, false}},
                            Moment{2.6, {true, true, false, false}}, Moment{3.2, {false, true, true, false}},
                            Moment{7.1, {true, false, false, false}}}) {
        run.runTo(m.at);
        for (size_t j = 0; j < m.on.size(); ++j)
            EXPECT_EQ(fences[j]->isOn(), m.on[j]) << m.at << " s, pylon " << j;
        EXPECT_FALSE(fences[4]->isOn());
    }
    const std::vector<UfoSaucerChick*> saucers = objectsOf<UfoSaucerChick>(run);
    const std::vector<BarrierC1*> barriers = objectsOf<BarrierC1>(run);
    EXPECT_TRUE(saucers[4]->bCollisionsOff);
    EXPECT_NEAR(saucers[0]->position.y, 0.8f * 240, 10);
    EXPECT_LE(barriers[0]->position.y, 1);
    EXPECT_GE(barriers[0]->position.y, -0.8f * 240 - 10);
    kill(run, *saucers[0]);
    run.game.step(2);
    EXPECT_EQ(aliveFences(run), 8);
    const Vec3 before = barriers[0]->position;
    run.runTo(10);
    EXPECT_TRUE(barriers[0]->isAlive());
    EXPECT_GT(std::hypot(barriers[0]->position.x - before.x, barriers[0]->position.y - before.y), 1);
    EXPECT_EQ(run.game.runInAgreement(4), "");
}

// Ring 0's two chicks share one fence; once a ring is released its fences
// come on from 2 s, half a second apart; shooting a creature of ring 1
// takes both its fences and leaves the other riders on the oval.
TEST(FenceWavesBehaviourTest, RingsCloseTheirPolygonAndOpenWhereACreatureFalls)
{
    WaveRun run(47, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    const std::vector<Chick*> chicks = objectsOf<Chick>(run);
    ASSERT_EQ(chicks.size(), 2u);
    EXPECT_EQ(fencesTo(run, *chicks[0]).size(), 1u);
    for (Chick* chick : chicks)
        kill(run, *chick);
    run.game.step(2);
    const double released = run.fightTime();
    const std::vector<Gromlet*> gromlets = exactly<Gromlet>(run);
    ASSERT_EQ(gromlets.size(), 3u);
    // Fence i runs from creature i to the next.
    std::vector<Fence*> fences;
    for (Gromlet* gromlet : gromlets) {
        for (Fence* fence : fencesTo(run, *gromlet)) {
            if (fence->getPostA() == gromlet)
                fences.push_back(fence);
        }
    }
    ASSERT_EQ(fences.size(), 3u);
    run.runTo(released + 1.9);
    EXPECT_FALSE(fences[0]->isOn());
    // The warning is drawn where the game is shown.
    const auto* shown = dynamic_cast<Fence*>(run.game.client(0).findObject(fences[0]->objectUID));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->showsWarning());
    run.runTo(released + 2.6);
    EXPECT_TRUE(fences[0]->isOn());
    EXPECT_TRUE(fences[1]->isOn());
    EXPECT_FALSE(fences[2]->isOn());
    run.runTo(released + 4);
    // The figure stays within 60 units of a rider on the oval.
    for (const Gromlet* gromlet : gromlets) {
        const float ovalX = gromlet->position.x / (0.9f * 400);
        const float ovalY = gromlet->position.y / (0.9f * 240);
        EXPECT_NEAR(std::hypot(ovalX, ovalY), 1.0f, 0.35f);
    }
    EXPECT_EQ(fencesTo(run, *gromlets[1]).size(), 2u);
    kill(run, *gromlets[1]);
    run.game.step(2);
    EXPECT_EQ(fencesTo(run, *gromlets[0]).size(), 1u);
    EXPECT_EQ(fencesTo(run, *gromlets[2]).size(), 1u);
    EXPECT_TRUE(gromlets[0]->isAlive());
    EXPECT_EQ(run.game.runInAgreement(4), "");
}

// Shooting the barrier kills the fences of the group in play at once and
// those of a held group as it comes in; the enemies stay, and the wave goes
// on until they are down.
TEST(FenceWavesBehaviourTest, TheBarrierTakesEveryFenceWithIt)
{
    WaveRun run(42, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    run.runTo(2.5);
    EXPECT_TRUE(objectsOf<Fence>(run)[0]->isOn());
    // Among the ships once it has risen, though its curves overshoot the
    // narrow band; the chick hovers over the top. Both wander on curves
    // whose handles are 200 long, and a cubic strays at most 3/4 of its
    // handles' length beyond the hull of its ends.
    constexpr float STRAY = 0.75f * 200 + 1;
    BarrierC1& barrier = *objectsOf<BarrierC1>(run).front();
    const std::vector<Chick*> chicks = objectsOf<Chick>(run);
    for (double t = 6; t < 18; t += 1) {
        run.runTo(t);
        EXPECT_LT(barrier.position.y, -0.7f * 240 + STRAY) << t;
        EXPECT_GT(barrier.position.y, -0.8f * 240 - STRAY) << t;
        EXPECT_GT(chicks[0]->position.y, 0.5f * 240 - STRAY) << t;
    }
    kill(run, barrier);
    run.game.step(2);
    EXPECT_EQ(aliveFences(run), 24);
    kill(run, *chicks[0]);
    run.game.step(10);
    EXPECT_EQ(aliveFences(run), 21);
    EXPECT_TRUE(run.fighting());
    EXPECT_TRUE(run.killEverythingUntilClear(60));
    EXPECT_EQ(run.disagreement, "");
}

// Variant 1's upward fences leave 50 units round each post, the others 35.
TEST(FenceWavesBehaviourTest, TheMetalGridLeavesMoreRoomAroundUpwardPosts)
{
    WaveRun run(85, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    std::map<Enemy*, int> rowOf;
    const std::vector<EnemyGroup*> rows = objectsOf<EnemyGroup>(run);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (GromletMetal* gromlet : objectsOf<GromletMetal>(run)) {
            if (gromlet->group.target == rows[r])
                rowOf[gromlet] = int(r);
        }
    }
    int upward = 0;
    for (const Fence* fence : objectsOf<Fence>(run)) {
        const bool bUpward = rowOf.at(fence->getPostA()) != rowOf.at(fence->getPostB());
        upward += bUpward ? 1 : 0;
        EXPECT_FLOAT_EQ(fence->postRadius, bUpward ? 50 : 35);
    }
    EXPECT_GT(upward, 0);
}

}  // namespace
