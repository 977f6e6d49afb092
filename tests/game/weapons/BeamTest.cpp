#include "WeaponsFixture.h"

#include "engine/base/EngineCore.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/RecordingRenderDevice.h"
#include "engine/media/VertexBatch.h"
#include "game/enemies/Enemy.h"
#include "game/weapons/OutletContinuous.h"
#include "game/weapons/WeaponContinuous.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t LIGHTNING = 4;
constexpr int32_t PLASMA = 5;
constexpr int32_t CRAZY = 9;

// The beam weapons on the host's ship, which heads up the field.
class BeamTest : public WeaponsTest {
protected:
    std::vector<OutletContinuous*> outlets(NetRole& peer)
    {
        std::vector<OutletContinuous*> found;
        const auto* weapon = dynamic_cast<WeaponContinuous*>(on(peer, ship().getWeapon()));
        if (weapon)
            weapon->forEachOutlet([&](OutletContinuous& outlet) { found.push_back(&outlet); });
        return found;
    }
    OutletContinuous& outlet() { return *outlets(game.host()).at(0); }
    // "forward left turn width damage pitch" of every outlet, in creation
    // order.
    std::vector<std::string> layout(int32_t type, int32_t level)
    {
        arm(type, level);
        std::vector<std::string> found;
        for (const OutletContinuous* o : outlets(game.host())) {
            char text[96];
            std::snprintf(text, sizeof text, "%g %g %.4f %.4f %d %.3f", o->position.x, o->position.y,
                          o->angleOffset, o->width, o->damage, o->loopPitch());
            found.push_back(text);
        }
        return found;
    }
    // Every peer's outlets, switched on or not.
    bool allOutletsOn(bool bOn)
    {
        for (NetRole* peer : game.peers())
            for (const OutletContinuous* o : outlets(*peer))
                if (o->bOn != bOn)
                    return false;
        return true;
    }
    // One pulse of the trigger rule on the host.
    void pulse()
    {
        RoleScope scope(game.host());
        ship().getWeapon()->fire();
    }
    int32_t damageTaken(const TestEnemy& enemy)
    {
        int32_t total = 0;
        for (const TestEnemy::Hit& hit : enemy.hits)
            total += hit.amount;
        return total;
    }
};

TEST_F(BeamTest, EachLevelBuildsItsOutletsWithTheirDamageAndPitch)
{
    const struct {
        int32_t type;
        int32_t level;
        std::vector<std::string> outlets;
    } cases[] = {
        {LIGHTNING, 0, {"20 0 0.0000 0.1963 40 1.000"}},
        {LIGHTNING, 5, {"20 0 0.0000 0.1963 390 1.150"}},
        {LIGHTNING, 6, {"10 -10 -0.0982 0.1963 245 1.030", "10 10 0.0982 0.1963 245 1.030"}},
        {LIGHTNING, 15, {"10 -10 -0.0982 0.1963 495 1.150", "10 10 0.0982 0.1963 495 1.150"}},
        {LIGHTNING,
         20,
         {"20 0 0.0000 0.1963 500 1.150", "-15 -18 -0.0982 0.1963 500 1.150", "-15 18 0.0982 0.1963 500 1.150"}},
        {PLASMA, 0, {"20 0 0.0000 0.3927 200 0.940"}},
        {PLASMA, 9, {"20 0 0.0000 0.3927 1300 1.135"}},
        {PLASMA, 25, {"20 0 0.0000 0.3927 1600 1.225"}},
        {CRAZY, 0, {"20 0 0.0000 0.3927 200 0.940"}},
        {CRAZY, 12, {"20 0 0.0000 0.3927 600 1.150"}},
        {CRAZY, 20, {"20 0 0.0000 0.3927 650 1.180"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout(c.type, c.level), c.outlets) << "type " << c.type << " level " << c.level;
    game.step(10);
    for (int i = 0; i < game.clientCount(); ++i)
        EXPECT_EQ(outlets(game.client(i)).size(), 1u) << "every peer rebuilds the outlets";
}

// A held beam strikes once per interval with its damage and kind: a
// plasma beam of level 0 deals 200 every 0.2 s. Stepped at 60 frames a
// second the held time reaches an interval on the frame after its end
// (0.2 s on the 13th frame). The host's outlets count the pulses as shots
// in its record; no shot call goes out, so the clients count none.
TEST_F(BeamTest, AHeldBeamDealsItsDamageOncePerIntervalAndTheHostCountsThePulses)
{
    ASSERT_TRUE(settle());
    const struct {
        int32_t type;
        int32_t damage;
        DamageKind kind;
        int framesPerPulse;
    } cases[] = {
        {PLASMA, 200, DAMAGE_HEAVY, 13},
        // The crazy gun's 0.1 s is six frames: each frame's step is a whole
        // 16 667 microseconds.
        {CRAZY, 200, DAMAGE_CRAZY, 6},
        {LIGHTNING, 40, DAMAGE_LIGHTNING, 11},
    };
    for (const auto& c : cases) {
        arm(c.type, 0);
        const Vec3 at = shipPosition();
        TestEnemy* enemy = enemyAt(at.x, at.y + 150, 10);
        game.step();
        std::vector<int32_t> shotsBefore;
        for (NetRole* peer : game.peers())
            shotsBefore.push_back(controller(*peer).waveStats.shotsFired);
        holdFire(true);
        int shotCalls = callsSent(Weapon::RPC_local_fire::classRecord, 3);
        ASSERT_EQ(enemy->hits.size(), 1u) << "the press strikes at once";
        EXPECT_EQ(enemy->hits[0].kind, int32_t(c.kind));
        EXPECT_NEAR(enemy->hits[0].y, at.y + 140, 0.01f) << "on the circle's edge";
        shotCalls += callsSent(Weapon::RPC_local_fire::classRecord, 2 * 60);
        holdFire(false);
        game.step(30);
        const int32_t pulses = int32_t(enemy->hits.size());
        EXPECT_NEAR(pulses, 1 + 2 * 60 / c.framesPerPulse, 1) << "type " << c.type;
        EXPECT_EQ(damageTaken(*enemy), pulses * c.damage);
        EXPECT_EQ(shotCalls, 0) << "type " << c.type;
        EXPECT_EQ(hostController().waveStats.shotsFired, shotsBefore[0] + pulses) << "type " << c.type;
        for (int i = 0; i < game.clientCount(); ++i)
            EXPECT_EQ(controller(game.client(i)).waveStats.shotsFired, shotsBefore[size_t(i) + 1])
                << "type " << c.type;
        enemy->bDead = true;
        game.step();
    }
}

// Of two enemies in the cone the one whose edge is nearer is struck, even
// when the other lies on the beam's axis.
TEST_F(BeamTest, TheBeamStrikesTheNearestEdgeInItsConeAndHoldsItOnEveryPeer)
{
    arm(PLASMA, 0);
    const Vec3 at = shipPosition();
    TestEnemy* onAxis = enemyAt(at.x, at.y + 200, 10);
    TestEnemy* offAxis = enemyAt(at.x + 30, at.y + 170, 40);
    TestEnemy* outside = enemyAt(at.x + 150, at.y + 100, 10);
    game.step();
    pulse();
    EXPECT_TRUE(onAxis->hits.empty());
    EXPECT_EQ(offAxis->hits.size(), 1u);
    EXPECT_TRUE(outside->hits.empty());
    EXPECT_TRUE(outlet().bOn) << "a target switches the outlet on";
    game.step(10);
    for (NetRole* peer : game.peers()) {
        const CollisionCircle* held = outlets(*peer).at(0)->getTarget();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->getOwner()->objectUID, offAxis->objectUID);
    }
}

// Its entry point must lie inside the play field for a beam to strike:
// an enemy in sight just beyond the play field's top is never struck.
TEST_F(BeamTest, AnEnemyWhoseEdgeIsOutsideThePlayFieldIsNeverStruck)
{
    arm(PLASMA, 0);
    const GameField now = hostField();
    TestEnemy* beyond = enemyAt(shipPosition().x, now.play.top + 12, 6);
    beyond->ownField = now;
    game.step();
    ASSERT_TRUE(Bullet::counts(static_cast<CollisionCircle*>(beyond->circles.firstChild))) << "in sight";
    pulse();
    EXPECT_TRUE(beyond->hits.empty());
    EXPECT_EQ(outlet().getTarget(), nullptr);
}

// The trigger switches every peer's outlets. Outlets that a level change
// builds while it is held stay dark until they find a target, or until
// the next press.
TEST_F(BeamTest, TheTriggerSwitchesTheBeamsAndOutletsBuiltWhileItIsHeldWaitForATarget)
{
    arm(LIGHTNING, 0);
    holdFire(true);
    game.step(10);
    EXPECT_TRUE(allOutletsOn(true));
    {
        RoleScope scope(game.host());
        ship().getWeapon()->rpc_local_setPowerLevel(20);
    }
    game.step(10);
    ASSERT_EQ(outlets(game.client(0)).size(), 3u);
    EXPECT_TRUE(allOutletsOn(false)) << "no enemy in any cone";
    const Vec3 at = shipPosition();
    enemyAt(at.x, at.y + 200, 10);
    game.step(30);
    for (NetRole* peer : game.peers()) {
        const std::vector<OutletContinuous*> built = outlets(*peer);
        EXPECT_TRUE(built.at(0)->bOn) << "the centre beam found the enemy";
        EXPECT_FALSE(built.at(1)->bOn || built.at(2)->bOn) << "the side beams found nothing";
    }
    holdFire(false);
    game.step(10);
    EXPECT_TRUE(allOutletsOn(false));
    for (NetRole* peer : game.peers())
        for (const OutletContinuous* o : outlets(*peer))
            EXPECT_EQ(o->getTarget(), nullptr);
    holdFire(true);
    game.step(10);
    EXPECT_TRUE(allOutletsOn(true)) << "the next press lights them all";
}

// Without an enemy in the cone a pulse still costs heat and recoils.
TEST_F(BeamTest, APulseThatFindsNothingStillHeatsTheShip)
{
    arm(CRAZY, 3);
    ship().heatRefill = 0;
    holdFire(true);
    game.step(30);
    holdFire(false);
    EXPECT_LT(ship().getHeat(), 1.0f);
    EXPECT_EQ(outlet().getTarget(), nullptr);
}

// With the enemies' debug view on, a peer that shows the game draws the
// search cone: two lines of 400 units from the outlet, its width apart.
TEST_F(BeamTest, TheDebugViewDrawsTheSearchCone)
{
    arm(PLASMA, 0);
    game.step(10);
    NetRole& shows = game.client(0);
    OutletContinuous& shown = *outlets(shows).at(0);
    ASSERT_GT(shown.width, 0.0f);
    auto& device = dynamic_cast<RecordingRenderDevice&>(OXA_MEDIA->pOxaGraphics->device());
    device.bKeepDraws = true;
    const auto lineEnds = [&](int debugLevel) {
        RoleScope scope(shows);
        OXA_CORE->debugLevel = debugLevel;
        VertexBatch::instance().flush(device);
        device.draws.clear();
        shown.render();
        VertexBatch::instance().flush(device);
        OXA_CORE->debugLevel = 0;
        std::vector<RenderVertex> ends;
        for (const RecordingRenderDevice::Draw& draw : device.draws)
            if (draw.primitive == Primitive::LineList)
                ends.insert(ends.end(), draw.vertices.begin(), draw.vertices.end());
        return ends;
    };
    EXPECT_TRUE(lineEnds(0).empty());
    const std::vector<RenderVertex> cone = lineEnds(Enemy::DEBUG_ENEMIES);
    device.bKeepDraws = false;
    ASSERT_EQ(cone.size(), 4u);
    float sides[2];
    for (int i = 0; i < 2; ++i) {
        const RenderVertex& from = cone[size_t(2 * i)];
        const RenderVertex& to = cone[size_t(2 * i + 1)];
        EXPECT_NEAR(std::hypot(to.x - from.x, to.y - from.y), 400.0f, 0.1f);
        sides[i] = std::atan2(to.y - from.y, to.x - from.x);
    }
    EXPECT_NEAR(std::fabs(sides[1] - sides[0]), shown.width, 1e-4f);
}

}  // namespace
