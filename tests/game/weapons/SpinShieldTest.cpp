/*
 * Checks a strip that orbits the ship as a shield: its shape and place on each peer, its motion,
 * what it stops and what ends it. The tests put a SpinShield on the ship with a radius, a turning
 * speed and a starting angle, step the game and read the result from the host's object or, through
 * the peers, from each copy. Where something has to meet the strip, its speed is 0, so that the
 * circle's centre read beforehand is still the place to aim at.
 */
#include "WeaponsFixture.h"

#include "game/core/GameResources.h"
#include "game/effects/BendSkin.h"
#include "game/weapons/BulletBolt.h"
#include "game/weapons/SpinShield.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float PI = std::numbers::pi_v<float>;

class SpinShieldTest : public WeaponsTest {
protected:
    // Needs a shield that has its circle: one refused for its radius has an empty list.
    static Vec3 circleOf(const SpinShield& spin)
    {
        return static_cast<CollisionCircle*>(spin.circles.firstChild)->centre;
    }
};

// Every peer, the host too, owns the strip bent onto its orbit and placed by
// its left end's middle, and its circle stands where the bend takes the
// straight strip's centre; the host alone hides the strip.
TEST_F(SpinShieldTest, EveryPeerOwnsTheStripBentOntoItsOrbit)
{
    constexpr float RADIUS = 80;
    SpinShield* spin = shieldOnShip<SpinShield>(RADIUS, PI, 0);
    game.step(2);
    for (NetRole* peer : game.peers()) {
        SCOPED_TRACE(peer->isServer() ? "host" : "client");
        SpinShield* shown = on(*peer, spin);
        ASSERT_NE(shown, nullptr);
        auto* strip = dynamic_cast<BendSkin*>(shown->pSkin);
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(shown->bOwnsSkin);
        EXPECT_EQ(strip->numSegments, SpinShield::SEGMENTS);
        EXPECT_EQ(strip->width, findSkin(u"energyPull2", 0)->width);
        // An arc's length is its radius times its angle, so a strip of unchanged width laid on the
        // orbit bends by width / RADIUS.
        EXPECT_FLOAT_EQ(strip->bend, strip->width / RADIUS);
        const Vec3 leftMiddle = shown->local2world(-strip->halfWidth, 0, 0);
        EXPECT_NEAR((leftMiddle - shown->position).length(), 0, 0.01f) << "the strip's left middle is its place";
        const auto* circle = static_cast<const CollisionCircle*>(shown->circles.firstChild);
        ASSERT_NE(circle, nullptr);
        const Vec3 centre = strip->deformPoint(0, 0, 0);
        EXPECT_NEAR(circle->offset.x, centre.x, 0.01f);
        EXPECT_NEAR(circle->offset.y, centre.y, 0.01f);
        EXPECT_EQ(circle->offset.z, 0);
        EXPECT_EQ(shown->bHidden, peer->isServer());
    }
}

TEST_F(SpinShieldTest, TheStripCirclesTheShipEitherWay)
{
    SpinShield* forward = shieldOnShip<SpinShield>(80, PI, 0);
    SpinShield* backward = shieldOnShip<SpinShield>(80, -PI, 0);
    SpinShield* ahead = shieldOnShip<SpinShield>(80, PI, PI);
    // 30 frames of 1/60 s are half a second, a quarter turn at PI per second.
    game.step(30);
    const Vec3 at = shipPosition();
    EXPECT_NEAR(forward->orbitAngle, PI / 2, 0.01f);
    EXPECT_NEAR(forward->position.x, at.x, 0.5f);
    EXPECT_NEAR(forward->position.y, at.y + 80, 0.5f);
    // The angle is kept within one full turn: -PI / 2 reads as 3 * PI / 2.
    EXPECT_NEAR(backward->orbitAngle, 3 * PI / 2, 0.01f);
    EXPECT_NEAR(ahead->position.y, at.y - 80, 0.5f) << "half a turn ahead";
}

TEST_F(SpinShieldTest, AnEnemyShotEndsOnTheStripAndTheShipLives)
{
    SpinShield* spin = shieldOnShip<SpinShield>(80, 0, PI / 2);
    game.step(2);
    const Vec3 target = circleOf(*spin);
    // The bolt starts 200 above the circle and flies down at 600 a second, so it arrives after
    // about 20 of the 60 frames stepped below.
    launch<BulletBolt4>(hostController().enemyShots, [&](BulletBolt4& bolt) {
        bolt.rpc_local_fire(target.x, target.y + 200, 0.0f, -PI / 2, 600.0f);
    });
    game.step(60);
    EXPECT_TRUE(shots(hostController().enemyShots).empty());
    EXPECT_EQ(ship().state, PlayerObject::STATE_ALIVE);
    // A shot doesn't use the strip up; the touch of an enemy does, as the next test shows.
    EXPECT_FALSE(spin->bDead);
}

TEST_F(SpinShieldTest, TheStripIsLostAtItsFirstTouchOfAnEnemyOnEveryPeer)
{
    SpinShield* spin = shieldOnShip<SpinShield>(80, 0, PI / 2);
    game.step(2);
    // Taken while the strip still exists: afterwards `spin` must not be read, and the number finds
    // the copies on the clients as well.
    const int id = spin->objectUID;
    const Vec3 target = circleOf(*spin);
    TestEnemy* enemy = enemyAt(target.x, target.y, 10);
    game.step(10);
    EXPECT_TRUE(enemy->hits.empty()) << "the strip itself deals nothing";
    for (NetRole* peer : game.peers())
        EXPECT_EQ(peer->findObject(id), nullptr);
}

TEST_F(SpinShieldTest, AStripWithoutAPositiveRadiusIsRefused)
{
    // The bend divides by the radius, so 0 has no valid shape. The circle is missing at once; the
    // addon list is looked at after two frames.
    SpinShield* spin = shieldOnShip<SpinShield>(0, PI, 0);
    EXPECT_TRUE(spin->circles.firstChild == nullptr);
    game.step(2);
    EXPECT_TRUE(shots(ship().addons).empty());
}

}  // namespace
