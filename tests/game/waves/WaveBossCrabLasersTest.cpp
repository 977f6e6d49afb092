#include "WaveRun.h"

#include "engine/base/TextId.h"
#include "game/core/Wave.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The laser crab and the king crab meet four players alone: the body, its
// arms of armoured links and their tips. The links keep the wave going
// until the body is shot down, and every peer agrees all along.
struct CrabWave {
    int slot;
    TextId title;
    float zoom;
    std::map<std::string, int> created;
    int primaries;
};

TEST(WaveBossCrabLasersTest, EachCrabAloneHoldsItsWaveUntilItsBodyIsShotDown)
{
    const CrabWave waves[] = {
        {49,
         TextId::WAVEBOSSCRABB,
         1.0f,
         {{"BossCrabB", 1},
          {"CrabTentacleLaser", 4},
          {"CrabSegmentMetal", 6},
          {"CrabSegmentLaser", 4},
          {"CrabTentacleLaunchC", 0},
          {"NavTargetBezier", 1}},
         10},
        {89,
         TextId::WAVEBOSSCRABC,
         1.5f,
         {{"BossCrabC", 1},
          {"CrabTentacleLaunchC", 2},
          {"CrabTentacleLaunchB", 2},
          {"CrabTentacleLaser", 2},
          {"CrabSegmentMetal", 10},
          {"CrabSegmentLaunch", 4},
          {"CrabSegmentLaser", 2},
          {"NavTargetBezier", 1}},
         16},
    };
    for (const CrabWave& crab : waves) {
        SCOPED_TRACE(crab.slot);
        WaveRun run(crab.slot, {.kind = GameSetup::Kind::NETWORK, .players = 4});
        for (const auto& [className, count] : crab.created)
            EXPECT_EQ(run.count(className), count) << className;
        const Wave& wave = *run.host().currentWave;
        EXPECT_TRUE(wave.bBossWave);
        EXPECT_EQ(wave.titleTextId, int32_t(crab.title));
        EXPECT_FLOAT_EQ(wave.zoom, crab.zoom);
        EXPECT_EQ(run.host().musicTrack, 5) << "the boss-fight track";

        ASSERT_EQ(run.game.runInAgreement(25), "");
        EXPECT_TRUE(run.fighting()) << "links never die, so the wave waits for the body";
        EXPECT_EQ(run.host().primaryEnemyCount, crab.primaries);
        EXPECT_TRUE(run.killEverythingUntilClear(30));
        EXPECT_EQ(run.disagreement, "");
        EXPECT_EQ(run.kills, 1);
        EXPECT_EQ(run.game.runInAgreement(10), "");
    }
}

}  // namespace
