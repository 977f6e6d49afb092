/*
 * Follows the saucers, their pilots and wrecks and the supernova rocks from spawn to removal,
 * comparing the host with its clients on the way. The fixture brings a scene to the fight; enemies
 * are then made in the host's role, struck through their first collision circle, and looked up in
 * the lists of each peer. Most steps go through stepInAgreement or stepAndCompare, so a difference
 * between peers shows at the frame where it starts. Ids, headings and places are saved before a
 * deadly hit, because the object is gone once the next frames have run. The last test gives one
 * client a screen and checks that effects appear there and not on the others.
 */
#include "EnemyScene.h"

#include "engine/media/Sound.h"
#include "engine/media/SoundChannel.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/ShardBurst.h"
#include "game/effects/SpriteEffects.h"
#include "game/core/NavTargets.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Collectible.h"
#include "game/enemies/CollectibleFloatingCoin.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/SupernovaChunk.h"
#include "game/enemies/UfoSaucer.h"
#include "game/enemies/UfoSaucerWreck.h"
#include "game/weapons/BulletBeam.h"
#include "game/weapons/BulletBolt.h"
#include "game/weapons/Egg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Stepped after a change on the host so that the clients' copies can show it; a removal is given
// twice as long.
constexpr int FRAMES_PER_TICK = 4;
// 16,777,216, thousands of times the toughest saucer's 4250, so it kills even after hits are
// scaled down for the number of players.
constexpr int32_t DEADLY = 1 << 24;
constexpr float PI = std::numbers::pi_v<float>;

// Created on the host as a wave creates it, standing at (x, y).
template <class T>
T* spawnAt(EnemyScene& scene, float x, float y)
{
    T* enemy = nullptr;
    scene.onHost([&] {
        enemy = createRegistered<T>();
        // Construction comes before the object joins the enemies, and the navigator it needs must
        // be there for the jump. The place is given to the navigator because the enemy's own
        // position follows it.
        EnemyScene::construct(*enemy);
        scene.hostController().enemies->rpc_local_addChild(enemy);
        enemy->navigator->rpc_local_jumpTo(x, y, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
    });
    return enemy;
}

// Hits the centre of the target's first circle, so the target must have one. No bullet is passed,
// so nothing here depends on a shot's direction.
void strike(EnemyScene& scene, GameObject& target, int32_t amount)
{
    scene.onHost([&] {
        auto* circle = static_cast<CollisionCircle*>(target.circles.firstChild);
        circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), amount, DAMAGE_SHOT,
                                     circle->centre.x, circle->centre.y, Unsent(circle->centre.z));
    });
}

// The live objects of the class in one of a peer's lists, in list order.
template <class T>
std::vector<T*> listed(const OxaBase* list)
{
    // An object marked dead may stay linked for a while, so it is left out and the counts mean
    // living ones. The list keeps the objects: a pointer from here should not be used after frames
    // that may remove them.
    std::vector<T*> found;
    for (BasicLink* link = list->firstChild; link; link = link->next)
        if (auto* object = dynamic_cast<T*>(static_cast<OxaBase*>(link)); object && !link->bDead)
            found.push_back(object);
    return found;
}

// Each test gets a fresh scene that has already reached the fight.
class UfoTest : public testing::Test {
protected:
    UfoTest() { scene.runToFight(); }

    // Every peer holds the host's state after the frames.
    void stepInAgreement(int frames)
    {
        // Compared after every single frame, so a failure tells where the peers first parted. A
        // fatal assertion leaves just this helper, and the calling test goes on.
        for (int i = 0; i < frames; ++i) {
            const std::string difference = scene.game.stepAndCompare();
            ASSERT_EQ(difference, "");
        }
    }
    void setPlanet(int32_t planet)
    {
        // Toughness depends on this value, so every peer gets it, and it has to be set before the
        // enemy is spawned.
        for (NetRole* peer : scene.game.peers())
            scene.controllerOf(*peer).planet = planet;
    }

    EnemyScene scene;
};

// The saucer stands where its navigator takes it and wobbles about its
// heading at 32 rad/s: 0.02 rad while its dome holds, four times as far
// from the hit that leaves it half its health.
TEST_F(UfoTest, ASaucerFliesOnItsNavigatorAndWobblesHarderOnceDamaged)
{
    auto* saucer = spawnAt<UfoSaucerChickPassive>(scene, -100, 60);
    scene.onHost([&] {
        auto* point = createRegistered<NavTargetPoint>();
        // 200 units to the right at the same height, so the flight is level and its end can be
        // checked in x alone.
        point->rpc_local_setPosition(100.0f, 60.0f, Unsent(0), 0.0f);
        point->rpc_local_netPostReplicate();
        point->rpc_local_netPostInitialState();
        saucer->navigator->rpc_local_addTarget(static_cast<NavTarget*>(point));
    });
    // Returns the largest turn away from the navigator's heading over the given frames. At 32
    // rad/s a second holds about five swings and a frame covers about 0.53 rad of one. A peak can
    // be missed by half of that, which still gives 0.02 * cos(0.27) = 0.0193, inside the
    // tolerance.
    const auto widestWobble = [&](int frames) {
        float widest = 0;
        for (int i = 0; i < frames; ++i) {
            EXPECT_EQ(scene.game.stepAndCompare(), "");
            const Navigator& navigator = *saucer->navigator;
            // While it faces its motion, a heading of a quarter turn means an upright saucer, so
            // that quarter is taken off before comparing.
            const float base = navigator.angleMode == Navigator::ANGLE_FACE_MOTION ? navigator.outputAngle - PI / 2
                                                                                    : navigator.outputAngle;
            EXPECT_FLOAT_EQ(saucer->position.x, navigator.position.x);
            widest = std::max(widest, std::fabs(saucer->rotation.z - base));
        }
        return widest;
    };
    EXPECT_NEAR(widestWobble(60), UfoSaucer::WOBBLE_INTACT, 0.002f);
    EXPECT_NEAR(saucer->position.x, 100, 1);
    EXPECT_EQ(saucer->damageStage, 0);
    // Hits are scaled down for the players; small ones find the half way.
    for (int hits = 0; hits < 20 && saucer->health > saucer->maxHealth / 2; ++hits) {
        // A tenth of 500 is at most 50 a hit, so the loop ends at half health or a little below,
        // far from death. One big hit could skip the damaged stage altogether. The limit of 20
        // keeps a saucer that takes no damage from looping for ever.
        strike(scene, *saucer, saucer->maxHealth / 10);
        scene.game.step();
    }
    // The second measurement needs a living saucer, since a dead one would have no navigator to
    // compare with.
    ASSERT_GT(saucer->health, 0);
    EXPECT_NEAR(widestWobble(60), UfoSaucer::WOBBLE_DAMAGED, 0.005f);
    EXPECT_EQ(saucer->damageStage, 1);
    // The stage changes on the host first, so the copies are read after a further tick.
    scene.game.step(FRAMES_PER_TICK);
    for (UfoSaucerChickPassive* copy : scene.copiesOf(*saucer))
        EXPECT_EQ(copy->damageStage, 1);
}

// Each pilot's toughness grows with the star system; its timed attacks
// are its own.
TEST_F(UfoTest, EachPilotHasItsHealthAndAttackTimer)
{
    // Health grows evenly with the system: over 11 systems the alien gains 2750, or 250 each, and
    // the chick and gromlet 2200, or 200 each. Points do not change, and an interval of 0 means no
    // timed attacks.
    const struct {
        const char* name;
        UfoSaucer* (*spawn)(EnemyScene&);
        int32_t planet;
        int32_t health;
        int32_t points;
        double attackInterval;
    } cases[] = {
        {"alien", [](EnemyScene& s) -> UfoSaucer* { return spawnAt<UfoSaucerAlien>(s, 0, 0); }, 0, 1500, 9999, 0},
        {"chick", [](EnemyScene& s) -> UfoSaucer* { return spawnAt<UfoSaucerChick>(s, 0, 0); }, 0, 500, 2500, 5},
        {"passive chick", [](EnemyScene& s) -> UfoSaucer* { return spawnAt<UfoSaucerChickPassive>(s, 0, 0); }, 0,
         500, 2500, 0},
        {"gromlet", [](EnemyScene& s) -> UfoSaucer* { return spawnAt<UfoSaucerGromlet>(s, 0, 0); }, 0, 1000, 5000,
         5},
        {"alien", [](EnemyScene& s) -> UfoSaucer* { return spawnAt<UfoSaucerAlien>(s, 0, 0); }, 11, 4250, 9999, 0},
        {"chick", [](EnemyScene& s) -> UfoSaucer* { return spawnAt<UfoSaucerChick>(s, 0, 0); }, 11, 2700, 2500, 5},
        {"gromlet", [](EnemyScene& s) -> UfoSaucer* { return spawnAt<UfoSaucerGromlet>(s, 0, 0); }, 11, 3200, 5000,
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in system " + std::to_string(c.planet));
        // Comes before the spawn, because health is settled when the saucer is constructed.
        setPlanet(c.planet);
        UfoSaucer* saucer = c.spawn(scene);
        scene.game.step(FRAMES_PER_TICK);
        EXPECT_EQ(saucer->health, c.health);
        EXPECT_EQ(saucer->maxHealth, c.health);
        EXPECT_EQ(saucer->points, c.points);
        EXPECT_DOUBLE_EQ(saucer->attackIntervalMin, c.attackInterval);
        for (UfoSaucer* copy : scene.copiesOf(*saucer))
            EXPECT_EQ(copy->health, c.health);
        scene.onHost([&] { saucer->bDead = true; });
    }
    setPlanet(0);
}

// The chick fires two bolts 22.5 degrees apart about straight down, the
// gromlet lays a plain egg from beside the line to a player's ship, and the
// alien's wave calls its beam after a warning that only the screens show.
TEST_F(UfoTest, EachPilotAttacksItsOwnWay)
{
    GameController& host = scene.hostController();
    // Relies on new shots joining at the end of the list and on no earlier one leaving during the
    // few frames in between; otherwise the part cut off the front would be wrong.
    const auto newShots = [&](size_t before) {
        std::vector<GameObject*> shots = listed<GameObject>(host.enemyShots);
        return std::vector<GameObject*>(shots.begin() + long(before), shots.end());
    };
    // Takes the saucer by its own class, so the attack called is that pilot's. The shots are
    // counted before the call, and what was added after one tick is returned.
    const auto attack = [&](auto& saucer, int32_t kind) {
        const size_t before = listed<GameObject>(host.enemyShots).size();
        scene.onHost([&] { saucer.rpc_local_attack(saucer.position.x, saucer.position.y, Unsent(), kind); });
        stepInAgreement(FRAMES_PER_TICK);
        return newShots(before);
    };

    // The passive chick has no timer of its own, so each bolt here comes from a call in this test.
    auto* chick = spawnAt<UfoSaucerChickPassive>(scene, 0, 150);
    scene.game.step(FRAMES_PER_TICK);
    const std::vector<GameObject*> bolts = attack(*chick, 0);
    ASSERT_EQ(bolts.size(), 2u);
    // Measured from the view's angle, so that down means down on the screen even when the view is
    // turned.
    const float down = host.viewAngle + PI;
    for (size_t i = 0; i < 2; ++i) {
        auto* bolt = dynamic_cast<BulletBolt1Cyan*>(bolts[i]);
        ASSERT_NE(bolt, nullptr);
        // A sixteenth of pi is 11.25 degrees to either side, which makes the 22.5 degrees between
        // the two. The first bolt in the list is the one on the negative side.
        EXPECT_NEAR(bolt->angle, down + (i == 0 ? -PI / 16 : PI / 16), 0.002f);
        EXPECT_NEAR(bolt->speed, 150 * host.zoom, 0.5f);
    }
    // The same saucer with another kind of attack must add nothing to the list.
    EXPECT_TRUE(attack(*chick, 1).empty()) << "only its own kind fires";

    // This one does have a timer, but it runs for 5 s and the test is done with it within a few
    // frames.
    auto* gromlet = spawnAt<UfoSaucerGromlet>(scene, -50, 150);
    scene.game.step(FRAMES_PER_TICK);
    const std::vector<GameObject*> eggs = attack(*gromlet, 0);
    ASSERT_EQ(eggs.size(), 1u);
    auto* egg = dynamic_cast<Egg*>(eggs[0]);
    ASSERT_NE(egg, nullptr);
    EXPECT_NEAR(egg->velocity.length(), UfoSaucerGromlet::EGG_SPEED, 0.5f);
    const Vec3 toStart = egg->position - gromlet->position;
    // A unit vector across the egg's heading. Its product with toStart gives how far beside the
    // gromlet the egg's path runs, and that stays the same however far the egg has flown along it.
    const Vec3 across{-std::sin(egg->angle), std::cos(egg->angle), 0};
    EXPECT_LE(std::fabs(toStart.x * across.x + toStart.y * across.y), UfoSaucerGromlet::EGG_SCATTER + 1);
    // Any of the ships may be the target, so one match is enough. Players without a ship are
    // passed over.
    bool bAimed = false;
    for (const PlayerInfo* player : HeadlessGame::rootOf(scene.game.host())->listPlayers()) {
        const PlayerObject* ship = player->getShip();
        if (!ship)
            continue;
        const float toward = std::atan2(ship->position.y - egg->position.y, ship->position.x - egg->position.x);
        // 0.2 rad, about 11 degrees, leaves room for the ship's movement since the egg was laid.
        bAimed = bAimed || std::fabs(toward - egg->angle) < 0.2f;
    }
    EXPECT_TRUE(bAimed) << "at one of the ships";

    auto* alien = spawnAt<UfoSaucerAlien>(scene, 50, 150);
    scene.game.step(FRAMES_PER_TICK);
    // Warning and beam are two calls on the same saucer, and just the second may put something
    // among the enemy shots.
    EXPECT_TRUE(attack(*alien, UfoSaucerAlien::ATTACK_WARNING).empty()) << "the warning is a look only";
    const std::vector<GameObject*> beams = attack(*alien, UfoSaucerAlien::ATTACK_BEAM);
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_NE(dynamic_cast<BulletTaperBlue*>(beams[0]), nullptr);
}

// Shot down, a saucer leaves its wreck; the chick and the gromlet bail out
// at the dome and fly off as enemies of the wave, which can be shot in
// turn; the alien goes down with its saucer and always leaves a coin.
TEST_F(UfoTest, APilotBailsOutOfItsSaucerAndCanBeShotDown)
{
    // At most one of the two flags is set in a row. With neither, no pilot comes out and a coin is
    // expected instead.
    const struct {
        const char* name;
        UfoSaucer* (*spawn)(EnemyScene&);
        bool bChickPilot;
        bool bGromletPilot;
    } cases[] = {
        {"chick", [](EnemyScene& s) -> UfoSaucer* { return spawnAt<UfoSaucerChick>(s, 40, 120); }, true, false},
        {"gromlet", [](EnemyScene& s) -> UfoSaucer* { return spawnAt<UfoSaucerGromlet>(s, 40, 120); }, false, true},
        {"alien", [](EnemyScene& s) -> UfoSaucer* { return spawnAt<UfoSaucerAlien>(s, 40, 120); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameController& host = scene.hostController();
        // Counted before the spawn and compared as a difference, so whatever is left from the case
        // before does not matter.
        const size_t chicksBefore = listed<Chick>(host.enemies).size();
        const size_t itemsBefore = listed<Collectible>(host.collectibles).size();
        const size_t gromletsBefore = listed<Gromlet>(host.enemies).size();
        UfoSaucer* saucer = c.spawn(scene);
        scene.game.step(FRAMES_PER_TICK);
        const int saucerId = saucer->objectUID;
        // Worked out while the saucer still exists: ten units above its middle, turned with it
        // into the world.
        const Vec3 dome = saucer->local2world(0, 10, 0);
        strike(scene, *saucer, DEADLY);
        stepInAgreement(2 * FRAMES_PER_TICK);
        for (NetRole* peer : scene.game.peers()) {
            const GameController& game = scene.controllerOf(*peer);
            EXPECT_EQ(peer->findObject(saucerId), nullptr);
            // Exactly one, which is why each case with a pilot clears its wreck before the next
            // case begins.
            EXPECT_EQ(listed<UfoSaucerWreck>(game.enemies).size(), 1u);
            EXPECT_EQ(listed<Chick>(game.enemies).size(), chicksBefore + (c.bChickPilot ? 1 : 0));
            EXPECT_EQ(listed<Gromlet>(game.enemies).size(), gromletsBefore + (c.bGromletPilot ? 1 : 0));
        }
        if (!c.bChickPilot && !c.bGromletPilot) {
            EXPECT_GT(listed<Collectible>(host.collectibles).size(), itemsBefore) << "the alien's coin";
            continue;
        }
        // A new enemy goes to the end of the list, so the last of its class is the pilot that has
        // just bailed out.
        Enemy* pilot = c.bChickPilot ? static_cast<Enemy*>(listed<Chick>(host.enemies).back())
                                     : static_cast<Enemy*>(listed<Gromlet>(host.enemies).back());
        EXPECT_LT((pilot->position - dome).length(), 30) << "it leaves at the dome";
        EXPECT_NE(dynamic_cast<NavTargetRandomPath*>(pilot->navigator->activeTarget()), nullptr)
            << "it flies off on a wandering path";
        const Vec3 start = pilot->position;
        stepInAgreement(60);
        EXPECT_GT((pilot->position - start).length(), 5) << "it flies";
        // 1500 frames are 25 s, enough for the first path to end. The measurement is then repeated
        // to show that the pilot found another path instead of stopping.
        stepInAgreement(1500);
        const Vec3 later = pilot->position;
        stepInAgreement(60);
        EXPECT_GT((pilot->position - later).length(), 5) << "it wanders on once its first path has ended";
        // A pilot that kept its collisions off could not be shot down, and the strike below would
        // test nothing.
        EXPECT_FALSE(pilot->bCollisionsOff);
        if (c.bGromletPilot) {
            EXPECT_EQ(static_cast<Gromlet*>(pilot)->lookMode, 2);
        }
        const int pilotId = pilot->objectUID;
        strike(scene, *pilot, DEADLY);
        stepInAgreement(2 * FRAMES_PER_TICK);
        for (NetRole* peer : scene.game.peers())
            EXPECT_EQ(peer->findObject(pilotId), nullptr);
        // Wrecks are enemies too and would be counted in the next case. Marking them dead is
        // enough; the frames after it remove them on every peer.
        scene.onHost([&] {
            for (UfoSaucerWreck* wreck : listed<UfoSaucerWreck>(host.enemies))
                wreck->bDead = true;
        });
        scene.game.step(2 * FRAMES_PER_TICK);
    }
}

// A wreck thrown straight up at 100 units a second rises for 100 / 256 s,
// about 19.5 units, tumbling the way it leans, then falls out of the
// picture and is gone from every peer.
TEST_F(UfoTest, AWreckRisesFallsAndTumblesOutOfThePicture)
{
    // Throws from the middle of the field with no sideways speed and 100 upward. The wreck enters
    // through the enemy queue and not straight into the list.
    const auto throwWreck = [&](float turn) {
        UfoSaucerWreck* wreck = nullptr;
        scene.onHost([&] {
            wreck = createRegistered<UfoSaucerWreck>();
            wreck->rpc_local_construct(0.0f, 0.0f, Unsent(), turn, 0.0f, 100.0f, Unsent());
            wreck->rpc_local_netPostReplicate();
            wreck->rpc_local_netPostInitialState();
            scene.hostController().rpc_local_queueEnemy(static_cast<GameObject*>(wreck));
        });
        return wreck;
    };
    UfoSaucerWreck* upright = throwWreck(0);
    UfoSaucerWreck* leaning = throwWreck(0.1f);
    const int id = upright->objectUID;
    scene.game.step(2);
    EXPECT_EQ(upright->health, UfoSaucerWreck::BONUS);
    // With no lean to follow, the wreck still has to turn one way, and that is the negative one.
    // The other wreck leans by 0.1 and turns further in that direction.
    EXPECT_LT(upright->rotation.z, 0) << "an upright wreck turns clockwise";
    EXPECT_GT(leaning->rotation.z, 0.1f);
    float highest = upright->position.y;
    // Starts at 2 for the two frames already stepped, in which the wreck was rising too.
    int risingFrames = 2;
    // One second, more than twice the rise of 100 / 256 = 0.39 s, so the top is certain to be
    // passed.
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_EQ(scene.game.stepAndCompare(), "");
        if (upright->position.y > highest) {
            highest = upright->position.y;
            ++risingFrames;
        }
    }
    // The steps of the frames lose a little of the rise.
    EXPECT_NEAR(highest, 19.5f, 1.0f);
    // 0.39 s is about 23.4 frames, and the count may be off by one and a half.
    EXPECT_NEAR(risingFrames / 60.0, 100.0 / 256, 1.5 / 60);
    EXPECT_FALSE(upright->bCollisionsOff) << "it joins the fight";
    // Ends after ten seconds at the latest, so a wreck that does not leave fails the check below
    // instead of hanging the test.
    for (int frame = 0; frame < 10 * 60 && scene.game.host().findObject(id); ++frame)
        scene.game.step();
    // The loop ends with the removal on the host; the clients need these frames to hear of it.
    scene.game.step(2 * FRAMES_PER_TICK);
    for (NetRole* peer : scene.game.peers())
        EXPECT_EQ(peer->findObject(id), nullptr);
}

// The wreck's picture is for the screens: the host has none and drops the
// wreck as soon as its centre falls out of view, where a picture's size
// would keep it a target for some 54 units more of its fall.
TEST_F(UfoTest, TheHostDropsAWreckWhoseCentreLeavesTheView)
{
    UfoSaucerWreck* wreck = nullptr;
    scene.onHost([&] {
        wreck = createRegistered<UfoSaucerWreck>();
        // Starts low and already falling at 120 units a second, so it leaves the view soon.
        wreck->rpc_local_construct(0.0f, -150.0f, Unsent(), 0.0f, 0.0f, -120.0f, Unsent());
        wreck->rpc_local_netPostReplicate();
        wreck->rpc_local_netPostInitialState();
        scene.hostController().rpc_local_queueEnemy(static_cast<GameObject*>(wreck));
    });
    stepInAgreement(3 * FRAMES_PER_TICK);
    // Without a picture the host has no size to add to the centre, and that is what makes the
    // lower edge a sharp limit here.
    EXPECT_EQ(wreck->pSkin, nullptr);
    for (const UfoSaucerWreck* copy : scene.copiesOf(*wreck)) {
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy->pSkin, nullptr) << "every client turns its frames";
    }
    const int id = wreck->objectUID;
    float lastSeen = wreck->position.y;
    for (int frame = 0; frame < 5 * 60 && scene.game.host().findObject(id); ++frame) {
        // Saved before each step, because the step may remove the wreck. After the loop it holds
        // the height in the last frame at which the host still had it.
        lastSeen = wreck->position.y;
        scene.game.step();
    }
    const float bottom = scene.hostController().viewRect[3];
    // The last height seen is still in view, so the wreck was not dropped early.
    EXPECT_GE(lastSeen, bottom);
    // Five units in a sixtieth of a second would be a fall of 300 units a second.
    EXPECT_LT(lastSeen, bottom + 5.0f) << "gone within a frame of its centre's leaving";
}

// One large rock shot down and all its pieces after it: two medium rocks
// at the truncated speed, 22.5 degrees either side, then four small ones at
// 11.25 degrees, a coin of the size for every split and nothing from a
// small rock. Every peer draws the same pictures and circles.
TEST_F(UfoTest, ARockBreaksUpAlikeOnEveryPeer)
{
    SupernovaChunk* large = nullptr;
    scene.onHost([&] {
        large = createRegistered<SupernovaChunk>();
        // The speed is 100.7 on purpose: the pieces must come out at 100, which shows that the
        // fraction is cut off and not carried on.
        large->rpc_local_construct(int32_t(SupernovaChunk::LARGE), 0.0f, 100.0f, Unsent(), 100.7f, 0.0f);
        large->rpc_local_netPostReplicate();
        large->rpc_local_netPostInitialState();
        scene.hostController().enemies->rpc_local_addChild(large);
    });
    stepInAgreement(FRAMES_PER_TICK);
    const GameController& host = scene.hostController();
    // Compares what is drawn and what is hit: picture, size, number of circles and spin. A fatal
    // assertion in here ends the lambda, not the test.
    const auto sameOnEveryPeer = [&](const SupernovaChunk& chunk) {
        for (SupernovaChunk* copy : scene.copiesOf(chunk)) {
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->frameIndex, chunk.frameIndex);
            EXPECT_EQ(copy->sizeClass, chunk.sizeClass);
            EXPECT_EQ(copy->circles.countChildren(), chunk.circles.countChildren());
            EXPECT_FLOAT_EQ(copy->spin, chunk.spin);
        }
    };
    sameOnEveryPeer(*large);
    // Spin is drawn from a half-open range, up to an eighth of a turn a second either way, with
    // the upper end left out.
    EXPECT_GE(large->spin, -PI / 4);
    EXPECT_LT(large->spin, PI / 4);
    const size_t coinsBefore = listed<CollectibleFloatingCoin>(host.collectibles).size();

    // The coins are running totals: the large rock leaves one, and the two medium ones add two
    // more for 3. Parting is the angle between a piece and the rock it came from.
    const struct {
        int32_t size;
        float parting;
        size_t coinsAfter;
    } stages[] = {{SupernovaChunk::MEDIUM, PI / 8, 1}, {SupernovaChunk::SMALL, PI / 16, 3}};
    // The rocks to shoot in the current stage: one large, then two medium, and four small ones
    // after the loop.
    std::vector<SupernovaChunk*> shootNow{large};
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.size);
        std::vector<SupernovaChunk*> pieces;
        for (SupernovaChunk* chunk : shootNow) {
            // Read before the strike, since the rock is gone when its pieces are measured.
            const float heading = chunk->angle;
            strike(scene, *chunk, DEADLY);
            stepInAgreement(2 * FRAMES_PER_TICK);
            std::vector<SupernovaChunk*> halves;
            // Pieces from rocks shot earlier in the same stage are still in the list and have the
            // same size, so those already counted are passed over. What remains must be the two
            // from this rock.
            for (SupernovaChunk* piece : listed<SupernovaChunk>(host.enemies))
                if (piece->sizeClass == stage.size && std::find(pieces.begin(), pieces.end(), piece) == pieces.end())
                    halves.push_back(piece);
            ASSERT_EQ(halves.size(), 2u);
            for (SupernovaChunk* half : halves) {
                // Holds in both stages: once cut to 100, the speed is handed on unchanged.
                EXPECT_NEAR(half->velocity.length(), 100, 0.1f);
                EXPECT_NEAR(std::fabs(half->angle - heading), stage.parting, 0.002f);
                EXPECT_EQ(half->health, SupernovaChunk::HEALTH);
                sameOnEveryPeer(*half);
                pieces.push_back(half);
            }
        }
        EXPECT_EQ(listed<CollectibleFloatingCoin>(host.collectibles).size(), coinsBefore + stage.coinsAfter);
        shootNow = pieces;
    }
    for (SupernovaChunk* small : shootNow)
        strike(scene, *small, DEADLY);
    stepInAgreement(2 * FRAMES_PER_TICK);
    // No rock of any size is left, so the four small ones are gone and have left nothing behind.
    EXPECT_TRUE(listed<SupernovaChunk>(host.enemies).empty()) << "small rocks crumble";
    EXPECT_EQ(listed<CollectibleFloatingCoin>(host.collectibles).size(), coinsBefore + 3);
}

TEST(SupernovaChunkTest, PointsRiseByTenAWaveAndRocksGoOnlyWhenLeaving)
{
    // Each row is a base plus ten for each wave: 2000 + 9 * 10 = 2090, and 1000 + 3 * 10 = 1030.
    EXPECT_EQ(SupernovaChunk::pointsOf(SupernovaChunk::LARGE, 0), 2000);
    EXPECT_EQ(SupernovaChunk::pointsOf(SupernovaChunk::LARGE, 9), 2090);
    EXPECT_EQ(SupernovaChunk::pointsOf(SupernovaChunk::MEDIUM, 3), 1030);
    EXPECT_EQ(SupernovaChunk::pointsOf(SupernovaChunk::SMALL, 0), 500);

    // Left, top, right, bottom, with y growing upward. The same order puts the bottom of the view
    // at index 3.
    const std::array<float, 4> field{-400, 240, 400, -240};
    // Being outside is not enough, as a rock may also be on its way in. At (500, 0) it goes when
    // moving right and stays when moving left. One that rests above the top edge counts as
    // leaving, and one inside stays whatever its direction.
    const struct {
        Vec3 at;
        Vec3 velocity;
        bool bLeaving;
    } cases[] = {
        {{500, 0, 0}, {10, 0, 0}, true},    {{500, 0, 0}, {-10, 0, 0}, false}, {{-500, 0, 0}, {-10, 0, 0}, true},
        {{0, 300, 0}, {0, 0, 0}, true},     {{0, -300, 0}, {0, 10, 0}, false}, {{0, -300, 0}, {0, -10, 0}, true},
        {{0, 0, 0}, {10, 10, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SupernovaChunk::isLeaving(c.at, c.velocity, field), c.bLeaving) << c.at.x << "," << c.at.y;
}

// A size or a picture outside the tables, from a peer, is refused.
TEST_F(UfoTest, ARockOutsideItsTablesIsRefused)
{
    RoleScope scope(scene.game.host());
    SupernovaChunk rock;
    // The nearest values outside on either side. The call is asked whether it is acceptable and is
    // not carried out.
    for (int32_t size : {-1, int32_t(SupernovaChunk::SIZES)}) {
        SupernovaChunk::RPC_local_construct call;
        call.target = &rock;
        call.arguments = {size, 0.0f, 0.0f, Unsent(), 0.0f, 0.0f};
        EXPECT_FALSE(call.isAcceptable()) << size;
    }
    // One field is wrong at a time: a picture just past the last, one before the first, and a size
    // that does not exist with a picture that does.
    const struct {
        int32_t size;
        int32_t kind;
    } bad[] = {{SupernovaChunk::LARGE, SupernovaChunk::KINDS}, {SupernovaChunk::LARGE, -1}, {7, 0}};
    for (const auto& b : bad) {
        // Written straight into the fields, past the check on the call, so that the packet carries
        // what a peer could send.
        rock.sizeClass = b.size;
        rock.frameIndex = b.kind;
        Packet packet(Packet::FLAG_NETWORK);
        rock.netSerializeContents(packet);
        packet.rewindToRead();
        SupernovaChunk copy;
        copy.netSerializeContents(packet);
        EXPECT_TRUE(packet.isFailed()) << b.size << " " << b.kind;
        // Refusing is not enough: the copy must also keep values that can be used as indexes into
        // the tables.
        EXPECT_TRUE(SupernovaChunk::isValidKind(copy.frameIndex));
        EXPECT_TRUE(SupernovaChunk::isValidSize(copy.sizeClass));
    }
}

// The client that shows the game at High detail draws the hull, the
// warning, the broken dome, the wreck's smoke and blast and the rock dust;
// the host and the headless client make none of it.
TEST(UfoShowTest, OnlyTheScreenThatShowsTheGameMakesTheEffects)
{
    // Three peers in different roles: a host, a client with a screen and a client without one.
    EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = 2, .bFirstClientShows = true});
    // Set before the fight starts, so it holds from the first effect on.
    GLOBAL->configuration.detail = 1;
    scene.runToFight();
    // The pointer argument is there for its type alone and is null in each call. An effect may be
    // in the lower or the upper layer, so both are counted.
    const auto count = [&](NetRole& peer, auto* kind) {
        using Kind = std::remove_pointer_t<decltype(kind)>;
        const GameController& game = scene.controllerOf(peer);
        return listed<Kind>(game.lowerEffects).size() + listed<Kind>(game.upperEffects).size();
    };
    NetRole& shows = scene.game.client(0);

    auto* alien = spawnAt<UfoSaucerAlien>(scene, 0, 150);
    scene.game.step(2 * FRAMES_PER_TICK);
    // Index 0 is the copy on client 0, the one with the screen.
    auto* shown = scene.copiesOf(*alien)[0];
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->hullVisual.pSkin, nullptr) << "the hull turns on the screen";
    EXPECT_EQ(alien->hullVisual.pSkin, nullptr);
    scene.onHost([&] { alien->rpc_local_attack(0.0f, 150.0f, Unsent(), int32_t(UfoSaucerAlien::ATTACK_WARNING)); });
    scene.game.step(2 * FRAMES_PER_TICK);
    // Checked while the warning is still on the screen; the same sprite must be missing on the
    // quiet peers at the end.
    EXPECT_EQ(count(shows, (StretchSprite*)nullptr), 1u);

    // Small hits again, until the host has the broken dome while the saucer still lives.
    for (int hits = 0; hits < 20 && alien->damageStage == 0; ++hits) {
        strike(scene, *alien, alien->maxHealth / 10);
        scene.game.step();
    }
    scene.game.step(2 * FRAMES_PER_TICK);
    EXPECT_EQ(count(shows, (DebrisBurst*)nullptr), 1u) << "the dome shatters";

    UfoSaucerAlien* shownAlien = scene.copiesOf(*alien)[0];
    // Null when the hum has no channel, that is, when it is silent. The role of the showing client
    // is taken because the sound is its own.
    const auto humming = [&]() -> OxaBase* {
        RoleScope scope(shows);
        const SoundChannel* channel = shownAlien->engineSound.channel;
        return channel ? channel->pSound : nullptr;
    };
    const auto sound = [&](const char16_t* name) {
        RoleScope scope(shows);
        return OXA_OBJECTS->resourceManager->find(false, name);
    };
    // A sound that was not found would be null, and so is a silent hum; the two would then compare
    // as equal in the last check of the hum.
    ASSERT_NE(sound(u"engineUfo"), nullptr);
    EXPECT_EQ(humming(), sound(u"engineUfoDamaged")) << "the broken dome's hum";
    {
        // Closed in its own block, so the client's role has ended before the game steps again.
        RoleScope scope(shows);
        shownAlien->engineSound.stop(0);
    }
    scene.game.step();
    EXPECT_EQ(humming(), sound(u"engineUfo")) << "a hum that fell silent comes back as the intact one";

    strike(scene, *alien, DEADLY);
    // Half a second, so that the wreck has time to fall and leave some smoke behind it.
    scene.game.step(30);
    EXPECT_GT(count(shows, (SmokeBurst*)nullptr), 0u) << "the wreck trails smoke";
    UfoSaucerWreck* wreck = listed<UfoSaucerWreck>(scene.hostController().enemies).at(0);
    strike(scene, *wreck, DEADLY);
    scene.game.step(2 * FRAMES_PER_TICK);
    EXPECT_GT(count(shows, (ShardBurst*)nullptr), 0u) << "the wreck's blast";

    SupernovaChunk* rock = nullptr;
    scene.onHost([&] {
        rock = createRegistered<SupernovaChunk>();
        // A small rock breaks into nothing, so the dust is the only thing its end should bring to
        // the screen.
        rock->rpc_local_construct(int32_t(SupernovaChunk::SMALL), 0.0f, 100.0f, Unsent(), 10.0f, 0.0f);
        rock->rpc_local_netPostReplicate();
        rock->rpc_local_netPostInitialState();
        scene.hostController().enemies->rpc_local_addChild(rock);
    });
    scene.game.step(2 * FRAMES_PER_TICK);
    EXPECT_NE(scene.copiesOf(*rock)[0]->pSkin, nullptr) << "its picture";
    // The dust is told from the wreck's smoke by waiting for that to fade:
    // a new burst may take a faded one's place in memory.
    const auto smokes = [&] {
        const GameController& game = scene.controllerOf(shows);
        size_t count = 0;
        for (const OxaBase* list : {game.lowerEffects, game.upperEffects})
            count += listed<SmokeBurst>(list).size();
        return count;
    };
    // Waits ten seconds at most. The check after it makes sure the old smoke is really gone, since
    // any left would pass for dust.
    for (int frame = 0; frame < 600 && smokes() > 0; ++frame)
        scene.game.step();
    ASSERT_EQ(smokes(), 0u);
    strike(scene, *rock, DEADLY);
    scene.game.step(2 * FRAMES_PER_TICK);
    EXPECT_GT(smokes(), 0u) << "dust";

    // Done last, after each effect has had its occasion, so a single look covers the whole run.
    // Classes derived from ParticleBurst are counted as well.
    for (NetRole* quiet : {static_cast<NetRole*>(&scene.game.host()), static_cast<NetRole*>(&scene.game.client(1))}) {
        EXPECT_EQ(count(*quiet, (StretchSprite*)nullptr), 0u);
        EXPECT_EQ(count(*quiet, (ParticleBurst*)nullptr), 0u);
    }
}

}  // namespace
