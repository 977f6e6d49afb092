/*
 * Checks enemy damage, death, attack timing, wave statistics and navigation in a headless
 * multiplayer game. A test builds an EnemyScene, spawns enemies, issues its commands inside onHost
 * and steps the game so that the results reach the peers. Outcomes are then read from the hook
 * names and times that ProbeEnemy records, from each controller's waveStats, or from the peers'
 * own copies of an object. Those copies are looked up by objectUID, so a test that expects a
 * deletion saves the id while the object still exists.
 */
#include "EnemyScene.h"

#include "game/enemies/Bomb.h"
#include "game/enemies/EnemyAnchor.h"

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr int32_t SHOT = DAMAGE_SHOT;
constexpr int32_t HEAVY = DAMAGE_HEAVY;
// Far above the largest expected hit of 2000, so no damage case kills its enemy and the health
// lost equals the damage.
constexpr int32_t BIG_HEALTH = 1000000;

// One hit on a fresh enemy, with everything that scales it.
struct DamageCase {
    const char* name;
    int32_t amount;
    float circleFactor;
    int32_t kind;
    // The three masks hold damage kinds as bits and matter only where they overlap the hit's kind.
    // Immunity wins over weakness; otherwise resistance multiplies by 0.85 and weakness by 1.25,
    // and both can apply to one hit: 100 * 0.85 * 1.25 = 106.25, giving 106.
    uint32_t immune;
    uint32_t resist;
    uint32_t weak;
    // Divides the damage by difficulty + 1, so 100 becomes 50 at 1 and 33 at 2.
    int32_t difficulty;
    // The rows fit a divisor of 1.3 for two players and 1.9 for four: 100 / 1.3 = 76.9, giving 76.
    int players;
    // Applies after all scaling: 2000 for two players is 1538, cut to 1000, while capping first
    // would leave 769. Both -1 and 0 mean no cap.
    int32_t cap;
    // Fractions are dropped late. A weak hit at difficulty 1 with two players is 125 / 2 / 1.3 =
    // 48.08, giving 48; cutting 62.5 to 62 before the player scaling would give 47.
    int32_t expected;
};

constexpr DamageCase DAMAGE_CASES[] = {
    {"plain", 100, 1.0f, SHOT, 0, 0, 0, 0, 1, -1, 100},
    {"half circle", 100, 0.5f, SHOT, 0, 0, 0, 0, 1, -1, 50},
    {"other kind's masks", 100, 1.0f, SHOT, HEAVY, HEAVY, HEAVY, 0, 1, -1, 100},
    {"immune", 100, 1.0f, SHOT, SHOT, 0, 0, 0, 1, -1, 0},
    {"immune and weak", 100, 1.0f, SHOT, SHOT, 0, SHOT, 0, 1, -1, 0},
    {"resistant", 100, 1.0f, SHOT, 0, SHOT, 0, 0, 1, -1, 85},
    {"weak", 100, 1.0f, SHOT, 0, 0, SHOT, 0, 1, -1, 125},
    {"resistant and weak", 100, 1.0f, SHOT | HEAVY, 0, HEAVY, SHOT, 0, 1, -1, 106},
    {"difficulty 1", 100, 1.0f, SHOT, 0, 0, 0, 1, 1, -1, 50},
    {"difficulty 2", 100, 1.0f, SHOT, 0, 0, 0, 2, 1, -1, 33},
    {"capped", 2000, 1.0f, SHOT, 0, 0, 0, 0, 1, 500, 500},
    {"cap 0 caps nothing", 2000, 1.0f, SHOT, 0, 0, 0, 0, 1, 0, 2000},
    {"below the cap", 400, 1.0f, SHOT, 0, 0, 0, 0, 1, 500, 400},
    {"two players", 100, 1.0f, SHOT, 0, 0, 0, 0, 2, -1, 76},
    {"weak, difficulty 1, two players", 100, 1.0f, SHOT, 0, 0, SHOT, 1, 2, -1, 48},
    {"two players, capped after scaling", 2000, 1.0f, SHOT, 0, 0, 0, 0, 2, 1000, 1000},
    {"four players", 100, 1.0f, SHOT, 0, 0, 0, 0, 4, -1, 52},
    {"four players, difficulty 2, weak", 1000, 1.0f, SHOT, 0, 0, SHOT, 2, 4, -1, 219},
};

TEST(EnemyTest, DamageFollowsTheMasksDifficultyPlayersAndCap)
{
    // The player count is fixed when a scene is built, so cases are grouped by it and each group
    // shares one scene.
    std::map<int, std::vector<const DamageCase*>> byPlayers;
    for (const DamageCase& c : DAMAGE_CASES)
        byPlayers[c.players].push_back(&c);
    for (const auto& [players, cases] : byPlayers) {
        EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = players});
        for (const DamageCase* c : cases) {
            SCOPED_TRACE(c->name);
            ProbeEnemy* enemy = scene.spawnProbe(BIG_HEALTH, 0, 0, [c](ProbeEnemy& e) {
                e.immuneMask = c->immune;
                e.resistMask = c->resist;
                e.weakMask = c->weak;
                e.maxDamagePerHit = c->cap;
            });
            // The journal is shared by all probes, so entries from earlier cases would spoil the
            // count of exactly one below.
            ProbeEnemy::journal.clear();
            scene.onHost([&] {
                // Set for every case, since the controller outlives the case and would keep the
                // previous difficulty.
                scene.hostController().difficulty = c->difficulty;
                enemy->circle()->damageFactor = c->circleFactor;
                EXPECT_EQ(enemy->takeDamage(nullptr, c->amount, c->kind, 0, 0, 0, enemy->circle()), c->expected);
            });
            EXPECT_EQ(enemy->health, BIG_HEALTH - c->expected);
            // takeDamage was called directly on the host, not through its rpc, so only the host's
            // journal is checked.
            const std::vector<NetRole*> host{&scene.game.host()};
            // A hit that does nothing is still journaled, under its own name.
            EXPECT_EQ(ProbeEnemy::countPerPeer(host, c->expected > 0 ? "damage" : "zero damage"), std::vector{1});
        }
    }
}

// The host's hit reaches every peer as one call; each peer computes the same
// damage, runs the hooks in the same order and counts the same statistics.
TEST(EnemyTest, OneHitOnTheHostKillsTheEnemyOnEveryPeerAndCountsTheWave)
{
    EnemyScene scene;
    scene.runToFight();
    ProbeEnemy* wounded = scene.spawnProbe(300, -100, 0);
    ProbeEnemy* victim = scene.spawnProbe(200, 100, 0);
    scene.onHost([&] {
        auto* anchor = createRegistered<EnemyAnchor>();
        EnemyScene::construct(*anchor);
        scene.hostController().enemies->rpc_local_addChild(anchor);
    });
    ASSERT_EQ(scene.game.runInAgreement(2), "");
    // Read now because the victim is deleted before the peers are searched for it.
    const int victimId = victim->objectUID;

    scene.onHost([&] {
        wounded->circle()->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), 100, SHOT, -100.0f, 0.0f, Unsent(0));
        victim->circle()->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), 1000, SHOT, 100.0f, 0.0f, Unsent(0));
        // A second bullet in the same frame finds the enemy dead.
        victim->circle()->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), 1000, SHOT, 100.0f, 0.0f, Unsent(0));
    });
    ASSERT_EQ(scene.game.runInAgreement(3), "");

    const std::vector<NetRole*> peers = scene.game.peers();
    EXPECT_EQ(ProbeEnemy::countPerPeer(peers, "damage"), std::vector<int>(peers.size(), 1));
    EXPECT_EQ(ProbeEnemy::countPerPeer(peers, "killing damage"), std::vector<int>(peers.size(), 1));
    EXPECT_EQ(ProbeEnemy::countPerPeer(peers, "death"), std::vector<int>(peers.size(), 1));
    // Dead on every peer at once: no peer ticks it before the host's deletion.
    EXPECT_EQ(ProbeEnemy::countPerPeer(peers, "tick after death"), std::vector<int>(peers.size(), 0));
    for (const NetRole* peer : peers) {
        EXPECT_EQ(peer->findObject(victimId), nullptr);
        const Stats& stats = scene.controllerOf(*peer).waveStats;
        // The anchor added above is left out: only the two probes count, with 300 + 200 health.
        EXPECT_EQ(stats.enemiesSpawned, 2);
        EXPECT_EQ(stats.totalEnemyHealth, 500);
        // The 100 hit scales to 76 as in the two-player row. The 1000 hit exceeds the victim's 200
        // health, so it adds 200, and the second bullet adds nothing.
        EXPECT_EQ(stats.damageDealt, 76 + 200) << "the killing blow counts only the health left";
        EXPECT_EQ(stats.enemiesKilled, 1);
    }
}

// With no first delay, the first attack waits 1.25 times the interval. The interval after a burst
// runs from its last attack: 0.5, 0.7, 0.9, then 0.9 + 1.0 = 1.9.
TEST(EnemyTest, AttacksFollowTheFirstDelayBurstsAndIntervals)
{
    const struct {
        const char* name;
        double intervalMin;
        double firstDelay;
        int32_t perBurst;
        double burstInterval;
        // Seconds from the first host tick to each attack.
        std::vector<double> expected;
    } cases[] = {
        {"never", 0, 2.0, 1, 0, {}},
        {"first delay", 1.0, 2.0, 1, 0, {2.0, 3.0, 4.0}},
        {"stretched first interval", 1.0, 0, 1, 0, {1.25, 2.25, 3.25, 4.25}},
        {"bursts", 1.0, 0.5, 3, 0.2, {0.5, 0.7, 0.9, 1.9, 2.1, 2.3, 3.3, 3.5, 3.7}},
    };
    EnemyScene scene;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeEnemy* enemy = scene.spawnProbe(100, 0, 0, [&c](ProbeEnemy& e) {
            // Equal bounds leave no spread in the interval, so the attack times can be predicted.
            e.attackIntervalMin = e.attackIntervalMax = c.intervalMin;
            e.firstAttackDelay = c.firstDelay;
            e.attacksPerBurst = c.perBurst;
            e.burstInterval = c.burstInterval;
        });
        // At 60 frames a second this is 4.5 seconds: past the last expected attack in each case,
        // even with its allowed lateness, and short of the next, which is due at 4.7 at the
        // earliest.
        scene.game.step(270);
        ASSERT_FALSE(enemy->bDead);
        // Each attack comes at the first tick after it is due, so each may
        // trail its time by one more frame.
        ASSERT_EQ(enemy->attackTimes.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const double late = enemy->attackTimes[i] - enemy->firstTime - c.expected[i];
            EXPECT_GT(late, -1e-5) << i;
            EXPECT_LE(late, double(i + 1) * HeadlessGame::FRAME + 1e-5) << i;
        }
        // The scene is shared, so each case removes its enemy before the next one spawns.
        scene.onHost([&] { enemy->rpc_local_onDeath(static_cast<OxaBase*>(nullptr)); });
    }
}

TEST(EnemyTest, SecondaryEnemiesVanishTwoSecondsAfterTheLastPrimary)
{
    EnemyScene scene;
    scene.runToFight();
    ProbeEnemy* primary = scene.spawnProbe(100, -100, 0);
    ProbeEnemy* secondary = scene.spawnProbe(100, 100, 0);
    scene.onHost([&] { secondary->rpc_local_setSecondary(); });
    // Three seconds, longer than the two-second countdown, so a countdown that ignored the living
    // primary would show here.
    scene.game.step(3 * 60);
    EXPECT_FALSE(secondary->bDead) << "a primary enemy keeps it";
    scene.onHost([&] { primary->rpc_local_onDeath(static_cast<OxaBase*>(nullptr)); });
    // 110 frames stop just short of two seconds (120 frames); the 20 that follow pass it.
    scene.game.step(110);
    const std::vector<NetRole*> peers = scene.game.peers();
    EXPECT_EQ(ProbeEnemy::countPerPeer(peers, "vanish"), std::vector<int>(peers.size(), 0));
    scene.game.step(20);
    ASSERT_EQ(scene.game.runInAgreement(2), "");
    EXPECT_EQ(ProbeEnemy::countPerPeer(peers, "vanish"), std::vector<int>(peers.size(), 1));
    EXPECT_EQ(scene.controllerOf(scene.game.host()).waveStats.enemiesKilled, 1) << "vanishing is no kill";
}

TEST(EnemyTest, AnAnchorNeitherCountsNorKeepsTheWaveAndMayKeepItsOwnAngle)
{
    EnemyScene scene;
    EnemyAnchor* anchor = nullptr;
    scene.onHost([&] {
        anchor = createRegistered<EnemyAnchor>();
        EnemyScene::construct(*anchor);
        scene.hostController().enemies->rpc_local_addChild(anchor);
        // In this mode the navigator takes the heading 1.0 from the jump but leaves the anchor's
        // rotation at 0.
        anchor->navigator->rpc_local_setAngleMode(int32_t(Navigator::ANGLE_HEADING_ONLY));
        anchor->navigator->rpc_local_jumpTo(10.0f, 20.0f, Unsent(0), 1.0f, static_cast<GameObject*>(nullptr));
    });
    scene.game.step(2);
    EXPECT_EQ(scene.hostController().primaryEnemyCount, 0);
    EXPECT_EQ(scene.hostController().waveStats.enemiesSpawned, 0);
    EXPECT_EQ(anchor->position, Vec3(10, 20, 0));
    EXPECT_EQ(anchor->rotation.z, 0.0f);
    // No new jump is made, so the rotation of 1.0 must come from the heading the navigator kept.
    scene.onHost([&] { anchor->navigator->rpc_local_setAngleMode(int32_t(Navigator::ANGLE_FACE_MOTION)); });
    scene.game.step(1);
    EXPECT_FLOAT_EQ(anchor->rotation.z, 1.0f);
}

// A bomb floats where its navigator takes it, tilted its own way, and one
// ordinary shot destroys it on every peer.
TEST(EnemyTest, ABombFollowsItsPathAndDiesOfOneShot)
{
    EnemyScene scene;
    Bomb* bomb = nullptr;
    scene.onHost([&] {
        bomb = createRegistered<Bomb>();
        // The blast radius is passed only here, so finding 150 on every peer shows that the
        // argument was replicated.
        bomb->rpc_local_construct(150.0f);
        bomb->rpc_local_netPostReplicate();
        bomb->rpc_local_netPostInitialState();
        scene.hostController().enemies->rpc_local_addChild(bomb);
        bomb->navigator->rpc_local_jumpTo(30.0f, 40.0f, Unsent(0), 1.0f, static_cast<GameObject*>(nullptr));
    });
    ASSERT_EQ(scene.game.runInAgreement(2), "");
    const int bombId = bomb->objectUID;
    for (const NetRole* peer : scene.game.peers()) {
        const auto* copy = dynamic_cast<const Bomb*>(peer->findObject(bombId));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->health, Bomb::HEALTH);
        EXPECT_EQ(copy->points, Bomb::POINTS);
        EXPECT_EQ(copy->blastRadius, 150.0f);
        EXPECT_EQ(copy->position, Vec3(30, 40, 0));
        // The tilt lies within 45 degrees either way. The jump's heading of 1.0 is outside that
        // range, so a bomb that copied its heading would fail.
        EXPECT_GE(copy->rotation.z, -0.7853982f);
        EXPECT_LT(copy->rotation.z, 0.7853982f);
        ASSERT_NE(copy->circles.firstChild, nullptr);
        EXPECT_EQ(static_cast<const CollisionCircle*>(copy->circles.firstChild)->radius, Bomb::RADIUS);
    }
    scene.onHost([&] {
        auto* circle = static_cast<CollisionCircle*>(bomb->circles.firstChild);
        // Player scaling applies here too: 13 / 1.3 leaves about 10, which has to use up the
        // bomb's health in one hit.
        circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), 13, SHOT, 30.0f, 40.0f, Unsent(0));
    });
    ASSERT_EQ(scene.game.runInAgreement(3), "");
    for (const NetRole* peer : scene.game.peers()) {
        EXPECT_EQ(peer->findObject(bombId), nullptr);
        EXPECT_EQ(scene.controllerOf(*peer).waveStats.enemiesKilled, 1);
    }
}

}  // namespace
