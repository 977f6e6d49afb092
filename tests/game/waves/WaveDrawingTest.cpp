#include "DebugPicture.h"
#include "WaveRun.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What a player sees of the egg city's fight, frame by frame, never shows
// the debug picture: its huge bolts, like every shot, wear their own
// picture from the frame that brings them.
TEST(WaveDrawingTest, APlayerSeesNoDebugPictureInTheEggCitysFight)
{
    constexpr int EGG_CITY = 59;
    constexpr double SECONDS = 45;
    WaveRun run(EGG_CITY, {.kind = GameSetup::Kind::SOLO, .bFirstClientShows = true}, WaveRun::Ships::IN_PLAY);
    int frames = 0;
    bool bFired = false;
    const std::vector<double> shown = debugPictureFrames(run, SECONDS, [&] {
        if (++frames % 10 == 0)
            bFired = bFired || run.count("BulletBolt2Huge") > 0;
    });
    EXPECT_GT(frames, 60 * 20) << "the fight lasted";
    EXPECT_TRUE(bFired) << "the city fired its huge bolts";
    EXPECT_TRUE(shown.empty()) << shown.size() << " frames showed it, the first at " << shown.front() << " s";
}

}  // namespace
