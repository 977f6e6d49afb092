#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/GameServer.h"
#include "harness/HeadlessGame.h"
#include "harness/Pilot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int SYSTEMS = 12;
constexpr int WAVES_PER_SYSTEM = 10;
// From the start of the game: the system's arrival, then its first wave.
constexpr double RUNNING_LIMIT = 30;
constexpr double PLAYED_SECONDS = 1;

const GameController& hostController(HeadlessGame& game)
{
    return *HeadlessGame::rootOf(game.host())->gameController;
}

// The whole campaign is too long for every change: each star system's
// first wave is played for a second by four pilots instead, host and
// three clients, every peer showing the game and agreeing with the host at
// every network tick.
class SystemFirstWavesTest : public ::testing::TestWithParam<int> {};

TEST_P(SystemFirstWavesTest, FourPilotsAgreeAtEveryNetworkTick)
{
    const int wave = GetParam() * WAVES_PER_SYSTEM;
    HeadlessGame game(
        {.kind = GameSetup::Kind::NETWORK, .players = 4, .startWave = wave, .bEveryPeerShows = true});
    ASSERT_TRUE(game.join());
    std::vector<Pilot> pilots;
    for (int player = 0; player < game.clientCount(); ++player)
        pilots.emplace_back(game, player);
    // The system's arrival is the same in every system: only its wave is
    // compared, which keeps the whole table cheap enough for every change.
    for (double waited = 0; waited < RUNNING_LIMIT && hostController(game).state != GameController::STATE_WAVE_RUNNING;
         waited += HeadlessGame::FRAME)
        game.step();
    ASSERT_EQ(hostController(game).state, GameController::STATE_WAVE_RUNNING);
    const int ticksBefore = game.hostTicks;
    for (double played = 0; played < PLAYED_SECONDS; played += HeadlessGame::FRAME) {
        for (Pilot& pilot : pilots)
            pilot.fly();
        ASSERT_EQ(game.stepAndCompare(), "") << "after " << played << " s of wave " << wave;
    }
    EXPECT_GT(game.hostTicks, ticksBefore);
    EXPECT_EQ(hostController(game).waveIndex, wave);
}

INSTANTIATE_TEST_SUITE_P(EveryStarSystem, SystemFirstWavesTest, ::testing::Range(0, SYSTEMS));

}  // namespace
