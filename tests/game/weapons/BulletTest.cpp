#include "WeaponsFixture.h"

#include "engine/media/Skin.h"
#include "game/weapons/BulletBeam.h"
#include "game/weapons/BulletBolt.h"
#include "game/weapons/BulletFast.h"
#include "game/weapons/BulletSwarm.h"
#include "game/weapons/PlayerBullets.h"

#include <functional>
#include <numbers>
#include <string>
#include <utility>

namespace {

constexpr float UP = std::numbers::pi_v<float> / 2;
constexpr float DT = float(HeadlessGame::FRAME);
// A heading travels as a 16-bit float, the host's own included, so a shot
// fired up leans off the vertical by half a thousandth of a radian: over a
// couple of hundred units it meets a circle a little off its lowest point.
constexpr float LEAN = 0.03f;

// The ship waits at the bottom of the field with its circle off, out of the
// shots' way.
class BulletTest : public WeaponsTest {
protected:
    void SetUp() override
    {
        WeaponsTest::SetUp();
        ship().getHitCircle()->bActive = false;
    }
    template <class T>
    T* straightShot(float x, float y)
    {
        return launch<T>(hostController().playerShots,
                         [&](T& shot) { shot.rpc_local_fire(hostPlayer(), x, y, 0.0f, UP); });
    }
    template <class T>
    T* fastShot(float x, float y, float speed)
    {
        return launch<T>(hostController().playerShots,
                         [&](T& shot) { shot.rpc_local_fire(hostPlayer(), x, y, 0.0f, UP, speed); });
    }
    Stats& waveStats() { return hostController().waveStats; }
};

TEST_F(BulletTest, AnIonShotAcceleratesHitsTheFirstEnemyOnceAndCountsItsShot)
{
    TestEnemy* enemy = enemyAt(0, 0, 10);
    auto* shot = straightShot<BulletIon>(0, -100);
    EXPECT_EQ(waveStats().shotsFired, 1);
    game.step(1);
    EXPECT_NEAR(shot->speed, 128 + 384 * DT, 1e-3);
    EXPECT_NEAR(shot->position.y, -100 + (128 + 384 * DT) * DT, 1e-3);
    game.step(60);
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(enemy->hits[0].amount, 100);
    EXPECT_EQ(enemy->hits[0].kind, int32_t(DAMAGE_SHOT));
    EXPECT_TRUE(shots().empty()) << "one hit ends the shot";
    EXPECT_EQ(waveStats().shotsImpacted, 1);
    EXPECT_EQ(hostPlayer()->damageDealt, 100) << "the owner's damage, which the display's gauge reads";
}

// A shot flying up beside a circle of radius 10 whose edge is the given
// distance from its path.
TEST_F(BulletTest, EachStraightShotTouchesWithinItsOwnReach)
{
    const struct {
        const char* name;
        float reach;
        std::function<void(float)> fire;
    } cases[] = {
        {"fork", 8, [this](float x) { straightShot<BulletFork>(x, -100); }},
        {"ion", 6, [this](float x) { straightShot<BulletIon>(x, -100); }},
        {"ion 2", 10, [this](float x) { straightShot<BulletIon2>(x, -100); }},
        {"neutron", 3, [this](float x) { straightShot<BulletNeutron>(x, -100); }},
        {"neutron 3", 8, [this](float x) { straightShot<BulletNeutron3>(x, -100); }},
    };
    float column = -350;
    for (const auto& c : cases) {
        for (const float gap : {c.reach - 2, c.reach + 0.5f}) {
            TestEnemy* enemy = enemyAt(column, 0, 10);
            c.fire(column - 10 - gap);
            game.step(90);
            EXPECT_EQ(enemy->hits.size(), gap < c.reach ? 1u : 0u) << c.name << " gap " << gap;
            column += 60;
        }
    }
}

// At 3000 units a second a machine-gun shot flies 50 units a frame, longer
// than its streak's tested part; it still meets a thin enemy wherever the
// enemy stands between two of its ticks.
TEST_F(BulletTest, AFastShotNeverPassesAThinEnemyBetweenTwoTicks)
{
    for (int phase = 0; phase < 10; ++phase) {
        const float x = -300 + 60 * float(phase);
        TestEnemy* enemy = enemyAt(x, 5.0f * float(phase), 0.5f);
        fastShot<BulletMachineGun1>(x, -200, 3000);
        game.step(12);
        ASSERT_EQ(enemy->hits.size(), 1u) << "phase " << phase;
        EXPECT_NEAR(enemy->hits[0].y, 5.0f * float(phase) - 0.5f, LEAN);
    }
}

TEST_F(BulletTest, AFastShotHitsOnlyTheNearerOfTwoCirclesAndEndsWhenItsTailHasPassed)
{
    TestEnemy* far = enemyAt(0, 20, 5);
    TestEnemy* near = enemyAt(0, 0, 5);
    auto* shot = fastShot<BulletGatling>(0, -60, 1000);
    game.step(4);
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(near->hits[0].amount, 70);
    EXPECT_EQ(near->hits[0].kind, int32_t(DAMAGE_SHOT));
    EXPECT_NEAR(near->hits[0].y, -5, LEAN);
    EXPECT_TRUE(far->hits.empty());
    EXPECT_NEAR(shot->hitDistance, 55, 1e-3);
    // The 64-unit streak passes the hit point 119 units after the launch,
    // in the eighth frame.
    game.step(3);
    EXPECT_EQ(shots().size(), 1u);
    game.step(1);
    EXPECT_TRUE(shots().empty());
    EXPECT_TRUE(far->hits.empty()) << "a spent shot hits nothing more";
}

// On a player's screen the streak grows out of the muzzle and shrinks into
// what it hit; the host's copy is never drawn and keeps the whole frame.
TEST_F(BulletTest, AFastShotsStreakShowsOnlyWhatHasFlownPastTheMuzzleAndNotPastTheHit)
{
    enemyAt(0, 0, 5);
    auto* shot = fastShot<BulletMachineGun1>(0, -100, 600);
    auto streakEdges = [](BulletFast& copy) {
        auto& vertices = copy.pSkin->vertexBuffer;
        return std::pair(vertices[0].x, vertices[1].x);
    };
    game.step(2);
    BulletFast* seen = on(game.client(0), shot);
    ASSERT_NE(seen, nullptr);
    const float halfFrame = seen->frameWidth() / 2;
    const float tail = seen->frameWidth() - seen->travelled;
    ASSERT_GT(tail, 0) << "the streak is still longer than the way flown";
    EXPECT_FLOAT_EQ(streakEdges(*seen).first, -halfFrame + tail);
    EXPECT_FLOAT_EQ(streakEdges(*seen).second, halfFrame);
    EXPECT_FLOAT_EQ(streakEdges(*shot).first, -halfFrame) << "the host's copy is whole";

    game.step(10);
    ASSERT_LT(seen->hitDistance, Bullet::NO_HIT);
    const float pastHit = seen->travelled - seen->hitDistance;
    ASSERT_GT(pastHit, 0);
    ASSERT_LT(pastHit, seen->frameWidth());
    EXPECT_FLOAT_EQ(streakEdges(*seen).first, -halfFrame);
    EXPECT_FLOAT_EQ(streakEdges(*seen).second, halfFrame - pastHit) << "the head has gone into the target";
}

TEST_F(BulletTest, ASwarmMissileWaitsForItsPathThenHitsOnItAndShrinksIntoTheHit)
{
    TestEnemy* enemy = enemyAt(0, 200, 10);
    auto* missile = launch<BulletSwarm1>(hostController().playerShots, [&](BulletSwarm1& shot) {
        shot.rpc_local_fire(hostPlayer(), 0.0f, -100.0f, 0.0f, UP, 1000.0f);
    });
    game.step(3);
    EXPECT_EQ(missile->travelled, 0) << "no path, no flight";
    {
        RoleScope scope(game.host());
        for (const float forward : {0.0f, 200.0f, 400.0f, 600.0f})
            missile->rpc_local_addPathPoint(forward, 0.0f, Unsent(0), 75.0f, 0.0f, Unsent(0));
    }
    for (int frame = 0; frame < 30 && enemy->hits.empty(); ++frame)
        game.step(1);
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(enemy->hits[0].amount, 100);
    EXPECT_EQ(enemy->hits[0].kind, int32_t(DAMAGE_HEAVY));
    EXPECT_NEAR(enemy->hits[0].y, 190, 3);
    EXPECT_NEAR(missile->hitDistance, 290, 5);
    game.step(10);
    EXPECT_TRUE(shots().empty()) << "the 24-unit trail has passed the hit";
}

TEST_F(BulletTest, ABoltHitsAShipThatCrossesItWithinOneFrame)
{
    TestEnemy* target = shipSideTargetAt(-100, 0, 10);
    launch<BulletBolt4Red>(hostController().enemyShots,
                           [](BulletBolt4Red& bolt) { bolt.rpc_local_fire(0.0f, 0.0f, 0.0f, UP, 0.0f); });
    game.step(1);
    target->setPosition(100, 0, 0);
    game.step(1);
    EXPECT_EQ(target->hits.size(), 1u);
    EXPECT_TRUE(shots(hostController().enemyShots).empty());
    EXPECT_EQ(waveStats().shotsFired, 0) << "an enemy shot counts nothing";
    EXPECT_EQ(waveStats().shotsImpacted, 0);
}

TEST_F(BulletTest, ABoltKillsTheShipItMeets)
{
    ship().getHitCircle()->bActive = true;
    const Vec3 at = shipPosition();
    launch<BulletBolt4Red>(hostController().enemyShots,
                           [&](BulletBolt4Red& bolt) { bolt.rpc_local_fire(at.x, at.y + 100, 0.0f, -UP, 300.0f); });
    game.step(30);
    EXPECT_EQ(ship().state, PlayerObject::STATE_DYING);
    EXPECT_TRUE(shots(hostController().enemyShots).empty());
}

// An arc of rate 0.5 and fade share 0.2 lives 2 s and hurts between 0.4 s
// and 1.6 s, on every host tick of contact.
TEST_F(BulletTest, AnArcHurtsOnlyAtFullStrengthAndEndsWithItsSource)
{
    TestEnemy* target = shipSideTargetAt(0, 100, 10);
    TestEnemy* source = enemyAt(0, -200, 10);
    std::vector<double> hitTimes;
    auto fireArc = [&] {
        launch<BulletElectricityArcBeam>(hostController().enemyShots, [&](BulletElectricityArcBeam& arc) {
            arc.rpc_local_fire(source, 0.0f, 0.0f, 0.0f, UP, 0.5, 0.2);
        });
    };
    fireArc();
    for (int frame = 1; frame <= 150; ++frame) {
        const size_t before = target->hits.size();
        game.step(1);
        if (target->hits.size() != before)
            hitTimes.push_back(frame / 60.0);
    }
    ASSERT_FALSE(hitTimes.empty());
    EXPECT_NEAR(hitTimes.front(), 0.4, 1.5 / 60);
    EXPECT_NEAR(hitTimes.back(), 1.6, 1.5 / 60);
    EXPECT_NEAR(double(hitTimes.size()), 1.2 * 60, 2);
    EXPECT_TRUE(shots(hostController().enemyShots).empty());

    fireArc();
    game.step(2);
    {
        RoleScope scope(game.host());
        source->destroy();
    }
    game.step(1);
    EXPECT_TRUE(shots(hostController().enemyShots).empty());
}

TEST_F(BulletTest, ATaperOpensFastClosesAgainAndHurtsOnlyWhenFullyOpen)
{
    auto* beam = launch<BulletTaperGold>(hostController().enemyShots, [&](BulletTaperGold& b) {
        b.rpc_local_fire(hostController().enemies, 0.0f, 0.0f, 0.0f, UP, 0.5f, 0.5, 0.25);
    });
    const struct {
        float progress;
        float angle;
    } cases[] = {{0, 0}, {0.125f, 0.375f}, {0.25f, 0.5f}, {0.6f, 0.5f}, {0.875f, 0.125f}, {1, 0}};
    for (const auto& c : cases) {
        beam->progress = c.progress;
        EXPECT_FLOAT_EQ(beam->openingAngle(), c.angle) << c.progress;
    }
    beam->progress = 0;
    // A ship-side target 14 degrees off the beam, 200 units out: inside the open cone.
    TestEnemy* target = shipSideTargetAt(-50, 200, 10);
    game.step(20);
    EXPECT_TRUE(target->hits.empty()) << "still opening";
    game.step(60);
    EXPECT_GT(target->hits.size(), 40u);
}

}  // namespace
