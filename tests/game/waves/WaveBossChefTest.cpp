#include "WaveRun.h"

#include "engine/base/TextId.h"
#include "game/core/Wave.h"

#include <gtest/gtest.h>

namespace {

constexpr int CHEF_WAVE = 99;

// Four players meet the chef and nothing else: its body and two arms. The
// arms go with the body, which alone ends the wave, and every peer agrees
// all along.
TEST(WaveBossChefTest, TheChefAloneHoldsTheWaveUntilItIsShotDown)
{
    WaveRun run(CHEF_WAVE, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    const std::map<std::string, int> created = {{"BossChefA", 1}, {"ChefTentacle", 2}, {"BulletLaunchFood", 0}};
    for (const auto& [className, count] : created)
        EXPECT_EQ(run.count(className), count) << className;
    const Wave& wave = *run.host().currentWave;
    EXPECT_TRUE(wave.bBossWave);
    EXPECT_EQ(wave.titleTextId, int32_t(TextId::WAVEBOSSCHEF));
    EXPECT_EQ(run.host().musicTrack, 5) << "the boss-fight track";

    ASSERT_EQ(run.game.runInAgreement(40), "");
    EXPECT_TRUE(run.fighting());
    EXPECT_EQ(run.host().primaryEnemyCount, 3);
    EXPECT_TRUE(run.killEverythingUntilClear(30));
    EXPECT_EQ(run.disagreement, "");
    EXPECT_EQ(run.kills, 1);
    EXPECT_EQ(run.game.runInAgreement(20), "");
}

}  // namespace
