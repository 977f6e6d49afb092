#include "WeaponsFixture.h"

#include "game/weapons/Shockwave.h"

#include <utility>

namespace {

class ShotAgreementTest : public WeaponsTest {
protected:
    ShotAgreementTest() : WeaponsTest({.kind = GameSetup::Kind::NETWORK, .players = 2, .seed = 7}) {}

    // Every peer's copy of each enemy took the same hits as the host's.
    void expectSameHits(const std::vector<TestEnemy*>& enemies)
    {
        size_t total = 0;
        for (const TestEnemy* enemy : enemies) {
            total += enemy->hits.size();
            for (int i = 0; i < game.clientCount(); ++i) {
                const TestEnemy* copy = on(game.client(i), enemy);
                ASSERT_NE(copy, nullptr);
                ASSERT_EQ(copy->hits.size(), enemy->hits.size()) << "client " << i;
                for (size_t k = 0; k < copy->hits.size(); ++k) {
                    EXPECT_EQ(copy->hits[k].amount, enemy->hits[k].amount);
                    EXPECT_EQ(copy->hits[k].kind, enemy->hits[k].kind);
                }
            }
        }
        EXPECT_GT(total, 10u);
    }
};

// The host's player holds fire; the shots, the shared draws and the hits
// come out the same on every peer. Shots in flight may trail on the clients
// by a tick, so the peers are compared once every shot has ended.
TEST_F(ShotAgreementTest, MachineGunAndSwarmHitsAgreeOnEveryPeer)
{
    const Vec3 at = shipPosition();
    std::vector<TestEnemy*> enemies;
    for (int i = 0; i < 8; ++i)
        enemies.push_back(enemyAt(at.x - 140 + 40 * float(i), at.y + 350 + 10 * float(i % 3), 12));
    for (const auto& [type, level] : {std::pair{7, 20}, std::pair{8, 5}}) {
        arm(type, level);
        holdFire(true);
        game.step(40);
        holdFire(false);
        game.step(180);
        EXPECT_TRUE(shots().empty()) << type;
        EXPECT_EQ(game.compareAll(), "") << type;
    }
    expectSameHits(enemies);
}

// A blast's ring grows on every peer as it does on the host, so that all
// hold the same state while it spreads.
TEST_F(ShotAgreementTest, ABlastGrowsAlikeOnEveryPeer)
{
    {
        RoleScope scope(game.host());
        Shockwave::server_create(hostPlayer(), shipPosition() + Vec3(0, 300, 0), {300.0f, 2000, 200, 32, 1.0});
    }
    EXPECT_EQ(game.runInAgreement(6), "");
}

}  // namespace
