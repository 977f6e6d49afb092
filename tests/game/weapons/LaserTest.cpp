#include "WeaponsFixture.h"

#include "game/weapons/OutletLaser.h"
#include "game/weapons/WeaponLaser.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

constexpr int32_t LASER = 2;

// The laser on the host's ship, which heads up the field.
class LaserTest : public WeaponsTest {
protected:
    std::vector<OutletLaser*> outlets(NetRole& peer)
    {
        std::vector<OutletLaser*> found;
        const Weapon* weapon = on(peer, ship().getWeapon());
        for (BasicLink* link = weapon ? weapon->firstChild : nullptr; link; link = link->next)
            if (!link->bDead)
                found.push_back(dynamic_cast<OutletLaser*>(static_cast<OxaBase*>(link)));
        return found;
    }
    // "class forward left turn" of every outlet, in creation order.
    std::vector<std::string> layout(int32_t level)
    {
        arm(LASER, level);
        std::vector<std::string> found;
        for (OutletLaser* outlet : outlets(game.host())) {
            char* name = abi::__cxa_demangle(typeid(*outlet).name(), nullptr, nullptr, nullptr);
            char text[96];
            std::snprintf(text, sizeof text, "%s %g %g %.4f", name, outlet->position.x, outlet->position.y,
                          outlet->angleOffset);
            std::free(name);
            found.push_back(text);
        }
        return found;
    }
    // One shot of the trigger rule on the host.
    void shoot()
    {
        RoleScope scope(game.host());
        ship().getWeapon()->fire();
    }
};

TEST_F(LaserTest, EachLevelBuildsItsOutletsInTheirOrder)
{
    const struct {
        int32_t level;
        std::vector<std::string> outlets;
    } cases[] = {
        {0, {"OutletLaser 12 0 0.0000"}},
        {3, {"OutletLaser3 12 0 0.0000"}},
        {4, {"OutletLaser 5 -10 -0.0245", "OutletLaser 5 10 0.0245", "OutletLaser3 12 0 0.0000"}},
        {12,
         {"OutletLaser2 -10 -20 -0.0491", "OutletLaser2 -10 20 0.0491", "OutletLaser3 5 -10 -0.0245",
          "OutletLaser3 5 10 0.0245", "OutletLaser3 12 0 0.0000"}},
        {20,
         {"OutletLaser3 -10 -20 -0.0491", "OutletLaser3 -10 20 0.0491", "OutletLaser3 5 -10 -0.0245",
          "OutletLaser3 5 10 0.0245", "OutletLaser3 12 0 0.0000"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout(c.level), c.outlets) << "level " << c.level;
    game.step(10);
    for (int i = 0; i < game.clientCount(); ++i)
        EXPECT_EQ(outlets(game.client(i)).size(), 5u) << "every peer rebuilds the outlets";
}

TEST_F(LaserTest, ARayHitsOnlyTheNearerEnemyAndAMissStillCountsTheShot)
{
    const struct {
        int32_t level;
        int32_t damage;
    } strengths[] = {{0, 100}, {1, 200}, {2, 300}, {3, 400}};
    for (const auto& s : strengths) {
        arm(LASER, s.level);
        const Vec3 at = shipPosition();
        TestEnemy* nearer = enemyAt(at.x, at.y + 150, 10);
        TestEnemy* farther = enemyAt(at.x, at.y + 250, 30);
        game.step();
        const int32_t shotsBefore = hostController().waveStats.shotsFired;
        shoot();
        ASSERT_EQ(nearer->hits.size(), 1u) << "level " << s.level;
        EXPECT_EQ(nearer->hits[0].amount, s.damage);
        EXPECT_EQ(nearer->hits[0].kind, int32_t(DAMAGE_SHOT));
        EXPECT_NEAR(nearer->hits[0].y, at.y + 140, 0.01f) << "where the ray enters the circle";
        EXPECT_TRUE(farther->hits.empty());
        EXPECT_EQ(hostController().waveStats.shotsFired, shotsBefore + 1);
        nearer->bDead = farther->bDead = true;
        game.step();
    }
    const int32_t shotsBefore = hostController().waveStats.shotsFired;
    shoot();
    EXPECT_EQ(hostController().waveStats.shotsFired, shotsBefore + 1) << "a miss is a shot too";
}

// The width of the beam widens every circle it passes.
TEST_F(LaserTest, AnEnemyTouchedOnlyByTheBeamsWidthIsHit)
{
    arm(LASER, 3);
    const Vec3 at = shipPosition();
    TestEnemy* grazed = enemyAt(at.x + 19, at.y + 150, 10);
    TestEnemy* missed = enemyAt(at.x - 21, at.y + 150, 10);
    game.step();
    shoot();
    EXPECT_EQ(grazed->hits.size(), 1u);
    EXPECT_TRUE(missed->hits.empty());
}

// A held trigger fires the laser every 0.35 s; every peer holds the same
// record of its shots.
TEST_F(LaserTest, AHeldTriggerFiresEveryIntervalAndThePeersAgree)
{
    ASSERT_TRUE(settle());
    arm(LASER, 0);
    const Vec3 at = shipPosition();
    TestEnemy* enemy = enemyAt(at.x, at.y + 150, 10);
    game.step();
    const int32_t shotsBefore = hostController().waveStats.shotsFired;
    holdFire(true);
    game.step(60);
    holdFire(false);
    EXPECT_EQ(enemy->hits.size(), 3u) << "at the press, then after 0.35 s and 0.7 s";
    EXPECT_EQ(hostController().waveStats.shotsFired, shotsBefore + 3);
    EXPECT_LT(ship().getHeat(), 1.0f);
    game.step(30);
    for (NetRole* peer : game.peers())
        EXPECT_EQ(controller(*peer).waveStats.shotsFired, hostController().waveStats.shotsFired);
}

}  // namespace
