/*
 * Checks the smaller enemies' worth, attacks, aim, effects and knockback. Enemies are spawned and
 * made to attack on the host, the game is stepped, and the clients' shot lists are compared with
 * the host's entry by entry, so ids and list order are part of what is tested. Where a test
 * depends on the star system or the progress, these are written to the peers before anything is
 * spawned. Aim and face frames are static functions checked from tables without a scene. Bursts
 * and bent skins are looked for on a client that shows the game.
 */
#include "EnemyScene.h"

#include "engine/object/Packet.h"
#include "game/effects/BendSkin.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/CollectibleKey.h"
#include "game/enemies/KeyGlow.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/GromletMetal.h"
#include "game/weapons/BulletBolt.h"
#include "game/weapons/BulletDroppings.h"
#include "game/weapons/Egg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <typeinfo>

namespace {

// Moving objects trail on clients by a network tick, so the tests step a
// few frames and compare the discrete state that every peer must share.
constexpr int FRAMES_PER_TICK = 4;

// Every peer plays the star system at the game's progress.
void setCampaign(EnemyScene& scene, int32_t planet, float progress)
{
    // Written straight into the controllers of host and clients, so an enemy spawned right
    // afterwards finds the same numbers everywhere without a step in between.
    for (const NetRole* peer : scene.game.peers()) {
        scene.controllerOf(*peer).planet = planet;
        scene.controllerOf(*peer).gameProgress = progress;
    }
}

// An enemy created as a wave makes one, standing still at (x, y).
template <class T>
T* spawnEnemy(EnemyScene& scene, float x, float y, const std::function<void(T&)>& setup = nullptr)
{
    // The setup runs last, when the enemy is already listed and placed, and still on the host.
    // This fits enemies whose construct call takes no arguments; the barriers below are built by
    // hand because theirs does.
    T* enemy = nullptr;
    scene.onHost([&] {
        enemy = createRegistered<T>();
        enemy->rpc_local_construct();
        enemy->rpc_local_netPostReplicate();
        enemy->rpc_local_netPostInitialState();
        scene.hostController().enemies->rpc_local_addChild(enemy);
        enemy->navigator->rpc_local_jumpTo(x, y, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
        if (setup)
            setup(*enemy);
    });
    return enemy;
}

// The enemy shots of a peer, in list order.
template <class T>
std::vector<T*> shotsOf(EnemyScene& scene, const NetRole& peer)
{
    // The cast keeps T and whatever derives from it; a caller that needs one exact type uses
    // boltsOf. The order matters because host and client shots are paired by index.
    std::vector<T*> shots;
    for (BasicLink* link = scene.controllerOf(peer).enemyShots->firstChild; link; link = link->next)
        if (auto* shot = dynamic_cast<T*>(static_cast<OxaBase*>(link)))
            shots.push_back(shot);
    return shots;
}

// Health and points are what a peer should hold in the given system, which is counted from 0 to
// 11. bCounts tells whether the spawn adds to the wave's enemiesSpawned.
struct ValueCase {
    const char* name;
    std::function<Enemy*(EnemyScene&)> spawn;
    int32_t planet;
    int32_t health;
    int32_t points;
    bool bCounts;
};

// Health of gromlets and chicks is a base times (planet + 1): 100 * 12 = 1200 for a gromlet in the
// last system. Their points grow by a tenth of the base per system, 1000 + 11 * 100 = 2100, while
// minions keep the health rule but are worth 1. The astronaut differs: 2000 + 11 * 250 = 4750
// health, at a constant 20000 points.
const ValueCase VALUE_CASES[] = {
    {"gromlet, first system", [](EnemyScene& s) { return spawnEnemy<Gromlet>(s, 0, 0); }, 0, 100, 1000, true},
    {"gromlet, last system", [](EnemyScene& s) { return spawnEnemy<Gromlet>(s, 0, 0); }, 11, 1200, 2100, true},
    {"metal gromlet, first system", [](EnemyScene& s) { return spawnEnemy<GromletMetal>(s, 0, 0); }, 0, 150, 1500, true},
    {"metal gromlet, last system", [](EnemyScene& s) { return spawnEnemy<GromletMetal>(s, 0, 0); }, 11, 1800, 3150, true},
    {"metal gromlet minion", [](EnemyScene& s) { return spawnEnemy<GromletMetalMinion>(s, 0, 0); }, 2, 450, 1, false},
    {"chick, first system", [](EnemyScene& s) { return spawnEnemy<Chick>(s, 0, 0); }, 0, 50, 500, true},
    {"chick, fifth system", [](EnemyScene& s) { return spawnEnemy<Chick>(s, 0, 0); }, 4, 250, 700, true},
    {"chick, last system", [](EnemyScene& s) { return spawnEnemy<Chick>(s, 0, 0); }, 11, 600, 1050, true},
    {"chick minion", [](EnemyScene& s) { return spawnEnemy<ChickMinion>(s, 0, 0); }, 3, 200, 1, false},
    {"astronaut, first system", [](EnemyScene& s) { return spawnEnemy<Astronaut>(s, 0, 0); }, 0, 2000, 20000, true},
    {"astronaut, last system", [](EnemyScene& s) { return spawnEnemy<Astronaut>(s, 0, 0); }, 11, 4750, 20000, true},
};

// Each peer computes the same health and points from the star system.
TEST(BasicEnemiesTest, HealthAndPointsFollowTheStarSystem)
{
    EnemyScene scene;
    for (const ValueCase& c : VALUE_CASES) {
        SCOPED_TRACE(c.name);
        setCampaign(scene, c.planet, 0);
        // The counter runs on through the whole scene, so the test compares the difference and not
        // the total.
        const int spawnedBefore = scene.hostController().waveStats.enemiesSpawned;
        Enemy* enemy = c.spawn(scene);
        scene.game.step(2 * FRAMES_PER_TICK);
        for (const NetRole* peer : scene.game.peers()) {
            const auto* copy = dynamic_cast<const Enemy*>(peer->findObject(enemy->objectUID));
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->health, c.health);
            EXPECT_EQ(copy->points, c.points);
        }
        EXPECT_EQ(scene.hostController().waveStats.enemiesSpawned - spawnedBefore, c.bCounts ? 1 : 0);
        scene.onHost([&] { enemy->bDead = true; });
    }
}

// A gromlet lays an egg straight down from below its body, a chick drops
// its droppings from its centre; each peer makes the same shot with the same
// drawn speed.
TEST(BasicEnemiesTest, AttacksLayTheSameShotsOnEveryPeer)
{
    // The ranges include their lower end and exclude the upper one. Progress widens the egg's
    // range from 50..100 to 50..300, but shifts the droppings' range, which stays 10 wide.
    const struct {
        float progress;
        float eggMin, eggMax, dropMin, dropMax;
    } cases[] = {{0.0f, 50, 100, 75, 85}, {1.0f, 50, 300, 200, 210}};
    for (const auto& c : cases) {
        EnemyScene scene;
        setCampaign(scene, 0, c.progress);
        Gromlet* gromlet = spawnEnemy<Gromlet>(scene, -100, 200);
        Chick* chick = spawnEnemy<Chick>(scene, 100, 200);
        scene.game.step(1 * FRAMES_PER_TICK);
        scene.onHost([&] {
            for (int i = 0; i < 3; ++i) {
                gromlet->rpc_local_attack(-100.0f, 200.0f, Unsent(), 0);
                chick->rpc_local_attack(100.0f, 200.0f, Unsent(), 0);
            }
        });
        scene.game.step(2 * FRAMES_PER_TICK);
        const std::vector<Egg*> hostEggs = shotsOf<Egg>(scene, scene.game.host());
        const std::vector<BulletDroppings*> hostDrops = shotsOf<BulletDroppings>(scene, scene.game.host());
        ASSERT_EQ(hostEggs.size(), 3u);
        ASSERT_EQ(hostDrops.size(), 3u);
        for (const Egg* egg : hostEggs) {
            // Down is negative y, so the speed is read as -velocity.y, and a sideways part would
            // show that the egg does not fall straight.
            EXPECT_NEAR(egg->velocity.x, 0, 1e-4);
            EXPECT_GE(-egg->velocity.y, c.eggMin);
            EXPECT_LT(-egg->velocity.y, c.eggMax);
            EXPECT_FLOAT_EQ(egg->position.x, -100);
        }
        for (const BulletDroppings* drop : hostDrops) {
            EXPECT_GE(drop->speed, c.dropMin);
            EXPECT_LT(drop->speed, c.dropMax);
            EXPECT_FLOAT_EQ(drop->position.x, 100);
        }
        // Guards against a speed drawn once and reused for later attacks; the comparison with the
        // clients would not notice that.
        EXPECT_NE(hostEggs[0]->velocity.y, hostEggs[1]->velocity.y);
        for (int i = 0; i < scene.game.clientCount(); ++i) {
            const std::vector<Egg*> eggs = shotsOf<Egg>(scene, scene.game.client(i));
            const std::vector<BulletDroppings*> drops = shotsOf<BulletDroppings>(scene, scene.game.client(i));
            ASSERT_EQ(eggs.size(), hostEggs.size());
            ASSERT_EQ(drops.size(), hostDrops.size());
            // One index serves both lists, since both were asserted to hold as many shots as the
            // host's, which is three. Speeds are compared exactly and not nearly: a client that
            // drew a different number, or drew in another order, would differ here.
            for (size_t k = 0; k < eggs.size(); ++k) {
                EXPECT_EQ(eggs[k]->objectUID, hostEggs[k]->objectUID);
                EXPECT_EQ(eggs[k]->velocity, hostEggs[k]->velocity);
                EXPECT_EQ(drops[k]->speed, hostDrops[k]->speed);
            }
        }
    }
}

// The bolts of one attacker on a peer, in list order.
template <class T>
std::vector<T*> boltsOf(EnemyScene& scene, const NetRole& peer)
{
    // shotsOf also lets derived types through, so the exact type is compared here. Otherwise one
    // attacker's bolts could be counted among another's where one bolt class derives from the
    // other.
    std::vector<T*> bolts;
    for (T* bolt : shotsOf<T>(scene, peer))
        if (typeid(*bolt) == typeid(T))
            bolts.push_back(bolt);
    return bolts;
}

// Every client holds the host's bolts with their headings and speeds.
template <class T>
void expectSameBolts(EnemyScene& scene, const std::vector<T*>& hostBolts)
{
    // A failed size assertion leaves this helper but not the calling test, which goes on to its
    // next check.
    for (int i = 0; i < scene.game.clientCount(); ++i) {
        const std::vector<T*> bolts = boltsOf<T>(scene, scene.game.client(i));
        ASSERT_EQ(bolts.size(), hostBolts.size());
        for (size_t k = 0; k < bolts.size(); ++k) {
            EXPECT_EQ(bolts[k]->objectUID, hostBolts[k]->objectUID);
            EXPECT_EQ(bolts[k]->direction, hostBolts[k]->direction);
            EXPECT_EQ(bolts[k]->speed, hostBolts[k]->speed);
        }
    }
}

// An astronaut's bolts fly each its own way, drawn from the shared
// generator; the apple core's fly to the left; a metal gromlet's, made by
// the host alone, keep within the cone below it. Every peer holds the same
// bolts.
TEST(BasicEnemiesTest, BoltAttacksAgreeOnEveryPeer)
{
    EnemyScene scene;
    scene.runToFight();
    Astronaut* astronaut = spawnEnemy<Astronaut>(scene, -200, 200);
    GromletMetal* gromlet = spawnEnemy<GromletMetal>(scene, 0, 200);
    BarrierAppleCore* core = nullptr;
    scene.onHost([&] {
        core = createRegistered<BarrierAppleCore>();
        core->rpc_local_construct(static_cast<OxaBase*>(nullptr), 1.0f, 1.0f, 0.0f, 0.0f);
        core->rpc_local_netPostReplicate();
        core->rpc_local_netPostInitialState();
        scene.hostController().enemies->rpc_local_addChild(core);
        core->navigator->rpc_local_jumpTo(200.0f, 200.0f, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
    });
    scene.game.step(1 * FRAMES_PER_TICK);
    scene.onHost([&] {
        for (int i = 0; i < 3; ++i) {
            astronaut->rpc_local_attack(-200.0f, 200.0f, Unsent(), 0);
            gromlet->rpc_local_attack(0.0f, 200.0f, Unsent(), 0);
            core->rpc_local_attack(200.0f, 200.0f, Unsent(), 0);
        }
    });
    ASSERT_EQ(scene.game.runInAgreement(2), "");

    const auto yellow = boltsOf<BulletBolt3Yellow>(scene, scene.game.host());
    ASSERT_EQ(yellow.size(), 3u);
    EXPECT_NE(yellow[0]->direction, yellow[1]->direction);
    EXPECT_EQ(yellow[0]->speed, Astronaut::BOLT_SPEED);
    expectSameBolts(scene, yellow);

    const auto red = boltsOf<BulletBolt4Red>(scene, scene.game.host());
    ASSERT_EQ(red.size(), 3u);
    for (const BulletBolt* bolt : red) {
        EXPECT_NEAR(bolt->direction.x, -1, 1e-5);
        EXPECT_NEAR(bolt->direction.y, 0, 1e-5);
        EXPECT_EQ(bolt->speed, BarrierAppleCore::BOLT_SPEED);
    }
    expectSameBolts(scene, red);

    const auto metal = boltsOf<BulletBolt4>(scene, scene.game.host());
    ASSERT_EQ(metal.size(), 3u);
    // A heading within the half angle of straight down has a sideways part of at most the sine of
    // that angle. That alone would also admit a bolt flying up, so the sign of y is checked too;
    // the small margin covers rounding.
    const float coneEdge = std::sin(GromletMetal::CONE_HALF_ANGLE);
    for (const BulletBolt* bolt : metal) {
        EXPECT_LE(std::fabs(bolt->direction.x), coneEdge + 1e-5f);
        EXPECT_LT(bolt->direction.y, 0);
        EXPECT_EQ(bolt->speed, GromletMetal::BOLT_SPEED);
    }
    expectSameBolts(scene, metal);
}

TEST(BasicEnemiesTest, AMetalGromletAimsWithinItsCone)
{
    constexpr float PI = std::numbers::pi_v<float>;
    constexpr float DOWN = 3 * PI / 2;
    constexpr float EDGE = GromletMetal::CONE_HALF_ANGLE;
    // The cone is centred half a turn from the view angle: PI / 2 gives DOWN, and PI gives 2 * PI,
    // straight to the right. Targets outside the cone are held to the nearer edge, even one above
    // the gromlet. Since atan2 yields a negative angle for (20, -100), about -1.373, a full turn
    // is added to reach 4.910, just past DOWN at 4.712.
    const struct {
        const char* name;
        Vec3 target;
        float viewAngle;
        float heading;
    } cases[] = {
        {"straight below", {0, -100, 0}, PI / 2, DOWN},
        {"a little to the right", {20, -100, 0}, PI / 2, float(std::atan2(-100.0, 20.0)) + 2 * PI},
        {"far to the left", {-1000, -10, 0}, PI / 2, DOWN - EDGE},
        {"far to the right", {1000, -10, 0}, PI / 2, DOWN + EDGE},
        {"above, to the right", {100, 100, 0}, PI / 2, DOWN + EDGE},
        {"a turned view", {100, 0, 0}, PI, 2 * PI},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GromletMetal::boltHeading({}, c.target, c.viewAngle), c.heading, 1e-5) << c.name;
}

// The effects a peer holds in its topmost list.
int effectsOf(EnemyScene& scene, const NetRole& peer)
{
    return scene.controllerOf(peer).upperEffects->countChildren();
}

// Where the game is shown, hits, stage changes and deaths leave their bursts
// and the bent pieces bend; the host makes no effects.
TEST(BasicEnemiesTest, HitsAndDeathsShowOnlyWhereTheGameIsShown)
{
    EnemyScene scene({.kind = GameSetup::Kind::SOLO, .bFirstClientShows = true});
    scene.runToFight();
    const NetRole& shown = scene.game.client(0);
    // The order matters below: entry 0 gets the key glow, entry 3 is read as the astronaut, and
    // the barrier appended later is found at the back.
    std::vector<Enemy*> enemies{spawnEnemy<Gromlet>(scene, -200, 200), spawnEnemy<GromletMetal>(scene, -100, 200),
                                spawnEnemy<Chick>(scene, 0, 200), spawnEnemy<Astronaut>(scene, 100, 200)};
    scene.onHost([&] {
        auto* barrier = createRegistered<BarrierA1>();
        // The 0.5 is what bends this barrier; the other tests pass 0 there. The BendSkin check
        // further down depends on it.
        barrier->rpc_local_construct(static_cast<OxaBase*>(nullptr), 1.0f, 1.0f, 0.5f, 0.0f);
        barrier->rpc_local_netPostReplicate();
        barrier->rpc_local_netPostInitialState();
        scene.hostController().enemies->rpc_local_addChild(barrier);
        barrier->navigator->rpc_local_jumpTo(200.0f, 200.0f, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
        enemies.push_back(barrier);
    });
    CollectibleKey* key = scene.spawnItem<CollectibleKey>([](CollectibleKey& k) { k.rpc_local_spawn(0.0f, 300.0f,
                                                                                                    Unsent()); });
    scene.onHost([&] { enemies[0]->rpc_local_createKeyGlow(); });
    scene.game.step(2 * FRAMES_PER_TICK);
    // The glow is made on the host, so its id is taken there and the client's own copy is looked
    // up by it.
    const auto* glow = dynamic_cast<const KeyGlow*>(shown.findObject(enemies[0]->getKeyGlow()->objectUID));
    ASSERT_NE(glow, nullptr);
    EXPECT_NE(glow->halo, nullptr) << "the glow's halo wobbles where it is shown";
    const auto* shownKey = dynamic_cast<const CollectibleKey*>(shown.findObject(key->objectUID));
    ASSERT_NE(shownKey, nullptr);
    EXPECT_NE(shownKey->halo, nullptr);
    const auto* bent = dynamic_cast<const Barrier*>(shown.findObject(enemies.back()->objectUID));
    ASSERT_NE(bent, nullptr);
    EXPECT_NE(dynamic_cast<const BendSkin*>(bent->pSkin), nullptr) << "a bent barrier stands on a bent strip";
    const auto* astronaut = dynamic_cast<const Astronaut*>(shown.findObject(enemies[3]->objectUID));
    ASSERT_NE(astronaut, nullptr);
    for (const Renderable& arm : astronaut->arms) {
        auto* strip = dynamic_cast<BendSkin*>(arm.pSkin);
        ASSERT_NE(strip, nullptr);
        // The strip's fixed end, its left edge, is drawn at the chest.
        const Vec3 shoulder = strip->deformPoint(-strip->width / 2, 0, 0) - strip->origin;
        EXPECT_NEAR(shoulder.x, 0, 0.5f);
        EXPECT_NEAR(shoulder.y, 0, 0.5f);
    }

    for (Enemy* enemy : enemies) {
        SCOPED_TRACE(typeid(*enemy).name());
        // Waits up to five seconds for earlier bursts to fade, so that effects counted after the
        // hits belong to this enemy and not to the one before.
        for (int frame = 0; frame < 5 * 60 && effectsOf(scene, shown) > 0; ++frame)
            scene.game.step();
        ASSERT_EQ(effectsOf(scene, shown), 0);
        const int id = enemy->objectUID;
        // The host is asked for the id before each hit, because the enemy pointer must not be used
        // once the object is gone. Twenty hits is the limit, so an enemy that will not die fails
        // the check below instead of hanging the test.
        for (int hit = 0; hit < 20 && scene.game.host().findObject(id); ++hit) {
            scene.onHost([&] {
                auto* circle = static_cast<CollisionCircle*>(enemy->circles.firstChild);
                circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), 1000, int32_t(DAMAGE_SHOT),
                                             enemy->position.x, enemy->position.y - 10, Unsent(0));
            });
            // One network tick brings the hit to the client, and keeps the count below close
            // enough to the death to catch its burst.
            scene.game.step(FRAMES_PER_TICK);
        }
        EXPECT_EQ(scene.game.host().findObject(id), nullptr);
        EXPECT_GT(effectsOf(scene, shown), 0);
    }
    EXPECT_EQ(effectsOf(scene, scene.game.host()), 0);
}

// A style from a peer outside the table is refused, in the call and in the
// replicated state; frames wrap round the sheet.
TEST(BasicEnemiesTest, BodyStylesOutsideTheTableAreRefused)
{
    EnemyScene scene;
    RoleScope scope(scene.game.host());
    Gromlet gromlet;
    for (int32_t style : {-1, 2, 1000}) {
        Gromlet::RPC_local_setSkinStyle call;
        call.target = &gromlet;
        call.arguments = {style, 0};
        EXPECT_FALSE(call.isAcceptable()) << style;
    }
    Gromlet::RPC_local_setSkinStyle metal;
    metal.target = &gromlet;
    metal.arguments = {int32_t(Gromlet::STYLE_METAL), 4};
    EXPECT_TRUE(metal.isAcceptable());

    // Set directly, past the call's own check, to stand for a peer that sends a bad state. The
    // same method writes and, after the rewind, reads; reading must fail the packet and leave the
    // copy with STYLE_STRIPES, not 7.
    gromlet.bodyStyle = 7;
    Packet packet(Packet::FLAG_NETWORK);
    gromlet.netSerializeContents(packet);
    packet.rewindToRead();
    Gromlet copy;
    copy.netSerializeContents(packet);
    EXPECT_TRUE(packet.isFailed());
    EXPECT_EQ(copy.bodyStyle, Gromlet::STYLE_STRIPES);

    // In C++ the remainder of a negative number is negative, -49 % 48 being -1, so wrapping has to
    // bring it back into range, here to 47.
    const struct {
        int32_t frame, n, expected;
    } frames[] = {{0, 48, 0}, {-1, 48, 47}, {48, 48, 0}, {50, 48, 2}, {-49, 48, 47}};
    for (const auto& f : frames)
        EXPECT_EQ(Gromlet::wrapFrame(f.frame, f.n), f.expected) << f.frame;
}

TEST(BasicEnemiesTest, TheFaceLooksAcrossItsGrid)
{
    // The 225 frames form 15 rows of 15, with x running from left to right and y from top to
    // bottom as it falls from 1 to -1. The centre is row 7, column 7, or 7 * 15 + 7 = 112. At x =
    // 0.9 the column is 1.9 / 2 * 15 = 14.25, cut to 14, and values beyond the range, such as (5,
    // -5), stop at the corner, 224.
    const struct {
        float x, y;
        int32_t expected;
    } cases[] = {{0, 0, 112}, {-1, 1, 0}, {0.9f, 1, 14}, {-1, 0.9f, 0}, {-1, -0.9f, 210}, {5, -5, 224}};
    for (const auto& c : cases)
        EXPECT_EQ(Gromlet::faceFrame(c.x, c.y, 225), c.expected) << c.x << ", " << c.y;
    EXPECT_EQ(Gromlet::faceFrame(1, -1, 100), 99) << "limited to the sheet";
}

// A hit pushes a gromlet away from the hit point, also when it kills; a
// chick only when it survives.
TEST(BasicEnemiesTest, HitsPushTheBodyAway)
{
    EnemyScene scene({.kind = GameSetup::Kind::SOLO});
    Gromlet* gromlet = spawnEnemy<Gromlet>(scene, 0, 0);
    Chick* chick = spawnEnemy<Chick>(scene, 200, 0);
    scene.game.step(1);
    // The damage handlers are called directly, so no health is lost and both bodies remain to be
    // examined even after a hit flagged as deadly. Using the gromlet's own y puts the hit exactly
    // to its left, so the whole push of 8 goes along x.
    scene.onHost([&] {
        gromlet->local_onDamageTaken(nullptr, -10, gromlet->position.y, Unsent(), true);
        chick->local_onDamageTaken(nullptr, 190, 0, Unsent(), true);
    });
    EXPECT_FLOAT_EQ(gromlet->knockback.value().x, 8);
    EXPECT_EQ(chick->knockback.value(), Vec3());
    // The same chick, now hit from below and surviving, is pushed up by 10, which shows that the
    // deadly flag was what held the push back before.
    scene.onHost([&] { chick->local_onDamageTaken(nullptr, 200, -10, Unsent(), false); });
    EXPECT_FLOAT_EQ(chick->knockback.value().y, 10);
    // Fifteen frames are a quarter of a second at 60 frames a second.
    scene.game.step(15);
    EXPECT_FLOAT_EQ(gromlet->knockback.value().x, 0) << "back at rest after a quarter second";
}

}  // namespace
