/*
 * Tests the pan shield that circles the ship: its orbit, its stopping of enemy shots, its loss on
 * touching an enemy, and its animation. Each test puts pans on the host's ship, steps the game and
 * reads the host's objects, or looks up the peers' copies where the network matters.
 */
#include "WeaponsFixture.h"

#include "game/weapons/Addon.h"
#include "game/weapons/BulletBolt.h"

#include <numbers>
#include <set>

namespace {

constexpr float PI = std::numbers::pi_v<float>;

class AddonTest : public WeaponsTest {};

TEST_F(AddonTest, APanCirclesTheShipAndItsAngleStaysInOneTurnEitherWay)
{
    AddonPanShield* forward = shieldOnShip<AddonPanShield>(50, PI, 0);
    AddonPanShield* backward = shieldOnShip<AddonPanShield>(50, -PI, 0);
    game.step(30);
    const Vec3 at = shipPosition();
    // Thirty frames are half a second, so a rate of PI turns the pan by PI / 2, straight above the
    // ship. The other reaches -PI / 2, which is kept as 3 * PI / 2, straight below.
    EXPECT_NEAR(forward->orbitAngle, PI / 2, 0.01f);
    EXPECT_NEAR(forward->position.x, at.x, 0.5f);
    EXPECT_NEAR(forward->position.y, at.y + 50, 0.5f);
    EXPECT_NEAR(backward->orbitAngle, 3 * PI / 2, 0.01f);
    EXPECT_NEAR(backward->position.y, at.y - 50, 0.5f);
}

// The pan stands above the ship; its circle sits 14 units behind its head.
TEST_F(AddonTest, AnEnemyShotEndsOnThePanAndThePanSurvives)
{
    // A turn rate of 0 holds the pan at its starting angle, in the path of the bolt.
    AddonPanShield* shield = shieldOnShip<AddonPanShield>(50, 0, PI / 2);
    const Vec3 at = shipPosition();
    launch<BulletBolt4>(hostController().enemyShots,
                        [&](BulletBolt4& bolt) { bolt.rpc_local_fire(at.x, at.y + 200, 0.0f, -PI / 2, 600.0f); });
    // At 600 units a second the bolt would cover the 200 units to the ship in 20 frames, so 60
    // leave it ample time to strike if the pan let it through.
    game.step(60);
    EXPECT_TRUE(shots(hostController().enemyShots).empty());
    EXPECT_EQ(ship().state, PlayerObject::STATE_ALIVE);
    EXPECT_FALSE(shield->bDead);
    EXPECT_EQ(shots(ship().addons).size(), 1u);
}

TEST_F(AddonTest, APanThatTouchesAnEnemyIsLostOnEveryPeer)
{
    AddonPanShield* shield = shieldOnShip<AddonPanShield>(50, 0, PI / 2);
    game.step(2);
    // The id is taken while the pan lives, since the pointer must not be read once the pan is
    // lost.
    const int id = shield->objectUID;
    const Vec3 at = shipPosition();
    enemyAt(at.x - 14, at.y + 50, 10);
    game.step(10);
    for (NetRole* peer : game.peers())
        EXPECT_EQ(peer->findObject(id), nullptr);
}

class AddonShowTest : public WeaponsTest {
protected:
    AddonShowTest() : WeaponsTest({.kind = GameSetup::Kind::NETWORK, .players = 2, .bEveryPeerShows = true}) {}
};

// Where the game is shown the pan swings back and forth through its frames;
// the host shows nothing and keeps its first frame, and the peers agree all
// the same.
TEST_F(AddonShowTest, APansFramesTurnWhereTheGameIsShown)
{
    AddonPanShield* shield = shieldOnShip<AddonPanShield>(50, PI, 0);
    const Skin* const first = shield->pSkin;
    ASSERT_EQ(game.runInAgreement(2), "") << "the pan reaches the clients";
    // The set keeps each skin once, so frames that come round again on the way back do not raise
    // the count.
    std::set<const Skin*> shown;
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_EQ(game.stepAndCompare(), "") << frame;
        const AddonPanShield* seen = on(game.client(0), shield);
        ASSERT_NE(seen, nullptr);
        shown.insert(seen->pSkin);
    }
    EXPECT_EQ(shield->pSkin, first) << "the host's";
    EXPECT_GE(shown.size(), 3u) << "back and forth through the frames";
}

}  // namespace
