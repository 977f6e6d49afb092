#include "WaveRun.h"

#include "engine/base/TextId.h"
#include "game/bosses/BossChef.h"
#include "game/bosses/BossCrab.h"
#include "game/bosses/ChefTentacle.h"
#include "game/core/Wave.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace {

constexpr int CRAB_WAVE = 19;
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

template <class Boss>
const Boss* bossOf(WaveRun& run, const NetRole& peer)
{
    for (const BasicLink* link = run.controllerOf(peer).enemies->firstChild; link; link = link->next) {
        if (const auto* boss = dynamic_cast<const Boss*>(static_cast<const OxaBase*>(link)))
            return boss;
    }
    return nullptr;
}

// The crab starts its engine as it arrives on a peer, a newcomer's too; the
// chef starts its own with its construction alone, which a player who joins
// in the middle of the fight never saw.
TEST(WaveBossChefTest, ANewcomerHearsTheCrabsEngineButNotTheChefs)
{
    const struct {
        int wave;
        std::function<bool(WaveRun&, const NetRole&)> hums;
        bool bNewcomerHears;
    } cases[] = {
        {CRAB_WAVE, [](WaveRun& run, const NetRole& peer) { return bossOf<BossCrab>(run, peer)->loopSound.isPlaying(); },
         true},
        {CHEF_WAVE, [](WaveRun& run, const NetRole& peer) { return bossOf<BossChef>(run, peer)->loopSound.isPlaying(); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wave);
        WaveRun run(c.wave, {.kind = GameSetup::Kind::NETWORK, .players = 1, .bFirstClientShows = true});
        ASSERT_EQ(run.game.runInAgreement(10), "");
        EXPECT_TRUE(c.hums(run, run.game.client(0)));
        run.game.addLatePlayer(true);
        for (int frame = 0; frame < 600 && !run.game.everyoneJoined(); ++frame)
            ASSERT_EQ(run.game.stepAndCompare(), "");
        ASSERT_TRUE(run.game.everyoneJoined());
        EXPECT_EQ(c.hums(run, run.game.client(1)), c.bNewcomerHears);
    }
}

// The chef's body and apron, and each arm's strip and hand, are drawn apart
// from the objects that place them. From the frame that brings the chef to
// the player's screen, through its first second of swooping in from above,
// no part shows while its object still waits below the field: none shows
// at the field's middle, where it was made, before its object's first tick.
TEST(ChefArrivalTest, NoPartShowsBeforeItsObjectIsPlaced)
{
    WaveRun run(CHEF_WAVE, {.kind = GameSetup::Kind::SOLO, .bFirstClientShows = true});
    int drawn = 0;
    std::vector<double> early;
    const auto check = [&](const Enemy& owner, std::initializer_list<const Renderable*> parts) {
        for (const Renderable* part : parts) {
            if (!part->bVisible)
                continue;
            ++drawn;
            if (owner.position.y == Enemy::PARKED_Y)
                early.push_back(run.fightTime());
        }
    };
    while (run.fightTime() < 1.0) {
        run.game.drawClient(0);
        if (const BossChef* chef = bossOf<BossChef>(run, run.game.client(0))) {
            check(*chef, {&chef->body, &chef->apron});
            for (const BasicLink* link = chef->firstChild; link; link = link->next) {
                if (const auto* arm = dynamic_cast<const ChefTentacle*>(static_cast<const OxaBase*>(link)))
                    check(*arm, {&arm->arm, &arm->hand});
            }
        }
        run.game.step();
    }
    EXPECT_GT(drawn, 60) << "the parts show as the chef swoops in";
    EXPECT_TRUE(early.empty()) << early.size() << " parts drawn early, the first at " << early.front() << " s";
}

}  // namespace
