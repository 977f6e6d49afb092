/*
 * Runs a scripted boss wave in a simulated network game and checks that the peers go through it
 * together. BossFight brings the game to the prelude or to the boss and finds a given peer's wave,
 * controller and boss; runUntil then steps the game until a condition holds or its limit is
 * reached. The tests cover the timing of the script after the astronaut's death, a boss killed
 * early, and a network game with a single player.
 */
#include "BossFight.h"

#include "game/enemies/Astronaut.h"

#include <gtest/gtest.h>

namespace {

using WaveState = WaveBossSuperChickA::State;

constexpr double FRAME = HeadlessGame::FRAME;

TEST(WaveBossSuperChickATest, TheAstronautHoldsThePreludeAndItsEndBringsTheBossInOnTime)
{
    BossFight fight;
    fight.game.shipsOnlyWatch();
    fight.runToPrelude();
    const GameController& host = BossFight::controllerOf(fight.game.host());
    EXPECT_TRUE(host.currentWave->bBossWave);
    // The dynamic_cast gives null if the wave's first enemy is of another class, and the assertion
    // then ends the test before the pointer is used.
    auto* astronaut = dynamic_cast<Astronaut*>(static_cast<OxaBase*>(host.enemies->firstChild));
    ASSERT_NE(astronaut, nullptr);
    fight.game.step(int(20 / FRAME));
    for (const NetRole* peer : fight.game.peers()) {
        EXPECT_EQ(BossFight::waveOf(*peer)->state, WaveState::STATE_ASTRONAUT) << "the astronaut roams on";
        EXPECT_NE(peer->findObject(astronaut->objectUID), nullptr);
    }

    fight.kill(*astronaut);
    const double end = fight.game.time;
    // The times are seconds since the kill, not lengths of states: the remark starts at 3.0 and
    // the cry at 8.5, so the remark lasts 5.5 s. Music and fight share 24.0 because the last state
    // follows within the tolerance.
    const struct {
        int32_t state;
        double after;
    } script[] = {{WaveState::STATE_FADE, 0},   {WaveState::STATE_REMARK, 3.0}, {WaveState::STATE_CRY, 8.5},
                  {WaveState::STATE_BOSS, 11.5}, {WaveState::STATE_MUSIC, 24.0}, {WaveState::STATE_FIGHT, 24.0}};
    for (const auto& step : script) {
        SCOPED_TRACE(step.state);
        ASSERT_TRUE(fight.runUntil([&] {
            for (const NetRole* peer : fight.game.peers()) {
                // Waiting for "at least" this state needs the state values to rise in script
                // order. It also accepts a peer that has already gone on, as from music to fight.
                if (BossFight::waveOf(*peer)->state < step.state)
                    return false;
            }
            return true;
        }, 30));
        EXPECT_NEAR(fight.game.time - end, step.after, 0.1);
        if (step.state == WaveState::STATE_CRY) {
            for (const NetRole* peer : fight.game.peers())
                EXPECT_EQ(BossFight::controllerOf(*peer).zoom, WaveBossSuperChickA::BOSS_ZOOM);
        }
        if (step.state == WaveState::STATE_BOSS) {
            for (const NetRole* peer : fight.game.peers())
                EXPECT_EQ(BossFight::bossOf(*peer)->health, BossSuperChickA::HEALTH);
        }
    }
    EXPECT_EQ(host.musicTrack, 5) << "the boss-fight music";
    EXPECT_EQ(host.state, GameController::STATE_WAVE_RUNNING) << "the boss is still there";
}

// A boss destroyed within the music's delay still lets the script run to
// its end, and only then does the wave close the star system.
TEST(WaveBossSuperChickATest, AnEarlyBossDeathEndsTheWaveAndTheStarSystemAfterTheLastState)
{
    BossFight fight;
    fight.runToBoss();
    BossSuperChickA* boss = BossFight::bossOf(fight.game.host());
    fight.kill(*boss);
    const GameController& host = BossFight::controllerOf(fight.game.host());
    EXPECT_EQ(host.state, GameController::STATE_WAVE_RUNNING);
    EXPECT_FALSE(host.currentWave->isFinished());

    // By the script's times the boss enters at 11.5 s and the last state at 24.0 s, so about 12.5
    // s are still to run.
    ASSERT_TRUE(fight.runUntil([&] { return host.state == GameController::STATE_WAVE_CLEAR; }, 15));
    EXPECT_EQ(BossFight::waveOf(fight.game.host())->state, WaveState::STATE_FIGHT);
    ASSERT_TRUE(fight.runUntil([&] { return host.state == GameController::STATE_SYSTEM_CLEAR; }, 30));
    // The wait above watched the host alone; these ten frames let the clients follow.
    fight.game.step(10);
    for (const NetRole* peer : fight.game.peers())
        EXPECT_EQ(BossFight::controllerOf(*peer).state, GameController::STATE_SYSTEM_CLEAR);
}

// The satellite tip is for a solo game alone: a network game down to one
// player plays the cry and brings the boss in on every peer.
TEST(WaveBossSuperChickATest, ANetworkGameOfOnePlayerPassesTheCry)
{
    BossFight fight(1, 1);
    fight.runToBoss();
    for (const NetRole* peer : fight.game.peers())
        EXPECT_GE(BossFight::waveOf(*peer)->state, WaveState::STATE_BOSS);
}

}  // namespace
