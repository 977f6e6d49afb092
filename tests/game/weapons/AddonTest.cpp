#include "WeaponsFixture.h"

#include "game/weapons/Addon.h"
#include "game/weapons/BulletBolt.h"

#include <numbers>

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// The host's pans see the field the test enemies see: its circle counts only
// inside it.
class AddonTest : public WeaponsTest {
protected:
    AddonPanShield* pan(float radius, float speed, float offset)
    {
        auto* shield = launch<AddonPanShield>(targets, [&](AddonPanShield& created) {
            created.rpc_local_construct(hostPlayer(), radius, speed, offset);
        });
        field = hostField();
        shield->field = &field;
        return shield;
    }

    GameField field;
};

TEST_F(AddonTest, APanCirclesTheShipAndItsAngleStaysInOneTurnEitherWay)
{
    TestShip* ship = shipAt(0, -100, PI / 2);
    AddonPanShield* forward = pan(50, PI, 0);
    AddonPanShield* backward = pan(50, -PI, 0);
    game.step(30);
    EXPECT_NEAR(forward->orbitAngle, PI / 2, 0.01f);
    EXPECT_NEAR(forward->position.x, ship->position.x, 0.5f);
    EXPECT_NEAR(forward->position.y, ship->position.y + 50, 0.5f);
    EXPECT_NEAR(backward->orbitAngle, 3 * PI / 2, 0.01f);
    EXPECT_NEAR(backward->position.y, ship->position.y - 50, 0.5f);
}

// The pan stands above the ship; its circle sits 14 units behind its head.
TEST_F(AddonTest, AnEnemyShotEndsOnThePanAndThePanSurvives)
{
    TestShip* ship = shipAt(0, -100, PI / 2);
    AddonPanShield* shield = pan(50, 0, PI / 2);
    launch<BulletBolt4>(hostController().enemyShots,
                        [](BulletBolt4& bolt) { bolt.rpc_local_fire(0.0f, 100.0f, 0.0f, -PI / 2, 600.0f); });
    game.step(60);
    EXPECT_TRUE(shots(hostController().enemyShots).empty());
    EXPECT_EQ(ship->hitsTaken, 0);
    EXPECT_FALSE(shield->bDead);
    EXPECT_EQ(shots(targets).size(), 1u);
}

TEST_F(AddonTest, APanThatTouchesAnEnemyIsLostOnEveryPeer)
{
    shipAt(0, -100, PI / 2);
    AddonPanShield* shield = pan(50, 0, PI / 2);
    game.step(2);
    const int id = shield->objectUID;
    enemyAt(-14, -50, 10);
    game.step(10);
    for (NetRole* peer : game.peers())
        EXPECT_EQ(peer->findObject(id), nullptr);
}

}  // namespace
