#include "game/waves/DebugPicture.h"
#include "game/waves/WaveRun.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// No wave of the campaign shows the debug picture in the seconds that bring
// its formations, bosses and first shots onto a player's screen: every
// object wears its own picture from the first frame it is drawn in.
TEST(DebugPictureInEveryWaveTest, APlayerSeesNoDebugPictureInAnyWave)
{
    constexpr double SECONDS = 20;
    for (int wave = 0; wave < 120; ++wave) {
        SCOPED_TRACE(wave);
        WaveRun run(wave, {.kind = GameSetup::Kind::SOLO, .bFirstClientShows = true}, WaveRun::Ships::IN_PLAY);
        const std::vector<double> shown = debugPictureFrames(run, SECONDS);
        EXPECT_TRUE(shown.empty()) << shown.size() << " frames showed it, the first at " << shown.front() << " s";
    }
}

}  // namespace
