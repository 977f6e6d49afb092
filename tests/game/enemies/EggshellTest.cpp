/*
 * Checks the eggshell in a running game of a host and clients: its health and points, the spin
 * that hits give it, the coin it lets go when destroyed, and the input it refuses. The shells of
 * the running scenes are spawned and struck on the host, then the scene is stepped before the
 * peers' copies are compared. The last test instead works on bare local objects, asking calls
 * whether they are acceptable and passing state through a packet.
 */
#include "EnemyScene.h"

#include "engine/object/Packet.h"
#include "game/enemies/Chick.h"
#include "game/enemies/CollectibleFloatingCoin.h"
#include "game/enemies/Eggshell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int FRAMES_PER_TICK = 4;
constexpr float HALF_PI = std::numbers::pi_v<float> / 2;
constexpr int32_t DEADLY = 1000000;

// Returns the host's shell; the other peers' copies are found through copiesOf after the scene has
// stepped. Construction and the two replication hooks come before the shell joins the enemies
// list, and the jump to its place comes last.
template <class T = Eggshell>
T* spawnShell(EnemyScene& scene, int32_t coinType, float x = 0, float y = 100)
{
    T* shell = nullptr;
    scene.onHost([&] {
        shell = createRegistered<T>();
        shell->rpc_local_construct(1.0f, coinType);
        shell->rpc_local_netPostReplicate();
        shell->rpc_local_netPostInitialState();
        scene.hostController().enemies->rpc_local_addChild(shell);
        shell->navigator->rpc_local_jumpTo(x, y, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
    });
    return shell;
}

// Hits through the enemy's first collision circle, so the enemy must have one. The point is in
// world coordinates, which is why callers wanting an off-centre hit add to the shell's current
// position.
void strike(EnemyScene& scene, Enemy& enemy, OxaBase* bullet, int32_t amount, float x, float y)
{
    scene.onHost([&] {
        auto* circle = static_cast<CollisionCircle*>(enemy.circles.firstChild);
        circle->rpc_local_takeDamage(bullet, amount, int32_t(DAMAGE_SHOT), x, y, Unsent(0));
    });
}

TEST(EggshellTest, HealthAndPointsFollowTheStarSystem)
{
    // Health fits 500 + 200 * planet and points 3000 + 100 * planet: planet 3 gives 1100 and 3300.
    const struct {
        int32_t planet;
        int32_t health;
        int32_t points;
    } cases[] = {{0, 500, 3000}, {3, 1100, 3300}, {11, 2700, 4100}};
    EnemyScene scene;
    scene.runToFight();
    for (const auto& c : cases) {
        for (const NetRole* peer : scene.game.peers())
            scene.controllerOf(*peer).planet = c.planet;
        Eggshell* shell = spawnShell(scene, 0);
        scene.game.step(FRAMES_PER_TICK);
        for (Eggshell* copy : scene.copiesOf(*shell)) {
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->maxHealth, c.health) << c.planet;
            EXPECT_EQ(copy->points, c.points) << c.planet;
            EXPECT_EQ(copy->rotation.z, shell->rotation.z) << "the start angle is a synchronised draw";
        }
        EXPECT_EQ(shell->health, c.health);
        scene.onHost([&] { shell->bDead = true; });
    }
}

TEST(EggshellTest, TorqueIsTheLeverArmAcrossTheShotsHeading)
{
    // The arm counts by direction, not length: (40, 0) becomes (1, 0), and its cross product with
    // the upward heading (0, 1) is 1. For (30, 30) the arm is (0.707, 0.707), so the result is the
    // square root of 0.5.
    const struct {
        const char* name;
        float x, y, angle, expected;
    } cases[] = {
        {"right edge, shot flying up", 40, 0, HALF_PI, 1},
        {"left edge, shot flying up", -40, 0, HALF_PI, -1},
        {"centre line", 0, -40, HALF_PI, 0},
        {"top edge, shot flying right", 0, 40, 0, -1},
        {"diagonal", 30, 30, HALF_PI, std::sqrt(0.5f)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Eggshell::torqueOf({0, 0, 0}, c.x, c.y, c.angle), c.expected, 1e-6f) << c.name;
}

// Off-centre hits from a shot flying up turn the shell anticlockwise, one
// radian per second a hit, up to a full turn a second; every peer turns
// alike. A hit without a shot gives no kick.
TEST(EggshellTest, OffCentreHitsSpinTheShellUpToAFullTurnASecond)
{
    EnemyScene scene;
    scene.runToFight();
    // Planet 11 gives the shell 2700 health, so the nine hits of 10 below leave it alive. The
    // planet is set on every peer because each controller holds its own.
    for (const NetRole* peer : scene.game.peers())
        scene.controllerOf(*peer).planet = 11;
    Eggshell* shell = spawnShell(scene, 0);
    ProbeEnemy* shot = scene.spawnProbe(100, 500, 500);
    scene.game.step(FRAMES_PER_TICK);
    shot->angle = HALF_PI;
    // The shot flies the same way on every peer.
    for (ProbeEnemy* copy : scene.copiesOf(*shot))
        copy->angle = shot->angle;
    strike(scene, *shell, nullptr, 10, shell->position.x + 40, shell->position.y);
    scene.game.step(FRAMES_PER_TICK);
    EXPECT_EQ(shell->spin, 0.0f);
    // Each hit has torque 1 and adds 1 until the cap of a full turn, about 6.28: the seventh would
    // reach 7 and is held there, and the eighth changes nothing.
    const float expected[] = {1, 2, 3, 4, 5, 6, Eggshell::MAX_SPIN, Eggshell::MAX_SPIN};
    for (float spin : expected) {
        strike(scene, *shell, shot, 10, shell->position.x + 40, shell->position.y);
        scene.game.step(FRAMES_PER_TICK);
        EXPECT_FLOAT_EQ(shell->spin, spin) << "the host keeps its exact spin";
        // Spin travels as a half float, so a client's value is the host's after rounding.
        for (Eggshell* copy : scene.copiesOf(*shell))
            EXPECT_EQ(copy->spin, halfToFloat(floatToHalf(shell->spin))) << "the clients hold what was sent";
    }
    // Whole spins from 1 to 6 survive the half float unchanged. Only the capped value shows a
    // difference between host and clients, so this makes sure the checks above really told exact
    // from rounded.
    EXPECT_NE(shell->spin, halfToFloat(floatToHalf(shell->spin)));
    EXPECT_EQ(scene.game.runInAgreement(20), "") << "the clients' shells turn within their drift";
}

// A coin type lets one floating coin fall down the screen; type 0 none.
TEST(EggshellTest, ACoinTypeReleasesOneFloatingCoinFallingDownTheScreen)
{
    for (int32_t coinType : {0, 2}) {
        SCOPED_TRACE(coinType);
        EnemyScene scene;
        scene.runToFight();
        Eggshell* shell = spawnShell(scene, coinType);
        scene.game.step(FRAMES_PER_TICK);
        strike(scene, *shell, nullptr, DEADLY, 0, 100);
        scene.game.step(FRAMES_PER_TICK);
        // Walks one peer's collectibles and keeps the floating coins; the cast to OxaBase comes
        // first to give the dynamic cast its starting type.
        const auto coinsOf = [&](const NetRole& peer) {
            std::vector<const CollectibleFloatingCoin*> coins;
            for (BasicLink* link = scene.controllerOf(peer).collectibles->firstChild; link; link = link->next)
                if (const auto* coin = dynamic_cast<const CollectibleFloatingCoin*>(static_cast<OxaBase*>(link)))
                    coins.push_back(coin);
            return coins;
        };
        for (const NetRole* peer : scene.game.peers()) {
            ASSERT_EQ(coinsOf(*peer).size(), coinType == 0 ? 0u : 1u);
            if (coinType != 0) {
                EXPECT_EQ(coinsOf(*peer).front()->type, coinType);
            }
        }
        if (coinType == 0)
            continue;
        // Measured on the host alone: over 30 steps x may drift by at most 0.5 while y must drop
        // by more than 10, as y grows upwards.
        const Vec3 from = coinsOf(scene.game.host()).front()->position;
        scene.game.step(30);
        const Vec3 to = coinsOf(scene.game.host()).front()->position;
        EXPECT_NEAR(to.x, from.x, 0.5f);
        EXPECT_LT(to.y, from.y - 10);
    }
}

TEST(EggshellTest, RefusesCoinTypesOutsideTheTableAndHeldEnemiesInAList)
{
    EnemyScene scene;
    RoleScope scope(scene.game.host());
    Eggshell shell;
    // These lie just outside both ends of the range and far beyond it; type 3, the highest
    // allowed, is accepted below.
    for (int32_t coinType : {-1, 4, 1000}) {
        Eggshell::RPC_local_construct call;
        call.target = &shell;
        call.arguments = {1.0f, coinType};
        EXPECT_FALSE(call.isAcceptable()) << coinType;
    }
    Eggshell::RPC_local_construct valid;
    valid.target = &shell;
    valid.arguments = {0.6f, 3};
    EXPECT_TRUE(valid.isAcceptable());

    Chick listed;
    OxaBase list;
    list.addChild(&listed);
    Eggshell::RPC_local_setHeldEnemy hold;
    hold.target = &shell;
    hold.arguments = {static_cast<Enemy*>(&listed)};
    EXPECT_FALSE(hold.isAcceptable());
    // Both objects are locals, so the link is undone before either is destroyed.
    list.removeChild(&listed);

    // Writing the field directly bypasses the check on the construct call, so the bad type gets
    // into the packet. The reading side must then fail the packet and keep its own coin type at 0.
    shell.coinType = 9;
    Packet packet(Packet::FLAG_NETWORK);
    shell.netSerializeContents(packet);
    packet.rewindToRead();
    Eggshell copy;
    copy.netSerializeContents(packet);
    EXPECT_TRUE(packet.isFailed());
    EXPECT_EQ(copy.coinType, 0);
}

}  // namespace
