/*
 * Drops each kind of enemy shot onto the ship twice, first with its addons removed and then after
 * it has flown in again. A table pairs a name with a launcher, because the launch sequences differ
 * in type and arguments, and one loop runs the same steps for every entry. The first shot must
 * cost exactly one life and the second none, while the peers are compared for agreement after
 * both. All cases share one game, so each round resets what the last one left.
 */
#include "WeaponsFixture.h"

#include "game/weapons/BulletBossVexlingChunk.h"
#include "game/weapons/BulletDroppings.h"
#include "game/weapons/BulletLaunch.h"
#include "game/weapons/BulletVexling.h"
#include "game/weapons/Egg.h"

#include <functional>
#include <numbers>

namespace {

// Minus a quarter turn, about -1.5708 radians; y grows upwards, so this heads towards the bottom
// of the field.
constexpr float DOWN = -std::numbers::pi_v<float> / 2;
constexpr float SLOW = 20.0f;

class EnemyShotHitTest : public WeaponsTest {
public:
    // Launches the shot at the point of the host's game, flying slowly
    // down, by its launch sequence.
    using Launcher = std::function<void(EnemyShotHitTest&, const Vec3&)>;

    // Fire is a template parameter so that each launcher can pass a lambda taking its own shot
    // class; the shot goes into the host's enemy list.
    template <class T, class Fire>
    void shoot(Fire&& fire)
    {
        launch<T>(hostController().enemyShots, fire);
    }

    int32_t lives() { return hostPlayer()->lives; }
    void clearShots()
    {
        RoleScope scope(game.host());
        hostController().enemyShots->rpc_local_deleteAllChildren();
    }
};

// Every enemy shot that touches the ship costs a life; the halo of the
// ship that flies in again then shields it from the same shot.
TEST_F(EnemyShotHitTest, EachEnemyShotCostsALifeUnlessTheHaloShields)
{
    const struct {
        const char* name;
        Launcher fire;
    } cases[] = {
        {"egg",
         [](EnemyShotHitTest& t, const Vec3& at) {
             t.shoot<Egg>([&](Egg& s) { s.rpc_local_fire(at.x, at.y, Unsent(), DOWN, SLOW, true, false); });
         }},
        {"droppings",
         [](EnemyShotHitTest& t, const Vec3& at) {
             t.shoot<BulletDroppings>([&](BulletDroppings& s) { s.rpc_local_fire(at.x, at.y, Unsent(), DOWN, SLOW); });
         }},
        {"vexling shot",
         [](EnemyShotHitTest& t, const Vec3& at) {
             t.shoot<BulletVexling>([&](BulletVexling& s) { s.rpc_local_fire(at.x, at.y, Unsent(), DOWN, SLOW); });
         }},
        {"thrown chick",
         [](EnemyShotHitTest& t, const Vec3& at) {
             t.shoot<BulletLaunchChick>(
                 [&](BulletLaunchChick& s) { s.rpc_local_fire(at.x, at.y, Unsent(), DOWN, SLOW); });
         }},
        {"thrown gromlet",
         [](EnemyShotHitTest& t, const Vec3& at) {
             t.shoot<BulletLaunchGromlet>(
                 [&](BulletLaunchGromlet& s) { s.rpc_local_fire(at.x, at.y, Unsent(), DOWN, SLOW); });
         }},
        {"thrown food",
         [](EnemyShotHitTest& t, const Vec3& at) {
             t.shoot<BulletLaunchFood>(
                 [&](BulletLaunchFood& s) { s.rpc_local_fire(3, at.x, at.y, Unsent(), DOWN, SLOW); });
         }},
        {"boss chunk",
         [](EnemyShotHitTest& t, const Vec3& at) {
             t.shoot<BulletBossVexlingChunk>(
                 [&](BulletBossVexlingChunk& s) { s.rpc_local_fire(5, at.x, at.y, Unsent(), DOWN, SLOW); });
         }},
    };
    // A round ends with a life lost and a shielded ship, so the next one restores the lives and
    // strips the addons before it fires.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            RoleScope scope(game.host());
            hostPlayer()->rpc_local_setLives(PlayerInfo::START_LIVES);
            ship().addons->rpc_local_deleteAllChildren();
        }
        game.step(2);
        c.fire(*this, shipPosition());
        EXPECT_EQ(game.runInAgreement(5), "");
        EXPECT_NE(ship().state, PlayerObject::STATE_ALIVE) << "the shot hits";
        EXPECT_EQ(lives(), PlayerInfo::START_LIVES - 1);
        // The first shot must be gone before the ship returns, or the second half could be decided
        // by a leftover instead of the shot fired there.
        clearShots();
        ASSERT_TRUE(flyIn());
        game.step(10);
        // The position is read again, as the ship has flown in since the first shot.
        c.fire(*this, shipPosition());
        EXPECT_EQ(game.runInAgreement(10), "");
        EXPECT_EQ(ship().state, PlayerObject::STATE_ALIVE) << "the halo shields the ship";
        // Still one below the start: that life went to the first shot, so the second took nothing.
        EXPECT_EQ(lives(), PlayerInfo::START_LIVES - 1);
        clearShots();
    }
}

}  // namespace
