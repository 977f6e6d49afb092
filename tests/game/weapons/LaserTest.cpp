/*
 * Runs the laser weapon in a networked game and checks the outlets each level builds, which enemy
 * a ray hits and how hard, the firing interval and the flash a hit sends out. The tests arm the
 * host's ship, place enemies relative to it and step the game, then fire directly or hold the
 * trigger. Results are read from the enemies' recorded hits, the controllers' shot counts and the
 * effect lists.
 */
#include "WeaponsFixture.h"

#include "game/effects/LaserBeam.h"
#include "game/weapons/OutletLaser.h"
#include "game/weapons/WeaponLaser.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

constexpr int32_t LASER = 2;
constexpr float PI = std::numbers::pi_v<float>;

float dotXY(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y;
}

// Counts the direct children whose dynamic type is T or derives from it. Children marked dead
// count too while they are still linked.
template <class T>
int countOf(const OxaBase* list)
{
    int count = 0;
    for (const BasicLink* link = list->firstChild; link; link = link->next)
        count += dynamic_cast<const T*>(static_cast<const OxaBase*>(link)) != nullptr;
    return count;
}

// The laser on the host's ship, which heads up the field.
class LaserTest : public WeaponsTest {
protected:
    explicit LaserTest(GameSetup setup = {}) : WeaponsTest(setup) {}
    // Lists the living outlets of the ship's weapon on the given peer, in link order. Without a
    // weapon there the list is empty.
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
            // typeid on the dereferenced outlet names its real class, such as OutletLaser3. The
            // demangled name comes from malloc, so it is freed once snprintf has copied it. %g
            // writes 12.0 as "12", as the expected strings do.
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
        // A direct call needs no held trigger and no step, so hits and counts can be read right
        // after it.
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
    // The last case leaves the weapon at level 20, whose row has five outlets. These steps let the
    // clients catch up.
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
        // Both circles lie on the ray. The nearer one, 150 ahead with radius 10, is entered at
        // 140; the farther, at 250 with radius 30, begins only at 220.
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
        // Both must be gone before the next level, or the old enemy would stand in the way of the
        // new ray.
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
    // The ray runs along at.x and the radius is 10, so a hit at 19 needs a beam reaching at least
    // 9 sideways, and a miss at 21 one reaching no more than 11.
    TestEnemy* grazed = enemyAt(at.x + 19, at.y + 150, 10);
    TestEnemy* missed = enemyAt(at.x - 21, at.y + 150, 10);
    game.step();
    shoot();
    EXPECT_EQ(grazed->hits.size(), 1u);
    EXPECT_TRUE(missed->hits.empty());
}

// A held trigger fires the laser every 0.35 s. The host's outlets count
// the rays in its record; the clients, which only flash them, count none.
TEST_F(LaserTest, AHeldTriggerFiresEveryIntervalAndTheHostCountsTheRays)
{
    ASSERT_TRUE(settle());
    arm(LASER, 0);
    const Vec3 at = shipPosition();
    TestEnemy* enemy = enemyAt(at.x, at.y + 150, 10);
    game.step();
    // Kept in the order of peers(), host first, so client i is found at i + 1.
    std::vector<int32_t> shotsBefore;
    for (NetRole* peer : game.peers())
        shotsBefore.push_back(controller(*peer).waveStats.shotsFired);
    holdFire(true);
    // Sixty steps make one second, so a fourth ray, due at 1.05 s, falls outside.
    game.step(60);
    holdFire(false);
    EXPECT_EQ(enemy->hits.size(), 3u) << "at the press, then after 0.35 s and 0.7 s";
    EXPECT_EQ(hostController().waveStats.shotsFired, shotsBefore[0] + 3);
    EXPECT_LT(ship().getHeat(), 1.0f);
    game.step(30);
    for (int i = 0; i < game.clientCount(); ++i)
        EXPECT_EQ(controller(game.client(i)).waveStats.shotsFired, shotsBefore[size_t(i) + 1]);
}

// Every peer shows the game, the host too.
class LaserShowTest : public LaserTest {
protected:
    LaserShowTest() : LaserTest({.bEveryPeerShows = true}) {}
};

// A hit sends the circle's outward direction where the ray meets it: back
// along the ray for a circle on the axis, leaning to the side the ray
// grazes for one off it. The flash lies over the shots, in the effects
// above them, where the game is shown.
TEST_F(LaserShowTest, AHitSendsTheSurfaceNormalAndTheFlashLiesAboveTheShots)
{
    arm(LASER, 3);
    const float heading = ship().angle;
    const Vec3 ahead = GameObject::angleToDirection(heading);
    const Vec3 side = GameObject::angleToDirection(heading - PI / 2);
    // An enemy 8 towards side has its centre beyond the ray, which therefore meets the face turned
    // the other way: the normal's part along side is negative. At -8 the signs swap.
    const struct {
        float offAxis;
        float leanToSide;  // sign of the normal's part across the ray
    } cases[] = {{0, 0}, {8, -1}, {-8, 1}};
    for (const auto& c : cases) {
        const Vec3 at = shipPosition() + ahead * 150 + side * c.offAxis;
        TestEnemy* enemy = enemyAt(at.x, at.y, 10);
        game.step();
        // The list owns the calls, so flash, which points into it, is valid only within this pass.
        const std::vector<std::unique_ptr<RPC>> calls = callsSentBy([&] { shoot(); });
        const OutletLaser::RPC_local_showBeam* flash = nullptr;
        for (const auto& call : calls)
            if (const auto* found = dynamic_cast<const OutletLaser::RPC_local_showBeam*>(call.get()))
                flash = found;
        ASSERT_NE(flash, nullptr) << "off axis " << c.offAxis;
        const auto& [bHit, length, normal] = flash->arguments;
        EXPECT_TRUE(bHit);
        const Vec3 outward = GameObject::angleToDirection(normal);
        EXPECT_LT(dotXY(outward, ahead), 0) << "off axis " << c.offAxis << ": it faces the ship";
        // Multiplying by leanToSide makes the expected lean positive on both sides, so one bound
        // serves both.
        if (c.leanToSide == 0)
            EXPECT_NEAR(dotXY(outward, side), 0, 0.01f);
        else
            EXPECT_GT(dotXY(outward, side) * c.leanToSide, 0.1f) << "off axis " << c.offAxis;
        enemy->bDead = true;
        game.step();
    }
    game.step(2);
    const GameController& shown = controller(game.client(0));
    // One beam for each case. The first is seven steps past its shot by now and must still be in
    // the list.
    EXPECT_EQ(countOf<LaserBeam>(shown.middleEffects), 3);
    EXPECT_EQ(countOf<LaserBeam>(shown.lowerEffects), 0);
    EXPECT_EQ(countOf<LaserBeam>(hostController().middleEffects), 0) << "the host shows no flash";
}

}  // namespace
