#include "WaveRun.h"

#include "engine/base/TextId.h"
#include "game/bosses/BossCrabA.h"
#include "game/core/Wave.h"

#include <gtest/gtest.h>

namespace {

constexpr int CRAB_WAVE = 19;

// Four players meet the crab and nothing else: its body, four throwing arms
// of two armoured links and a cup. The arms' links keep the wave going
// until the body is shot down, and every peer agrees all along.
TEST(WaveBossCrabATest, TheCrabAloneHoldsTheWaveUntilItsBodyIsShotDown)
{
    WaveRun run(CRAB_WAVE, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    const std::map<std::string, int> created = {{"BossCrabA", 1},         {"CrabTentacleLaunchC", 2},
                                                {"CrabTentacleLaunchA", 2}, {"CrabSegmentMetal", 8},
                                                {"CrabSegmentLaunch", 4}, {"NavTargetBezier", 1}};
    for (const auto& [className, count] : created)
        EXPECT_EQ(run.count(className), count) << className;
    const Wave& wave = *run.host().currentWave;
    EXPECT_TRUE(wave.bBossWave);
    EXPECT_EQ(wave.titleTextId, int32_t(TextId::WAVEBOSSCRABA));
    EXPECT_EQ(run.host().musicTrack, 5) << "the boss-fight track";

    ASSERT_EQ(run.game.runInAgreement(40), "");
    EXPECT_TRUE(run.fighting()) << "links never die, so the wave waits for the body";
    EXPECT_EQ(run.host().primaryEnemyCount, 12);
    EXPECT_TRUE(run.killEverythingUntilClear(30));
    EXPECT_EQ(run.disagreement, "");
    EXPECT_EQ(run.kills, 1);
    EXPECT_EQ(run.game.runInAgreement(20), "");
}

}  // namespace
