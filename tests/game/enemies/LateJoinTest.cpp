#include "EnemyScene.h"

#include "engine/base/InterpolationCurve.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Droid.h"
#include "game/enemies/CollectibleFood.h"
#include "game/enemies/Fence.h"
#include "game/enemies/FoodBubble.h"
#include "game/enemies/Football.h"
#include "game/enemies/FormationScript.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/Vexling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// What every peer runs on its own from a call on (a step blending in from
// its anchor, a path ridden along a curve, a food item's turn) a player who
// joins between two of the host's calls takes from the host's full state:
// every peer agrees through the join and after it.
TEST(LateJoinTest, ANewcomerTakesUpWhatEveryPeerRunsOnItsOwn)
{
    const struct {
        const char* name;
        std::function<void(EnemyScene&)> start;
    } cases[] = {
        {"a step that blends in from its anchor",
         [](EnemyScene& scene) {
             ProbeEnemy* probe = scene.spawnProbe(1000, -200, 0);
             scene.onHost([&] {
                 formation::move(probe).point(200, 100, 0,
                                              {.fade = {CURVE_QUADRATIC_OUT, 0.25f}, .lifetime = 4});
             });
         }},
        {"a path ridden along a curve",
         [](EnemyScene& scene) {
             ProbeEnemy* probe = scene.spawnProbe(1000, -200, 0);
             scene.onHost([&] {
                 SharedPath* path = formation::sharedPath({}, {{-200, 0, 0, 200}, {200, 0, 0, -200}});
                 formation::move(probe).traverse(path, 0, 1, CURVE_SINE_IN_OUT, 0.25f);
             });
         }},
        {"a food item that turns as it falls",
         [](EnemyScene& scene) {
             scene.spawnItem<CollectibleFood>([](CollectibleFood& f) { f.rpc_local_spawn(3, 0.0f, 200.0f, Unsent()); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyScene scene;
        scene.runToFight();
        c.start(scene);
        scene.game.step(30);
        ASSERT_EQ(scene.game.joinLatePlayerInAgreement(), "");
        ASSERT_EQ(scene.game.runInAgreement(20), "");
    }
}

// A newcomer's chicks and aliens wear their picture in every frame it
// draws: a copy that arrives takes its frame in the tick of the frame that
// brings it, before that frame is drawn.
TEST(LateJoinTest, ANewcomerDrawsEveryChickAndAlienInItsPicture)
{
    EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = 1, .bFirstClientShows = true});
    scene.runToFight();
    const std::vector<const Enemy*> enemies{
        spawnAt<Chick>(scene, -100, 200, [](Chick& chick) { chick.rpc_local_construct(); }),
        spawnAt<Vexling>(scene, 100, 200, [](Vexling& alien) { alien.rpc_local_construct(3); }),
    };
    scene.game.step(10);
    scene.game.addLatePlayer(true);
    int held = 0;
    const auto stepAndLook = [&](int frame) {
        scene.game.step();
        for (const Enemy* enemy : enemies) {
            const Enemy* copy = dynamic_cast<const Enemy*>(scene.game.client(1).findObject(enemy->objectUID));
            if (!copy)
                continue;
            ++held;
            EXPECT_NE(copy->pSkin, nullptr) << typeid(*copy).name() << ", frame " << frame;
        }
    };
    int frame = 0;
    for (; frame < 600 && !scene.game.everyoneJoined(); ++frame)
        stepAndLook(frame);
    ASSERT_TRUE(scene.game.everyoneJoined());
    for (const int joined = frame; frame < joined + 10; ++frame)
        stepAndLook(frame);
    EXPECT_GT(held, 0) << "the newcomer holds the enemies";
}

// A body hit on the host: the hit reaches every peer present as one call,
// and what it starts (a recoil, a wobble) each peer runs on its own.
Enemy* hitBody(EnemyScene& scene, const std::function<Enemy*(EnemyScene&)>& spawn)
{
    Enemy* enemy = spawn(scene);
    scene.game.step(4);
    scene.onHost([&] {
        auto* circle = static_cast<CollisionCircle*>(enemy->circles.firstChild);
        circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), 10, 0, enemy->position.x - 10,
                                     enemy->position.y, Unsent(0));
    });
    scene.game.step(1);
    return enemy;
}

template <class T>
std::function<Enemy*(EnemyScene&)> body(const std::function<void(T&)>& construct)
{
    return [construct](EnemyScene& scene) -> Enemy* { return spawnAt<T>(scene, 0, 100, construct); };
}

// Each body, and a push of its look that no hit started.
const struct {
    const char* name;
    std::function<Enemy*(EnemyScene&)> spawn;
    std::function<void(Enemy&)> push;
} BODIES[] = {
    {"a gromlet", body<Gromlet>([](Gromlet& g) { g.rpc_local_construct(); }),
     [](Enemy& e) { static_cast<Gromlet&>(e).knockback.jump({0, 8, 0}, {}); }},
    {"a chick", body<Chick>([](Chick& c) { c.rpc_local_construct(); }),
     [](Enemy& e) { static_cast<Chick&>(e).knockback.jump({0, 10, 0}, {}); }},
    {"a bubble shield",
     [](EnemyScene& s) -> Enemy* {
         ProbeEnemy* shielded = s.spawnProbe(1000, 0, 100);
         return body<BubbleShield>([shielded](BubbleShield& b) {
             b.rpc_local_construct(static_cast<OxaBase*>(shielded), static_cast<OxaBase*>(nullptr), 50.0f, 999.0,
                                   999.0, 999.0);
         })(s);
     },
     [](Enemy& e) { static_cast<BubbleShield&>(e).wobble.setValue(0.5f); }},
    {"a food bubble", body<FoodBubble>([](FoodBubble& b) { b.rpc_local_construct(4); }),
     [](Enemy& e) { static_cast<FoodBubble&>(e).jiggle.setValue(0.5f); }},
    {"a droid", body<DroidA>([](DroidA& d) { d.rpc_local_construct(); }),
     [](Enemy& e) { static_cast<Droid&>(e).bobPhase = std::fmod(static_cast<Droid&>(e).bobPhase + 0.25f, 1.0f); }},
};

// A newcomer takes a body from the host's full state at rest, and a
// gromlet flapping from a phase of its own: it is excused from the place and
// shape of the enemies it did not see begin (only the host tests hits on
// them), and from the size of a key glow that such a body makes later,
// which every peer takes from its own copy's scale.
TEST(LateJoinTest, ANewcomerTakesTheBodiesOfEarlierEnemiesAtRest)
{
    for (const auto& b : BODIES) {
        SCOPED_TRACE(b.name);
        EnemyScene scene;
        scene.runToFight();
        Enemy* enemy = hitBody(scene, b.spawn);
        ASSERT_EQ(scene.game.joinLatePlayerInAgreement(), "");
        ASSERT_EQ(scene.game.runInAgreement(20), "");
        scene.onHost([&] { enemy->rpc_local_createKeyGlow(); });
        ASSERT_EQ(scene.game.runInAgreement(20), "");
    }
}

// A bubble's wobble or jiggle only squashes it: a newcomer, which holds
// the squash from rest, still holds the bubble where its steps put it, and
// a place that parts from the host's is caught.
TEST(LateJoinTest, ANewcomerComparesTheBubblesPlaces)
{
    for (const auto& b : BODIES) {
        if (std::string(b.name).find("bubble") == std::string::npos)
            continue;
        SCOPED_TRACE(b.name);
        EnemyScene scene;
        scene.runToFight();
        Enemy* enemy = hitBody(scene, b.spawn);
        ASSERT_EQ(scene.game.joinLatePlayerInAgreement(), "");
        ASSERT_EQ(scene.game.runInAgreement(2), "");
        ASSERT_EQ(scene.game.compareAll(), "");
        Enemy* held = scene.copiesOf(*enemy).back();
        ASSERT_NE(held, nullptr);
        held->position.x += 6;
        EXPECT_NE(scene.game.compareAll(), "");
    }
}

Gromlet* hitGromlet(EnemyScene& scene, float x)
{
    return static_cast<Gromlet*>(hitBody(scene, [x](EnemyScene& s) -> Enemy* {
        return spawnAt<Gromlet>(s, x, 100, [](Gromlet& g) { g.rpc_local_construct(); });
    }));
}

// What stands on bodies a newcomer holds at rest (a fence between two
// recoiling gromlets, a ball they pass, the point a kick leaves from)
// stands where the newcomer's bodies put it: excused as the bodies are.
TEST(LateJoinTest, ANewcomerIsExcusedFromWhatItsBodiesAtRestPlace)
{
    const struct {
        const char* name;
        std::function<void(EnemyScene&, Gromlet&, Gromlet&)> place;
    } cases[] = {
        {"a fence between them",
         [](EnemyScene& scene, Gromlet& a, Gromlet& b) {
             scene.onHost([&] {
                 auto* fence = createRegistered<Fence>();
                 fence->rpc_local_construct(static_cast<Enemy*>(&a), static_cast<Enemy*>(&b), 20.0f, 1.0f, 1.0f,
                                            0.0f, 1.0f);
                 fence->rpc_local_netPostReplicate();
                 fence->rpc_local_netPostInitialState();
                 scene.hostController().enemies->rpc_local_addChild(fence);
             });
         }},
        {"a ball they pass",
         [](EnemyScene& scene, Gromlet& a, Gromlet& b) {
             auto* ball = spawnAt<Football>(scene, 0, 100, [](Football& f) {
                 f.rpc_local_construct(0.25f, 0.25f, 0.5f, 0.0f, 20.0f, Unsent());
             });
             scene.onHost([&] {
                 ball->rpc_local_addTeammate(static_cast<Enemy*>(&a));
                 ball->rpc_local_addTeammate(static_cast<Enemy*>(&b));
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyScene scene;
        scene.runToFight();
        Gromlet* a = hitGromlet(scene, -100);
        Gromlet* b = hitGromlet(scene, 100);
        c.place(scene, *a, *b);
        ASSERT_EQ(scene.game.joinLatePlayerInAgreement(), "");
        EXPECT_EQ(scene.game.runInAgreement(4 * 60), "");
    }
}

// A bubble that stands on a gromlet and shields another enemy, so that it
// outlives the gromlet.
BubbleShield* bubbleOn(EnemyScene& scene, Gromlet& gromlet)
{
    ProbeEnemy* shielded = scene.spawnProbe(1000, 300, 100);
    auto* bubble = spawnAt<BubbleShield>(scene, 0, 0, [&](BubbleShield& b) {
        b.rpc_local_construct(static_cast<OxaBase*>(shielded), static_cast<OxaBase*>(nullptr), 40.0f, 999.0, 999.0,
                              999.0);
    });
    scene.onHost([&] { formation::move(bubble).jumpTo(0, 0, 0, &gromlet); });
    return bubble;
}

// A newcomer holds a gromlet at rest and bobbing from a phase of its own:
// it is excused from the place of a bubble standing on it however far its
// gromlet stands from the host's, as from the gromlet's, and once the
// gromlet has gone, from the place of the frame it kept of it. Every peer
// present holds both alike, and a bubble that parts from the host's is
// caught.
TEST(LateJoinTest, ABubbleIsComparedAsTheBodyItStandsOnIs)
{
    EnemyScene scene;
    scene.runToFight();
    Gromlet* gromlet = hitGromlet(scene, 0);
    BubbleShield* bubble = bubbleOn(scene, *gromlet);
    ASSERT_EQ(scene.game.joinLatePlayerInAgreement(), "");
    Gromlet* held = scene.copiesOf(*gromlet).back();
    held->knockback.jump({0, 12, 0}, {});
    ASSERT_EQ(scene.game.runInAgreement(2), "");
    ASSERT_EQ(scene.game.compareAll(), "");
    BubbleShield* present = scene.copiesOf(*bubble).front();
    ASSERT_NE(present, nullptr);
    present->position.x += 2;
    const std::string difference = scene.game.compareAll();
    EXPECT_NE(difference.find("BubbleShield"), std::string::npos) << difference;
    held->knockback.jump({0, 12, 0}, {});
    const int32_t id = gromlet->objectUID;
    scene.onHost([&] { formation::move(gromlet).kill(); });
    EXPECT_EQ(scene.game.runInAgreement(4), "");
    EXPECT_EQ(scene.game.host().findObject(id), nullptr);
    EXPECT_NE(scene.game.host().findObject(bubble->objectUID), nullptr);
}

// The full state carries a step whole, and a newcomer starts a step that a
// call queues as every peer does: though it holds the body at rest, a step
// whose place parts from the host's is caught.
TEST(LateJoinTest, ANewcomerComparesTheStepsOfTheBodiesItHoldsAtRest)
{
    const struct {
        const char* name;
        bool bQueuedBeforeTheJoin;
    } cases[] = {{"a step taken from the full state", true}, {"a step queued after the join", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyScene scene;
        scene.runToFight();
        Gromlet* gromlet = hitGromlet(scene, 0);
        const auto hold = [&] { scene.onHost([&] { formation::move(gromlet).wait(60); }); };
        if (c.bQueuedBeforeTheJoin)
            hold();
        ASSERT_EQ(scene.game.joinLatePlayerInAgreement(), "");
        if (!c.bQueuedBeforeTheJoin)
            hold();
        ASSERT_EQ(scene.game.runInAgreement(2), "");
        NavTarget* step = scene.copiesOf(*gromlet).back()->navigator->activeTarget();
        ASSERT_NE(step, nullptr);
        step->localPosition.x += 6;
        const std::string difference = scene.game.runInAgreement(2);
        EXPECT_NE(difference.find("NavTarget"), std::string::npos) << difference;
    }
}

// Every peer present saw each hit and places the body's circle where its
// body stands: a circle's centre that parts from the host's is caught.
TEST(LateJoinTest, PeersPresentFromTheStartCompareTheBodiesCircles)
{
    for (const auto& b : BODIES) {
        SCOPED_TRACE(b.name);
        EnemyScene scene;
        scene.runToFight();
        Enemy* enemy = hitBody(scene, b.spawn);
        ASSERT_EQ(scene.game.runInAgreement(2), "");
        ASSERT_EQ(scene.game.compareAll(), "");
        auto* circle = static_cast<CollisionCircle*>(scene.copiesOf(*enemy).front()->circles.firstChild);
        ASSERT_NE(circle, nullptr);
        circle->centre.x += 6;
        const std::string difference = scene.game.compareAll();
        EXPECT_NE(difference.find("CollisionCircle"), std::string::npos) << difference;
    }
}

// Every peer present saw each hit and runs the same body: a recoil or a
// wobble that parts from the host's is caught, a newcomer's join or not.
TEST(LateJoinTest, PeersPresentFromTheStartCompareTheBodies)
{
    for (const auto& b : BODIES) {
        SCOPED_TRACE(b.name);
        EnemyScene scene;
        scene.runToFight();
        Enemy* enemy = hitBody(scene, b.spawn);
        ASSERT_EQ(scene.game.joinLatePlayerInAgreement(), "");
        Enemy* copy = scene.copiesOf(*enemy).front();
        ASSERT_NE(copy, nullptr);
        b.push(*copy);
        EXPECT_NE(scene.game.runInAgreement(2), "");
    }
}

}  // namespace
