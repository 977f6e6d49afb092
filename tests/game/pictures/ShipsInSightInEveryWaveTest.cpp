#include "harness/PilotedGame.h"
#include "harness/ShipsInSight.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two players, flown by pilots, keep their ships in sight on both screens
// through the first minute of every wave, five waves a case: every ship
// with lives left is inside the view whenever it is not exploding or flying
// in.
class ShipsInSightInEveryWaveTest : public ::testing::TestWithParam<int> {};

TEST_P(ShipsInSightInEveryWaveTest, EveryLivingShipStaysInTheView)
{
    constexpr double SECONDS = 60;
    constexpr int WAVES_PER_CASE = 5;
    for (int wave = GetParam() * WAVES_PER_CASE; wave < (GetParam() + 1) * WAVES_PER_CASE; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        PilotedGame piloted(
            {.kind = GameSetup::Kind::NETWORK, .players = 2, .startWave = wave, .bFirstClientShows = true});
        ASSERT_TRUE(piloted.join());
        ShipsInSight sight(piloted.game);
        for (int frame = 0; frame < int(SECONDS / HeadlessGame::FRAME); ++frame) {
            piloted.fly();
            piloted.game.step();
            sight.watch();
        }
        EXPECT_EQ(sight.firstOutOfView, "");
    }
}

INSTANTIATE_TEST_SUITE_P(FiveWaves, ShipsInSightInEveryWaveTest, ::testing::Range(0, 24));

}  // namespace
