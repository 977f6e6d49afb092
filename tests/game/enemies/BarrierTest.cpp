/*
 * Checks barriers and bubble shields in a game whose host and clients run in one process. Objects
 * are built and changed on the host inside onHost, the game is stepped so the clients can catch
 * up, and the copies are then looked up and compared with the host's. A check made without those
 * steps would read stale copies. The bubble tests use a probe subclass that records who is
 * credited with each death.
 */
#include "EnemyScene.h"

#include "engine/media/Texture.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/core/Wave.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/BubbleShield.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace {

// Moving objects trail on clients by a network tick, so the tests step a
// few frames and compare the discrete state that every peer must share.
constexpr int FRAMES_PER_TICK = 4;

// Builds a barrier on the host in a fixed order: construct, the two replication hooks, the enemy
// list, and last the jump to (0, 100). The result is the host's own object, so callers step the
// game before they look for copies. A null link leaves the barrier untied.
template <class T>
T* spawnBarrier(EnemyScene& scene, float factor, OxaBase* link = nullptr)
{
    T* barrier = nullptr;
    scene.onHost([&] {
        barrier = createRegistered<T>();
        barrier->rpc_local_construct(link, factor, 1.0f, 0.0f, 0.0f);
        barrier->rpc_local_netPostReplicate();
        barrier->rpc_local_netPostInitialState();
        scene.hostController().enemies->rpc_local_addChild(barrier);
        barrier->navigator->rpc_local_jumpTo(0.0f, 100.0f, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
    });
    return barrier;
}

// Health is the value in the first star system at factor 1; the test adds the system's bonus
// before comparing. From A1 to C1 frameBase climbs by three, leaving room for one frame per damage
// stage.
struct VariantCase {
    const char* name;
    std::function<Barrier*(EnemyScene&, float)> spawn;
    int32_t health;
    int32_t points;
    int circles;
    int32_t frameBase;
};

// Gives the variants one signature for the table. A pointer to spawnBarrier would not fit, since
// its default link argument is lost when it is called through a pointer.
template <class T>
Barrier* spawnAs(EnemyScene& scene, float factor)
{
    return spawnBarrier<T>(scene, factor);
}

const VariantCase VARIANTS[] = {
    {"A1", spawnAs<BarrierA1>, 500, 10000, 3, 0},         {"A2", spawnAs<BarrierA2>, 1000, 12000, 3, 3},
    {"A3", spawnAs<BarrierA3>, 2000, 15000, 3, 6},        {"apple core", spawnAs<BarrierAppleCore>, 3000, 25000, 3, 0},
    {"B1", spawnAs<BarrierB1>, 1000, 10000, 3, 9},        {"B2", spawnAs<BarrierB2>, 2000, 12000, 3, 12},
    {"C1", spawnAs<BarrierC1>, 4000, 100000, 1, 15},
};

// The thresholds count down from the maximum in thirds, rounded down. With a maximum of 500 the
// step is 166, so stage 1 begins at 334 and stage 2 at 168. The lower threshold is tested first
// because health below it passes the other test as well.
int32_t expectedStage(int32_t health, int32_t maxHealth)
{
    const int32_t step = maxHealth / 3;
    return health <= maxHealth - 2 * step ? 2 : health <= maxHealth - step ? 1 : 0;
}

// Shots of at most 500 break each variant through its three stage frames;
// every peer shows the same frame after every hit.
TEST(BarrierTest, EachVariantShowsItsThreeDamageStages)
{
    EnemyScene scene;
    scene.runToFight();
    for (const VariantCase& c : VARIANTS) {
        SCOPED_TRACE(c.name);
        Barrier* barrier = c.spawn(scene, 1.0f);
        scene.game.step(1 * FRAMES_PER_TICK);
        // The scene flies in the second star system: a hundred more a system.
        EXPECT_EQ(barrier->maxHealth, c.health + 100 * scene.hostController().planet);
        EXPECT_EQ(barrier->points, c.points);
        int circles = 0;
        for (BasicLink* link = barrier->circles.firstChild; link; link = link->next)
            ++circles;
        EXPECT_EQ(circles, c.circles);
        // The id is kept because the object goes away when it dies; the loop asks the host for it
        // before touching the barrier pointer again.
        const int id = barrier->objectUID;
        std::set<int32_t> stagesSeen;
        int hits = 0;
        while (scene.game.host().findObject(id) && hits < 200) {
            stagesSeen.insert(barrier->damageStage);
            for (const NetRole* peer : scene.game.peers()) {
                const auto* copy = dynamic_cast<const Barrier*>(peer->findObject(id));
                ASSERT_NE(copy, nullptr);
                EXPECT_EQ(copy->damageStage, expectedStage(copy->health, copy->maxHealth));
                EXPECT_EQ(copy->frameBase, c.frameBase);
            }
            scene.onHost([&] {
                // An eighth of the base health is less than a third of the maximum, so a hit of
                // that size cannot jump over a stage. For A1 that is 500 / 8 = 62 against a step
                // of at least 166.
                auto* circle = static_cast<CollisionCircle*>(barrier->circles.firstChild);
                circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), c.health / 8, int32_t(DAMAGE_SHOT),
                                             0.0f, 100.0f, Unsent(0));
            });
            ++hits;
            scene.game.step(2 * FRAMES_PER_TICK);
        }
        EXPECT_EQ(stagesSeen, (std::set<int32_t>{0, 1, 2}));
    }
    EXPECT_EQ(scene.hostController().waveStats.enemiesKilled, 0) << "barriers are no kills";
}

TEST(BarrierTest, HealthFollowsTheStarSystemAndTheFactor)
{
    // Expected health is (500 + 100 * planet) * factor, with planet counted from zero: planet 3 at
    // half gives 800 * 0.5 = 400, planet 11 at full gives 1600.
    const struct {
        int32_t planet;
        float factor;
        int32_t expected;
    } cases[] = {{0, 1.0f, 500}, {11, 1.0f, 1600}, {0, 0.5f, 250}, {3, 0.5f, 400}, {0, 10.0f, 5000}};
    EnemyScene scene;
    for (const auto& c : cases) {
        for (const NetRole* peer : scene.game.peers())
            scene.controllerOf(*peer).planet = c.planet;
        Barrier* barrier = spawnBarrier<BarrierA1>(scene, c.factor);
        scene.game.step(1 * FRAMES_PER_TICK);
        for (Barrier* copy : scene.copiesOf(*barrier))
            EXPECT_EQ(copy->health, c.expected) << c.planet << " " << c.factor;
        EXPECT_EQ(barrier->health, c.expected);
        scene.onHost([&] { barrier->bDead = true; });
    }
}

// A variant's construction from a peer is taken only for a barrier of that
// variant.
TEST(BarrierTest, AVariantsConstructionIsRefusedForAnyOtherBarrier)
{
    EnemyScene scene;
    // Declared before the barriers, so that they are both built and destroyed while the host's
    // role is in force.
    RoleScope scope(scene.game.host());
    Barrier plain;
    BarrierA1 a1;
    BarrierC1 c1;
    BarrierAppleCore core;
    // Fills in BarrierA1's construction call and asks for the verdict without running it. The
    // target is passed as a plain OxaBase, so the variant has to be told apart at run time.
    const auto accepts = [](OxaBase& target) {
        BarrierA1::RPC_local_construct call;
        call.target = &target;
        call.arguments = {static_cast<OxaBase*>(nullptr), 1.0f, 1.0f, 0.0f, 0.0f};
        return call.isAcceptable();
    };
    EXPECT_TRUE(accepts(a1));
    EXPECT_FALSE(accepts(plain));
    EXPECT_FALSE(accepts(c1));
    EXPECT_FALSE(accepts(core));
}

// A barrier tied to another object goes with it, worth nothing; one that
// gets away spoils the clean sweep.
TEST(BarrierTest, ABarrierGoesWithItsLinkAndSpoilsTheSweepWhenItGetsAway)
{
    EnemyScene scene;
    scene.runToFight();
    ProbeEnemy* owner = scene.spawnProbe(100, 200, 0);
    Barrier* linked = spawnBarrier<BarrierB1>(scene, 1.0f, owner);
    Barrier* loose = spawnBarrier<BarrierA2>(scene, 1.0f);
    scene.game.step(2 * FRAMES_PER_TICK);
    const int linkedId = linked->objectUID;
    scene.onHost([&] { owner->bDead = true; });
    scene.game.step(3);
    scene.game.step(2 * FRAMES_PER_TICK);
    // Checked before the loose barrier vanishes, because that sets the same flag and would hide a
    // linked death that had wrongly set it.
    for (const NetRole* peer : scene.game.peers()) {
        EXPECT_EQ(peer->findObject(linkedId), nullptr);
        EXPECT_FALSE(scene.controllerOf(*peer).currentWave->bCleanSweepSpoiled);
    }
    scene.onHost([&] { loose->rpc_local_vanish(); });
    scene.game.step(2 * FRAMES_PER_TICK);
    for (const NetRole* peer : scene.game.peers())
        EXPECT_TRUE(scene.controllerOf(*peer).currentWave->bCleanSweepSpoiled);
    EXPECT_EQ(scene.hostController().waveStats.enemiesKilled, 0);
}

// Notes the killer each peer's last pop credits.
class ProbeBubble : public BubbleShield {
public:
    OXA_DECLARE_CLASS()

    void local_onDeath(OxaBase* killer) override
    {
        BubbleShield::local_onDeath(killer);
        killers.push_back(killer ? killer->objectUID : 0);
    }

    // Shared by the copies on all peers, since they live in one process, so one death adds an
    // entry per peer. It outlives a scene and has to be cleared before the pop under test.
    static std::vector<int> killers;
};
OXA_REGISTER_CLASS(ProbeBubble, BubbleShield);
std::vector<int> ProbeBubble::killers;

// Builds the bubble on the host in the same order as spawnBarrier, but without a jump; partner may
// be null. Times are in seconds: the bubble starts out shown, pops after startDelay and stays away
// for hide before it returns.
ProbeBubble* spawnBubble(EnemyScene& scene, Enemy* shielded, Enemy* partner, double startDelay, double show,
                         double hide)
{
    ProbeBubble* bubble = nullptr;
    scene.onHost([&] {
        bubble = createRegistered<ProbeBubble>();
        bubble->rpc_local_construct(static_cast<OxaBase*>(shielded), static_cast<OxaBase*>(partner), 50.0f,
                                    startDelay, show, hide);
        bubble->rpc_local_netPostReplicate();
        bubble->rpc_local_netPostInitialState();
        scene.hostController().enemies->rpc_local_addChild(bubble);
    });
    return bubble;
}

// Hits on the bubble do no damage; it shows and pops in turn, and copies
// its enemy's untouchability.
TEST(BubbleShieldTest, SwallowsShotsAndPopsInTurn)
{
    EnemyScene scene;
    scene.runToFight();
    ProbeEnemy* enemy = scene.spawnProbe(100, 0, 0);
    ProbeBubble* bubble = spawnBubble(scene, enemy, nullptr, 0.5, 1.0, 0.5);
    scene.game.step(2 * FRAMES_PER_TICK);
    auto* circle = static_cast<CollisionCircle*>(bubble->circles.firstChild);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->damageFactor, 0.0f);
    scene.onHost([&] {
        // With a health of 1, the bubble would pop if the zero damage factor let any of this
        // through.
        circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), 1000, int32_t(DAMAGE_SHOT), 0.0f, 0.0f, Unsent(0));
    });
    scene.game.step(1 * FRAMES_PER_TICK);
    for (BubbleShield* copy : scene.copiesOf<BubbleShield>(*bubble)) {
        EXPECT_EQ(copy->health, 1);
        EXPECT_GT(copy->wobble.value, 0.9f);
    }
    EXPECT_EQ(bubble->health, 1);

    // State and circle are read on the host, hiding on the copies. The circle pointer taken
    // earlier is reused, so a pop must switch the circle off, not replace it.
    const auto shown = [&](bool expected) {
        EXPECT_EQ(bubble->state, expected ? BubbleShield::STATE_SHOWN : BubbleShield::STATE_POPPED);
        EXPECT_EQ(circle->bActive, expected);
        for (BubbleShield* copy : scene.copiesOf<BubbleShield>(*bubble))
            EXPECT_EQ(copy->bHidden, !expected);
    };
    // At 60 frames a second the start delay of 0.5 ends 30 frames after the spawn, and this check
    // falls at frame 8 + 4 + 30 + 4 = 46. The half second away lasts to about frame 60, so the
    // next check, at frame 80, finds the bubble back.
    scene.game.step(30);
    scene.game.step(1 * FRAMES_PER_TICK);
    shown(false);
    scene.game.step(30);
    scene.game.step(1 * FRAMES_PER_TICK);
    shown(true);

    scene.onHost([&] { enemy->rpc_local_setCollisionsOff(true); });
    scene.game.step(2 * FRAMES_PER_TICK);
    EXPECT_TRUE(bubble->bCollisionsOff);
    for (BubbleShield* copy : scene.copiesOf<BubbleShield>(*bubble))
        EXPECT_TRUE(copy->bCollisionsOff);
}

// The last pop credits a random player's own ship, the same on every peer,
// whatever other ships fly; it is worth nothing and no kill. With no ship
// left to credit it credits nobody.
TEST(BubbleShieldTest, TheLastPopComesWithItsEnemyOrPartnerWithOrWithoutAKiller)
{
    enum class Ships { OWN, ANOTHER_TOO, NONE };
    for (const Ships ships : {Ships::OWN, Ships::ANOTHER_TOO, Ships::NONE}) {
        for (const bool bPartnerDies : {false, true}) {
            const char* who = ships == Ships::OWN ? "own ships" : ships == Ships::NONE ? "no ship" : "another ship";
            SCOPED_TRACE(std::string(who) + (bPartnerDies ? ", partner" : ", enemy"));
            EnemyScene scene;
            scene.runToFight();
            if (ships == Ships::ANOTHER_TOO)
                scene.spawnShip(0, 0, -200, 0);
            // The ids are gathered before the ships may be killed. The extra ship is left out of
            // the list, so crediting it fails the test.
            std::vector<int> ownShips;
            for (PlayerInfo* player : HeadlessGame::rootOf(scene.game.host())->listPlayers()) {
                PlayerObject* ship = player->getShip();
                ownShips.push_back(ship->objectUID);
                if (ships == Ships::NONE)
                    scene.onHost([&] { ship->bDead = true; });
            }
            ProbeEnemy* enemy = scene.spawnProbe(100, 0, 0);
            ProbeEnemy* partner = scene.spawnProbe(100, 100, 0);
            // Times of 999 seconds keep the timed pops out of the test, leaving the death as the
            // one pop recorded.
            ProbeBubble* bubble = spawnBubble(scene, enemy, partner, 999, 999, 0);
            const int id = bubble->objectUID;
            const std::vector<int32_t> scores = [&] {
                std::vector<int32_t> all;
                for (const PlayerInfo* player : HeadlessGame::rootOf(scene.game.host())->listPlayers())
                    all.push_back(player->score);
                return all;
            }();
            scene.game.step(2 * FRAMES_PER_TICK);
            ProbeBubble::killers.clear();
            scene.onHost([&] { (bPartnerDies ? partner : enemy)->bDead = true; });
            scene.game.step(2);
            scene.game.step(2 * FRAMES_PER_TICK);
            for (const NetRole* peer : scene.game.peers()) {
                EXPECT_EQ(peer->findObject(id), nullptr);
                EXPECT_EQ(scene.controllerOf(*peer).waveStats.enemiesKilled, 0);
            }
            ASSERT_EQ(ProbeBubble::killers.size(), scene.game.peers().size());
            EXPECT_EQ(ProbeBubble::killers, std::vector<int>(scene.game.peers().size(), ProbeBubble::killers[0]));
            // The probe notes 0 for no killer. Otherwise the choice is random, so an id from the
            // list is accepted rather than a fixed one.
            if (ships == Ships::NONE)
                EXPECT_EQ(ProbeBubble::killers[0], 0);
            else
                EXPECT_THAT(ownShips, testing::Contains(ProbeBubble::killers[0]));
            std::vector<int32_t> scoresAfter;
            for (const PlayerInfo* player : HeadlessGame::rootOf(scene.game.host())->listPlayers())
                scoresAfter.push_back(player->score);
            EXPECT_EQ(scoresAfter, scores) << "a bubble is worth nothing";
        }
    }
}

}  // namespace
