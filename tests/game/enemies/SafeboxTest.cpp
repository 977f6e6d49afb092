/*
 * Checks a safebox's rules by numbers: its health and spin, what each kind of damage takes off,
 * and what it releases when it breaks. Boxes are made and struck in scripts run on the host, and
 * the game is stepped before the other peers' copies are compared with the host's objects. Each
 * test builds its own scene and runs it to the fight before the first box is made.
 */
#include "EnemyScene.h"

#include "game/enemies/Safebox.h"
#include "game/weapons/Satellite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int FRAMES_PER_TICK = 4;
constexpr float HALF_PI = std::numbers::pi_v<float> / 2;

// Returns the host's own box. The other peers' copies are looked up separately, and callers step a
// tick's frames before they use either.
Safebox* spawnSafebox(EnemyScene& scene, float x = 0, float y = 100)
{
    Safebox* box = nullptr;
    scene.onHost([&] {
        box = createRegistered<Safebox>();
        EnemyScene::construct(*box);
        scene.hostController().enemies->rpc_local_addChild(box);
        box->navigator->rpc_local_jumpTo(x, y, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
    });
    return box;
}

void strike(EnemyScene& scene, Safebox& box, int32_t amount, int32_t kind)
{
    scene.onHost([&] {
        auto* circle = static_cast<CollisionCircle*>(box.circles.firstChild);
        circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), amount, kind, box.position.x, box.position.y,
                                     Unsent(box.position.z));
    });
}

// Health grows with the star system, the worth does not; the turn rate is
// one synchronised draw within a quarter turn a second either way.
TEST(SafeboxTest, HealthFollowsTheStarSystemAndTheSpinIsSharedAndBounded)
{
    // The rows lie on 5000 + 500 * planet: planet 5 gives 5000 + 2500 = 7500 and planet 11 gives
    // 5000 + 5500 = 10500.
    const struct {
        int32_t planet;
        int32_t health;
    } cases[] = {{0, 5000}, {5, 7500}, {11, 10500}};
    EnemyScene scene;
    scene.runToFight();
    for (const auto& c : cases) {
        // Set on every peer before the box is made, so that the host's box and its copies are all
        // measured against the same planet.
        for (const NetRole* peer : scene.game.peers())
            scene.controllerOf(*peer).planet = c.planet;
        // The spin is random, so several boxes are drawn for each planet; a single one could fall
        // within the bounds by luck.
        for (int i = 0; i < 4; ++i) {
            Safebox* box = spawnSafebox(scene);
            scene.game.step(FRAMES_PER_TICK);
            EXPECT_EQ(box->maxHealth, c.health);
            EXPECT_EQ(box->health, c.health);
            EXPECT_EQ(box->points, 10000);
            EXPECT_LE(std::fabs(box->spin), HALF_PI);
            for (Safebox* copy : scene.copiesOf(*box)) {
                ASSERT_NE(copy, nullptr);
                EXPECT_EQ(copy->maxHealth, c.health);
                // Unlike the health, the spin may differ a little between peers, but by far less
                // than two separate draws would be likely to.
                EXPECT_NEAR(copy->spin, box->spin, 0.01f);
            }
            scene.onHost([&] { box->bDead = true; });
        }
    }
}

TEST(SafeboxTest, RapidFireHurtsMoreAndGlopLess)
{
    const struct {
        const char* name;
        // From a blow of 100, rapid fire takes a quarter more (125) and glop 15 percent less (85),
        // with the plain shot as the measure.
        int32_t kind;
        int32_t lost;
    } cases[] = {{"shot", DAMAGE_SHOT, 100}, {"rapid", DAMAGE_RAPID, 125}, {"glop", DAMAGE_GLOP, 85}};
    EnemyScene scene({.kind = GameSetup::Kind::SOLO});
    scene.runToFight();
    for (const auto& c : cases) {
        // A new box for each kind, so that the loss is counted from full health and not on top of
        // the previous blow.
        Safebox* box = spawnSafebox(scene);
        scene.game.step(FRAMES_PER_TICK);
        strike(scene, *box, 100, c.kind);
        EXPECT_EQ(box->maxHealth - box->health, c.lost) << c.name;
        scene.onHost([&] { box->bDead = true; });
    }
}

// One pick-up for every player, at the box's place, each drifting off its
// own way; every peer holds the same ones.
TEST(SafeboxTest, BreakingReleasesOneSatellitePerPlayer)
{
    for (int players : {1, 3}) {
        SCOPED_TRACE(players);
        EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = players});
        scene.runToFight();
        Safebox* box = spawnSafebox(scene, -50, 60);
        scene.game.step(FRAMES_PER_TICK);
        // 1 << 24 is 16777216, far beyond the healths of 5000 to 10500 tested above, so one blow
        // breaks the box.
        strike(scene, *box, 1 << 24, DAMAGE_SHOT);
        std::vector<int> ids;
        std::vector<Vec3> velocities;
        // Read straight after the blow, with no step between: the satellites already have their
        // speed, and a step could carry them off the box's place.
        for (BasicLink* link = scene.hostController().freeSatellites->firstChild; link; link = link->next) {
            const auto* satellite = dynamic_cast<const Satellite*>(static_cast<OxaBase*>(link));
            ASSERT_NE(satellite, nullptr);
            EXPECT_NEAR(satellite->position.x, -50, 1e-3f);
            EXPECT_NEAR(satellite->position.y, 60, 1e-3f);
            const float speed = std::hypot(satellite->velocity.x, satellite->velocity.y);
            EXPECT_GE(speed, 100.0f);
            EXPECT_LE(speed, 200.0f);
            // Each velocity is compared with all those before it, and two clash only if both x and
            // y are equal; with one player there is nothing to compare.
            for (const Vec3& other : velocities)
                EXPECT_FALSE(other.x == satellite->velocity.x && other.y == satellite->velocity.y);
            velocities.push_back(satellite->velocity);
            ids.push_back(satellite->objectUID);
        }
        // The checks in the loop would pass on an empty list, so the count is what proves that
        // satellites were released.
        EXPECT_EQ(int(ids.size()), players);
        scene.game.step(2 * FRAMES_PER_TICK);
        for (const NetRole* peer : scene.game.peers()) {
            EXPECT_EQ(scene.controllerOf(*peer).freeSatellites->countChildren(), players);
            // Looked up by the ids taken on the host, so a peer must hold the same satellites and
            // not merely as many.
            for (int id : ids)
                EXPECT_NE(dynamic_cast<const Satellite*>(peer->findObject(id)), nullptr);
        }
    }
}

}  // namespace
