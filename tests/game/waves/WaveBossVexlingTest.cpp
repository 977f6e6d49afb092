#include "WaveRun.h"

#include "engine/base/TextId.h"
#include "game/bosses/BossVexlingChunk.h"
#include "game/core/CollisionCircle.h"
#include "game/core/Wave.h"
#include "game/enemies/EnemyGroup.h"
#include "game/weapons/BulletBossVexlingChunk.h"
#include "game/weapons/Satellite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

constexpr int MOTHERSHIP_WAVE = 69;

// A chunk's cell in the picture, from its place in the ship.
std::pair<int, int> cellOf(const BossVexlingChunk& chunk, const EnemyGroup& ship)
{
    const Vec3 offset = chunk.navigator->position - ship.navigator->position;
    return {int(std::lround((offset.x + 252) / 36)), int(std::lround((126 - offset.y) / 36))};
}

BossVexlingChunk* chunkAt(WaveRun& run, int column, int row)
{
    const EnemyGroup& ship = *objectsOf<EnemyGroup>(run).front();
    for (BossVexlingChunk* chunk : objectsOf<BossVexlingChunk>(run)) {
        if (cellOf(*chunk, ship) == std::pair{column, row})
            return chunk;
    }
    return nullptr;
}

void kill(WaveRun& run, Enemy& enemy)
{
    RoleScope scope(run.game.host());
    enemy.rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
}

void hit(WaveRun& run, Enemy& enemy, int32_t amount)
{
    RoleScope scope(run.game.host());
    auto* circle = static_cast<CollisionCircle*>(enemy.circles.firstChild);
    circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), amount, int32_t(DAMAGE_SHOT), enemy.position.x,
                                 enemy.position.y, Unsent(enemy.position.z));
}

bool onGrid(float value)
{
    return std::fabs(value / 9 - std::round(value / 9)) < 1e-4f;
}

// Four players meet a ship of 85 chunks in one group. At the start only
// the bottom row and the chunk with a gap beneath it are open to fire; the ship moves in steps of 9 units; the wave ends when the
// last chunk is down.
TEST(WaveBossVexlingTest, TheShipOpensFromBelowAndEndsWithItsLastChunk)
{
    WaveRun run(MOTHERSHIP_WAVE, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    EXPECT_EQ(run.count("BossVexlingChunk"), 85);
    EXPECT_EQ(run.count("EnemyGroup"), 1);
    EXPECT_EQ(run.count("SharedPath"), 1);
    const Wave& wave = *run.host().currentWave;
    EXPECT_TRUE(wave.bBossWave);
    EXPECT_EQ(wave.titleTextId, int32_t(TextId::WAVEBOSSVEXLING));
    EXPECT_EQ(run.host().musicTrack, Wave::BOSS_MUSIC);

    ASSERT_EQ(run.game.runInAgreement(6), "");
    const EnemyGroup& ship = *objectsOf<EnemyGroup>(run).front();
    std::set<std::pair<int, int>> exposed;
    for (const BossVexlingChunk* chunk : objectsOf<BossVexlingChunk>(run)) {
        if (chunk->isExposed())
            exposed.insert(cellOf(*chunk, ship));
        EXPECT_TRUE(onGrid(chunk->position.x) && onGrid(chunk->position.y));
    }
    const std::set<std::pair<int, int>> open = {{1, 7}, {3, 7}, {5, 7}, {9, 7}, {11, 7}, {13, 7}, {7, 6}};
    EXPECT_EQ(exposed, open);

    EXPECT_TRUE(run.killEverythingUntilClear(60));
    EXPECT_EQ(run.disagreement, "");
    EXPECT_EQ(run.kills, 85);
    EXPECT_EQ(run.game.runInAgreement(10), "");
}

// A chunk is shielded while any of the three chunks beneath it lives, and
// shots do it no harm; once the last of them is gone it opens for good.
TEST(WaveBossVexlingTest, AChunkOpensOnlyWhenAllThreeBeneathItAreGone)
{
    WaveRun run(MOTHERSHIP_WAVE, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    run.runTo(1);
    BossVexlingChunk* target = chunkAt(run, 2, 5);
    ASSERT_NE(target, nullptr);
    hit(run, *target, 1000);
    run.runTo(1.2);
    EXPECT_EQ(target->health, 2500) << "shielded";

    for (const auto& [column, row] : {std::pair{2, 6}, std::pair{1, 6}}) {
        kill(run, *chunkAt(run, column, row));
        run.runTo(run.fightTime() + 0.2);
        EXPECT_FALSE(target->isExposed()) << "one chunk beneath it still lives";
    }
    kill(run, *chunkAt(run, 3, 6));
    run.runTo(run.fightTime() + 0.2);
    EXPECT_TRUE(target->isExposed());
    hit(run, *target, 1000);
    run.runTo(run.fightTime() + 0.2);
    EXPECT_LT(target->health, 2500);
    EXPECT_EQ(run.game.runInAgreement(6), "");
}

// Where the fight is shown, an open chunk is tinted and a shielded one is
// white; the host shows nothing and keeps every chunk white, and the peers
// agree all the same.
TEST(WaveBossVexlingTest, OpenChunksAreTintedWhereTheFightIsShown)
{
    WaveRun run(MOTHERSHIP_WAVE, {.kind = GameSetup::Kind::NETWORK, .players = 2, .bEveryPeerShows = true});
    ASSERT_EQ(run.game.runInAgreement(6), "");
    int tinted = 0;
    for (const BossVexlingChunk* chunk : objectsOf<BossVexlingChunk>(run)) {
        EXPECT_EQ(chunk->color, 0xFFFFFFFFu) << "the host's";
        const auto* shown = dynamic_cast<const BossVexlingChunk*>(run.game.client(0).findObject(chunk->objectUID));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->color, chunk->isExposed() ? BossVexlingChunk::EXPOSED_TINT : 0xFFFFFFFFu);
        tinted += shown->color == BossVexlingChunk::EXPOSED_TINT;
    }
    EXPECT_EQ(tinted, 7) << "the open ones";
}

// Only the last chunk leaves a satellite; it falls out of the picture as
// a piece showing its frame, straight down.
TEST(WaveBossVexlingTest, OnlyTheLastChunkLeavesASatellite)
{
    WaveRun run(MOTHERSHIP_WAVE);
    run.runTo(1);
    std::vector<BossVexlingChunk*> chunks = objectsOf<BossVexlingChunk>(run);
    BossVexlingChunk* last = chunks.back();
    chunks.pop_back();
    const int32_t lastFrame = last->frame;
    for (BossVexlingChunk* chunk : chunks)
        kill(run, *chunk);
    run.runTo(1.5);
    EXPECT_EQ(objectsOf<Satellite>(run).size(), 0u);
    EXPECT_TRUE(run.fighting());
    kill(run, *last);
    run.runTo(1.6);
    EXPECT_EQ(objectsOf<Satellite>(run).size(), 1u);
    const BulletBossVexlingChunk* piece = objectsOf<BulletBossVexlingChunk>(run).back();
    EXPECT_EQ(piece->frameIndex, lastFrame);
    EXPECT_NEAR(piece->direction.y, -1, 1e-5f);
    EXPECT_FLOAT_EQ(piece->speed, 100);
    EXPECT_TRUE(run.waitUntilClear(5));
}

}  // namespace
