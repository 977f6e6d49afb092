#include "WaveRun.h"

#include "engine/base/TextId.h"
#include "engine/media/EngineMedia.h"
#include "game/bosses/BossInfiniChickA.h"
#include "game/bosses/BossSuperChick.h"
#include "game/core/MyRootObject.h"
#include "game/core/Wave.h"
#include "game/enemies/Fence.h"
#include "game/weapons/BulletBolt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

namespace {

constexpr int TWINS_WAVE = 39;
constexpr float PI = std::numbers::pi_v<float>;

using TwinState = BossInfiniChickA::State;

// The host kills one enemy as a player's shot would.
void killOnHost(WaveRun& run, Enemy& enemy)
{
    RoleScope scope(run.game.host());
    OxaBase* saved = OXA_MEDIA->currentContext;
    OXA_MEDIA->currentContext = run.host().blenderContext;
    enemy.rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
    OXA_MEDIA->currentContext = saved;
}

// The two chick bodies are kinds apart: a group that replaces a dying
// member by its kind must never take one for the other.
TEST(ChickBossKindsTest, TheInfiniChickIsNoKindOfTheSuperChick)
{
    const RuntimeClass& super = BossSuperChick::classRecord;
    const RuntimeClass& infini = BossInfiniChick::classRecord;
    EXPECT_FALSE(infini.isKindOf(super));
    EXPECT_FALSE(super.isKindOf(infini));
    EXPECT_FALSE(BossInfiniChickA::classRecord.isKindOf(super));
    EXPECT_TRUE(BossInfiniChickA::classRecord.isKindOf(infini));
    EXPECT_TRUE(infini.isKindOf(Enemy::classRecord));
}

// A chick boss is drawn as parts that its own transform places. From the
// frame that brings the twins to the player's screen, through their drop
// into the field, no part shows while its chick still waits below the
// field: none shows at the field's middle, where it was made, before the
// chick's first tick.
TEST(ChickBossArrivalTest, NoPartShowsBeforeItsChickIsPlaced)
{
    WaveRun run(TWINS_WAVE, {.kind = GameSetup::Kind::SOLO, .bFirstClientShows = true});
    int drawn = 0;
    std::vector<double> early;
    while (run.fightTime() < 2.0) {
        run.game.drawClient(0);
        const OxaBase* enemies = run.controllerOf(run.game.client(0)).enemies;
        for (const BasicLink* link = enemies->firstChild; link; link = link->next) {
            const auto* chick = dynamic_cast<const BossInfiniChick*>(static_cast<const OxaBase*>(link));
            if (!chick)
                continue;
            for (const Renderable* part : {&chick->body, &chick->bodyOverlay, &chick->limbStrips[0],
                                           &chick->limbStrips[1], &chick->limbPieces[0], &chick->limbPieces[1],
                                           &chick->head, &chick->apron}) {
                if (part->bHidden || !part->bVisible)
                    continue;
                ++drawn;
                if (chick->position.y == Enemy::PARKED_Y)
                    early.push_back(run.fightTime());
            }
        }
        run.game.step();
    }
    EXPECT_GT(drawn, 60) << "the twins show as they drop in";
    EXPECT_TRUE(early.empty()) << early.size() << " parts drawn early, the first at " << early.front() << " s";
}

TEST(BossInfiniChickATest, TheSpiralTurnsByEighthsAndShiftsByASixteenthAfterEightPairs)
{
    const struct {
        int32_t pairs;
        int32_t pattern;
        float angle;
    } cases[] = {{0, 0, 0},           {1, 0, PI / 8},           {7, 0, 7 * PI / 8},      {8, 0, PI + PI / 16},
                 {11, 0, 11 * PI / 8 + PI / 16}, {1, 1, -PI / 8}, {2, 1, -PI / 4}, {8, 1, -(PI + PI / 16)}};
    for (const auto& c : cases)
        EXPECT_NEAR(BossInfiniChickA::spiralAngle(c.pairs, c.pattern), c.angle, 1e-5) << c.pairs << " " << c.pattern;
}

// Four players meet the twins and their fence, zoomed out: both drop in on
// their own side, lap the oval together and fire their spirals of twelve
// pairs; every peer agrees all along. One twin's death takes the fence with
// it, the other holds the wave until it falls too.
TEST(WaveBossInfiniChickTest, TheTwinsAndTheirFenceHoldTheWaveUntilBothFall)
{
    WaveRun run(TWINS_WAVE, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    EXPECT_EQ(run.count("BossInfiniChickA"), 2);
    EXPECT_EQ(run.count("Fence"), 1);
    const Wave& wave = *run.host().currentWave;
    EXPECT_TRUE(wave.bBossWave);
    EXPECT_EQ(wave.titleTextId, int32_t(TextId::WAVEBOSSINFINICHICK));
    EXPECT_EQ(wave.zoom, 2.0f);
    EXPECT_EQ(run.host().musicTrack, 5) << "the boss-fight track";

    const std::vector<BossInfiniChickA*> twins = objectsOf<BossInfiniChickA>(run);
    const std::vector<Fence*> fences = objectsOf<Fence>(run);
    ASSERT_EQ(twins.size(), 2u);
    ASSERT_EQ(fences.size(), 1u);
    EXPECT_EQ(twins[0]->pattern, 0);
    EXPECT_EQ(twins[1]->pattern, 1);
    EXPECT_EQ(fences[0]->getPostA(), twins[0]) << "post A is the left twin";
    EXPECT_EQ(fences[0]->getPostB(), twins[1]);
    EXPECT_EQ(twins[0]->health, BossInfiniChick::HEALTH);

    // Both reach the centre line on their own side at the same moment.
    const auto rect = run.host().getPlayRect();
    const float x0 = 0.375f * (rect[2] - rect[0]);
    while (run.fightTime() < 4.8)
        ASSERT_EQ(run.game.stepAndCompare(), "") << "at " << run.fightTime();
    EXPECT_NEAR(twins[0]->navigator->position.x, -x0, 1);
    EXPECT_NEAR(twins[1]->navigator->position.x, x0, 1);
    for (const BossInfiniChickA* twin : twins)
        EXPECT_NEAR(twin->navigator->position.y, 0, 20);

    // Each spiral fires 24 large bolts; after it the twins only roam,
    // tremble and fire volleys.
    std::set<int> pairBolts;
    std::set<int32_t> statesAfterSpiral;
    bool spiralDone = false;
    while (run.fightTime() < 40) {
        const std::string difference = run.game.stepAndCompare();
        ASSERT_EQ(difference, "") << "at " << run.fightTime();
        for (const BasicLink* link = run.host().enemyShots->firstChild; link; link = link->next) {
            if (auto* bolt = dynamic_cast<const BulletBolt1Large*>(static_cast<const OxaBase*>(link)))
                pairBolts.insert(bolt->objectUID);
        }
        if (twins[0]->state == TwinState::STATE_ROAM && twins[1]->state == TwinState::STATE_ROAM)
            spiralDone = true;
        if (spiralDone)
            statesAfterSpiral.insert(twins[0]->state);
    }
    EXPECT_TRUE(spiralDone);
    EXPECT_EQ(pairBolts.size(), 48u);
    EXPECT_EQ(statesAfterSpiral, (std::set<int32_t>{TwinState::STATE_REPEAT, TwinState::STATE_ROAM,
                                                     TwinState::STATE_CHARGE, TwinState::STATE_VOLLEY}));
    EXPECT_GT(run.count("BulletBolt2Green"), 0);

    killOnHost(run, *twins[0]);
    run.game.step(3);
    EXPECT_EQ(run.count("Fence"), 0) << "the fence dies with either twin";
    EXPECT_EQ(run.count("BossInfiniChickA"), 1);
    ASSERT_EQ(run.game.runInAgreement(20), "");
    EXPECT_TRUE(run.fighting()) << "the other twin holds the wave";
    EXPECT_TRUE(run.killEverythingUntilClear(30));
    EXPECT_EQ(run.disagreement, "");
    EXPECT_EQ(run.kills, 1);
}

}  // namespace
