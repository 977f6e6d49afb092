/*
 * Runs enemies with unusual rules through a simulated network game and checks that the host and
 * its clients end up with the same result. Most scene tests follow one path: bring an EnemyScene
 * to the fight, spawn or change something in the host's role, step some frames, then look at the
 * host's object and at the copies on the peers. The steps in between matter, because a copy
 * exists, or shows a change, once the host's news has reached it. Objects on different peers are
 * matched by objectUID, not by address. A few tests need no peers and call static rules or write
 * and read a Packet directly.
 */
#include "EnemyScene.h"

#include "engine/net/NetRole.h"
#include "engine/object/Packet.h"
#include "game/core/PlayerInfo.h"
#include "game/enemies/CollectibleFloatingCoin.h"
#include "game/enemies/CollectibleFood.h"
#include "game/enemies/Droid.h"
#include "game/enemies/Feather.h"
#include "game/enemies/Fence.h"
#include "game/enemies/Football.h"
#include "game/enemies/FoodBubble.h"
#include "game/enemies/ReplicatedPointerList.h"
#include "game/enemies/Vexling.h"
#include "game/weapons/BulletBolt.h"
#include "game/weapons/BulletVexling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace {

// Stepped after a change on the host before the clients' copies are read. Places that wait for a
// removal or for dropped items step twice as many.
constexpr int FRAMES_PER_TICK = 4;
// 16,777,216, thousands of times the largest health in these tests (3000), so a target that
// survives it does so by its own rule and not because the hit was small.
constexpr int32_t DEADLY = 1 << 24;
constexpr float HALF_PI = std::numbers::pi_v<float> / 2;

// The hit goes in through the target's first collision circle, in the host's role, so the target
// must have at least one circle; a Fence has none and cannot be struck this way. A null bullet
// stands for a hit without a shot behind it, while the feather tests pass one because the knock
// depends on its angle.
void strike(EnemyScene& scene, GameObject& target, OxaBase* bullet, int32_t amount, int32_t kind, float x, float y)
{
    scene.onHost([&] {
        auto* circle = static_cast<CollisionCircle*>(target.circles.firstChild);
        circle->rpc_local_takeDamage(bullet, amount, kind, x, y, Unsent(0));
    });
}

// Gives ids in list order, so one comparison checks membership, order and duplicates at once, and
// works between peers whose objects have different addresses.
std::vector<int> idsOf(const ReplicatedPointerList& list)
{
    std::vector<int> ids;
    for (const OxaBase* target : list.targets())
        ids.push_back(target->objectUID);
    return ids;
}

// A dead entry is skipped, an unregistered one too; a list read twice into
// the same receiver holds one copy.
TEST(ReplicatedPointerListTest, WritesLiveRegisteredTargetsAndReadingReplaces)
{
    EnemyScene scene;
    // Three targets, so that the one destroyed later sits between two live ones and a reader that
    // stopped at the first gap would lose the last.
    ProbeEnemy* first = scene.spawnProbe(10);
    ProbeEnemy* middle = scene.spawnProbe(10);
    ProbeEnemy* last = scene.spawnProbe(10);
    // Holds for the rest of the test, so both writing and reading resolve ids among the host's
    // objects and the received list can be compared with the probes themselves.
    RoleScope scope(scene.game.host());
    ReplicatedPointerList empty;
    // Written now and kept until the end, where it is read into a list that already holds targets.
    Packet emptyPacket(Packet::FLAG_NETWORK);
    empty.netSerializeContents(emptyPacket);
    EXPECT_EQ(emptyPacket.getLength(), 1) << "one bit";

    // Made on the stack and not registered, so no peer could find it by an id.
    OxaBase loose;
    ReplicatedPointerList list;
    for (OxaBase* target : {static_cast<OxaBase*>(first), static_cast<OxaBase*>(middle), &loose,
                            static_cast<OxaBase*>(last)})
        list.append(target);
    // Destroyed after it was appended: the list still has the entry when it is written, and the
    // writer has to pass over it.
    middle->destroy();
    ReplicatedPointerList received;
    // The second pass reads into a list that already holds two targets. A reader that appended
    // instead of replacing would end with four.
    for (int read = 0; read < 2; ++read) {
        Packet packet(Packet::FLAG_NETWORK);
        list.netSerializeContents(packet);
        // The same call writes or reads depending on the packet's direction, so the packet has to
        // be turned round between the two.
        packet.rewindToRead();
        received.netSerializeContents(packet);
        EXPECT_FALSE(packet.isFailed());
        EXPECT_EQ(idsOf(received), (std::vector<int>{first->objectUID, last->objectUID})) << "read " << read;
        EXPECT_EQ(received.countChildren(), 2);
    }
    emptyPacket.rewindToRead();
    received.netSerializeContents(emptyPacket);
    EXPECT_EQ(received.countChildren(), 0) << "an empty list empties the receiver";
}

// The rows stand on both sides of the steps in the table. The upper bound belongs to the lower
// type: 100 still gives type 0 and 101 gives type 1, which then covers the ten draws 101 to 110,
// while 111 is type 2.
TEST(FoodBubbleTest, TheFoodIsDrawnByWeight)
{
    const struct {
        int32_t r, type;
    } cases[] = {{0, 0}, {100, 0}, {101, 1}, {110, 1}, {111, 2}, {160, 2}, {161, 3}, {610, 7}, {685, 8}, {686, 9}, {709, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(FoodBubble::foodTypeOfDraw(c.r), c.type) << c.r;
}

// Shots only make it wobble; killed by its group, it drops its food.
TEST(FoodBubbleTest, ShotsOnlyWobbleItAndItsDeathDropsItsFood)
{
    EnemyScene scene;
    scene.runToFight();
    // The 4 is the food inside; the same number is looked for in each copy and in the item that
    // drops.
    FoodBubble* bubble = spawnAt<FoodBubble>(scene, 0, 50, [](FoodBubble& b) { b.rpc_local_construct(4); });
    scene.game.step(FRAMES_PER_TICK);
    strike(scene, *bubble, nullptr, DEADLY, DAMAGE_SHOT, 0, 50);
    EXPECT_EQ(bubble->health, 1);
    // Read before any frame runs, while the wobble is still at its full 1. After the next step it
    // has begun to fade, which is what the copies show.
    EXPECT_FLOAT_EQ(bubble->jiggle.value, 1.0f);
    scene.game.step(FRAMES_PER_TICK);
    for (FoodBubble* copy : scene.copiesOf(*bubble)) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->foodType, 4);
        EXPECT_LT(copy->jiggle.value, 1.0f) << "the wobble fades";
    }
    // Death is called directly because no shot can bring it about, as the strike above showed. The
    // null argument means that nobody is credited as the killer.
    scene.onHostInPlayField([&] { bubble->rpc_local_onDeath(static_cast<OxaBase*>(nullptr)); });
    scene.game.step(2 * FRAMES_PER_TICK);
    for (const NetRole* peer : scene.game.peers()) {
        std::vector<int32_t> foods;
        // Other collectibles in the list are passed over by the dynamic_cast. Comparing the whole
        // vector with {4} catches a missing drop, a wrong type and a second drop alike.
        for (BasicLink* link = scene.controllerOf(*peer).collectibles->firstChild; link; link = link->next)
            if (const auto* food = dynamic_cast<const CollectibleFood*>(static_cast<OxaBase*>(link)))
                foods.push_back(food->type);
        EXPECT_EQ(foods, std::vector<int32_t>{4});
    }
}

TEST(FoodBubbleTest, RefusesFoodTypesOutsideTheTable)
{
    EnemyScene scene;
    RoleScope scope(scene.game.host());
    FoodBubble bubble;
    // Valid types run from 0 to 9, so -1 and 10 are the nearest values outside on either side. The
    // call is built but not run: isAcceptable has to refuse it on its arguments alone.
    for (int32_t type : {-1, 10, 1000}) {
        FoodBubble::RPC_local_construct call;
        call.target = &bubble;
        call.arguments = {type};
        EXPECT_FALSE(call.isAcceptable()) << type;
    }
    // Set directly, past the check on the call, to get a bad value into the packet. The writer
    // lets it through, so the reader is the one that must refuse it.
    bubble.foodType = 42;
    Packet packet(Packet::FLAG_NETWORK);
    bubble.netSerializeContents(packet);
    packet.rewindToRead();
    FoodBubble copy;
    copy.netSerializeContents(packet);
    EXPECT_TRUE(packet.isFailed());
    // A refused read must not leave 42 behind, since the type is later used to choose from the
    // food table.
    EXPECT_EQ(copy.foodType, FoodBubble::NO_FOOD);
}

// Health and worth grow with the wave within the star system; the aliens
// flip frames together every whole second.
TEST(VexlingTest, HealthPointsAndFramesFollowTheTable)
{
    // The two rows fit 60 health and 100 points a wave: 500 + 8 * 60 = 980 and 1000 + 8 * 100 =
    // 1800.
    const struct {
        int32_t wave, health, points;
    } cases[] = {{0, 500, 1000}, {8, 980, 1800}};
    EnemyScene scene;
    scene.runToFight();
    for (const auto& c : cases) {
        // Set on every peer and before the spawn, so that health and points come out for this wave
        // wherever they are worked out.
        for (const NetRole* peer : scene.game.peers())
            scene.controllerOf(*peer).waveInPlanet = c.wave;
        Vexling* alien = spawnAt<Vexling>(scene, 14.9f, -25, [](Vexling& v) { v.rpc_local_construct(2); });
        scene.game.step(FRAMES_PER_TICK);
        EXPECT_EQ(alien->health, c.health);
        for (Vexling* copy : scene.copiesOf(*alien)) {
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->points, c.points);
            EXPECT_EQ(copy->alienType, 2);
        }
        // The alien lands on whole tens: 14.9 becomes 10 and -25 becomes -30, so a negative
        // coordinate goes down and not toward zero.
        EXPECT_FLOAT_EQ(alien->position.x, 10);
        EXPECT_FLOAT_EQ(alien->position.y, -30);
        scene.onHost([&] { alien->bDead = true; });
    }
    // Type 2 uses frames 4 and 5. The even one shows in even whole seconds and the odd one in odd
    // seconds: 2.5 s falls in second 2 and gives 4, 7.2 s falls in second 7 and gives 5.
    const struct {
        double time;
        int32_t frame;
    } frames[] = {{0, 4}, {0.99, 4}, {1.0, 5}, {2.5, 4}, {7.2, 5}};
    for (const auto& f : frames)
        EXPECT_EQ(Vexling::frameAt(2, f.time), f.frame) << f.time;
}

// Every attack puts one shot 20 units below the alien, falling straight
// down at 100 units a second, on every peer.
TEST(VexlingTest, AnAttackDropsOneSlowShot)
{
    EnemyScene scene;
    scene.runToFight();
    Vexling* alien = spawnAt<Vexling>(scene, 100, 200, [](Vexling& v) { v.rpc_local_construct(0); });
    scene.game.step(FRAMES_PER_TICK);
    // The position handed over is where the alien was spawned, so the shot's expected place can be
    // worked out from 100 and 200.
    scene.onHost([&] { alien->rpc_local_attack(100.0f, 200.0f, Unsent(), 0); });
    scene.game.step(FRAMES_PER_TICK);
    for (const NetRole* peer : scene.game.peers()) {
        int shots = 0;
        for (BasicLink* link = scene.controllerOf(*peer).enemyShots->firstChild; link; link = link->next) {
            const auto* shot = dynamic_cast<const BulletVexling*>(static_cast<OxaBase*>(link));
            if (!shot)
                continue;
            ++shots;
            EXPECT_FLOAT_EQ(shot->speed, 100);
            EXPECT_NEAR(shot->direction.y, -1, 1e-6f);
            EXPECT_NEAR(shot->basePosition.x, 100, 0.1f);
            // The shot starts at 200 - 20 = 180 and has been falling for some frames, so it must
            // be strictly lower. Its exact height depends on when each peer received it and is
            // left open.
            EXPECT_LT(shot->basePosition.y, 180.0f);
        }
        // Counted for each peer separately: a client that made a shot of its own besides the one
        // it received would show two.
        EXPECT_EQ(shots, 1);
    }
}

TEST(FeatherTest, AKnockPushesAlongTheLeverArmAtLeastToTheSlowestDrift)
{
    // In these rows the push equals 150 * d * (d . v). In the last one d . v is -1, which adds
    // -150 in x and leaves the 200 in y. In the second it is 0, so nothing is added, but a speed
    // of 10 is raised to the floor of 75. A velocity of zero has no direction to scale and stays
    // zero.
    const struct {
        const char* name;
        Vec3 velocity, d, v, expected;
    } cases[] = {
        {"from below on the underside", {0, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 150, 0}},
        {"along the side", {10, 0, 0}, {1, 0, 0}, {0, 1, 0}, {75, 0, 0}},
        {"still and untouched", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
        {"already fast", {0, 200, 0}, {1, 0, 0}, {-1, 0, 0}, {-150, 200, 0}},
    };
    for (const auto& c : cases) {
        const Vec3 result = Feather::knockedVelocity(c.velocity, c.d, c.v);
        EXPECT_NEAR(result.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(result.y, c.expected.y, 1e-3f) << c.name;
    }
}

// Weapon fire only knocks it and shakes its coin loose once; a bomb's
// shock wave (kind 32) of 10 or more kills it for its 999 points.
TEST(FeatherTest, WeaponsKnockItAndOnlyShockWavesHurtIt)
{
    EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = 1});
    scene.runToFight();
    Feather* feather = spawnAt<Feather>(scene, 0, 0, [](Feather& f) {
        // Of these arguments the first 10 becomes the sideways velocity and the final 2 the coin
        // it carries, as the checks below show.
        f.rpc_local_construct(0.0f, 50.0f, Unsent(), 10.0f, 0.0f, 1.0f, 2);
    });
    // A probe serves as the bullet: the feather takes the direction of the knock from its angle.
    // It stands at (900, 900), well away from the feather, so the two do not meet by themselves.
    ProbeEnemy* shot = scene.spawnProbe(100, 900, 900);
    scene.game.step(FRAMES_PER_TICK);
    shot->angle = HALF_PI;
    const Vec3 before = feather->velocity;
    EXPECT_NEAR(before.x, 10, 1e-4f);
    // The hit point is 30 below the centre and the shot flies upward, so lever and flight lie on
    // one line and the push goes straight up. Two kinds of shot are used to show that neither
    // costs health.
    strike(scene, *feather, shot, 1000, DAMAGE_SHOT, feather->position.x, feather->position.y - 30);
    strike(scene, *feather, shot, 1000, DAMAGE_RAPID, feather->position.x, feather->position.y - 30);
    EXPECT_EQ(feather->health, 10);
    // The first hit lets the coin go and clears the type, so the second finds none left. The count
    // of one on each peer below rests on this.
    EXPECT_EQ(feather->coinType, 0);
    EXPECT_GT(feather->velocity.y, 100.0f) << "pushed up from below";
    scene.game.step(FRAMES_PER_TICK);
    for (const NetRole* peer : scene.game.peers()) {
        int coins = 0;
        for (BasicLink* link = scene.controllerOf(*peer).collectibles->firstChild; link; link = link->next)
            coins += dynamic_cast<const CollectibleFloatingCoin*>(static_cast<OxaBase*>(link)) != nullptr;
        EXPECT_EQ(coins, 1);
    }
    for (Feather* copy : scene.copiesOf(*feather)) {
        ASSERT_NE(copy, nullptr);
        EXPECT_NEAR(copy->velocity.y, feather->velocity.y, 0.5f);
        EXPECT_EQ(copy->coinType, 2) << "only the host lets the coin go";
    }
    // Taken from 10 health this leaves 5, which shows that a shock wave counts in full and that a
    // weak one is survived. The following hit of 10 is more than what is left.
    strike(scene, *feather, nullptr, 5, 32, 0, 0);
    EXPECT_EQ(feather->health, 5);
    strike(scene, *feather, nullptr, 10, 32, 0, 0);
    EXPECT_LE(feather->health, 0);
    // One kill for both shock waves and both shots, so neither the knocks nor the first wave were
    // counted.
    EXPECT_EQ(scene.hostController().waveStats.enemiesKilled, 1);
}

// The host knocks its feather exactly and tells the clients the new motion
// at the precision they receive, so the clients' feathers drift a little off
// the host's between knocks; the peers agree within that drift, and a
// split in what every peer keeps in step shows.
TEST(FeatherTest, TheClientsFeathersDriftWithinTheirBoundBetweenKnocks)
{
    EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = 1, .bFirstClientShows = true});
    scene.runToFight();
    Feather* feather = spawnAt<Feather>(scene, 0, 0, [](Feather& f) {
        f.rpc_local_construct(-100.0f, 50.0f, Unsent(), 40.0f, 0.3f, 1.0f, 0);
    });
    ProbeEnemy* shot = scene.spawnProbe(100, 900, 900);
    scene.game.step(FRAMES_PER_TICK);
    // Tilted a little off straight up, and the hit is placed off centre, so that the knock gives
    // an uneven velocity and not a round number that survives the trip to the client unchanged.
    shot->angle = HALF_PI + 0.1f;
    // The shot flies the same way on every peer.
    for (ProbeEnemy* copy : scene.copiesOf(*shot))
        copy->angle = shot->angle;
    strike(scene, *feather, shot, 1000, DAMAGE_SHOT, feather->position.x + 13.3f, feather->position.y - 29.1f);
    const Vec3 knocked = feather->velocity;
    // A condition for the rest of the test: if the velocity happened to fit a half float exactly,
    // host and client would move alike and there would be no drift to measure.
    EXPECT_NE(halfToFloat(floatToHalf(knocked.y)), knocked.y) << "the host keeps its exact knock";
    // An empty string means that the peers agreed through all 40 frames; otherwise it describes
    // the first difference.
    ASSERT_EQ(scene.game.runInAgreement(40), "");
    Feather* copy = scene.copiesOf(*feather)[0];
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->velocity.y, halfToFloat(floatToHalf(knocked.y))) << "the client takes what was sent";
    // The drift must really be there. Without this check the agreement above would also hold if
    // both sides had the same velocity.
    EXPECT_NE(copy->position.y, feather->position.y);

    // Three units a second on one peer alone goes beyond what rounding explains. The comparison
    // must report it and name the class, or the tolerance would be hiding real splits.
    copy->velocity.x += 3;
    const std::string split = scene.game.runInAgreement(3);
    EXPECT_NE(split.find("Feather"), std::string::npos) << split;
}

// Holds a scene and the latest pair of posts. placePosts has to come before build, since a fence
// is constructed from the two posts.
struct FenceScene {
    FenceScene() { scene.runToFight(); }

    void placePosts(const Vec3& a, const Vec3& b)
    {
        postA = scene.spawnProbe(100, a.x, a.y);
        postB = scene.spawnProbe(100, b.x, b.y);
        // Lets the posts reach the clients first, so that a fence built next refers to enemies its
        // copies can find.
        scene.game.step(FRAMES_PER_TICK);
    }

    Fence* build(float startDelay, float onTime, float offTime)
    {
        return spawnAt<Fence>(scene, 0, 0, [&](Fence& f) {
            // The order differs from that of build: the delay comes after the two times here. The
            // 20 is the gap kept at each post and the final 1 is how many seconds the warning
            // lasts.
            f.rpc_local_construct(static_cast<Enemy*>(postA), static_cast<Enemy*>(postB), 20.0f, onTime, offTime,
                                  startDelay, 1.0f);
        });
    }

    EnemyScene scene;
    // Points to the latest pair; a second placePosts replaces it while fences built earlier keep
    // their own posts.
    ProbeEnemy* postA = nullptr;
    ProbeEnemy* postB = nullptr;
};

// Start delay 2, on 3, off 1.5: warning 1 to 2, beam 2 to 5, warning 5.5
// to 6.5, beam again from 6.5, as a displaying peer shows it.
TEST(FenceTest, TheBeamSwitchesOnItsRhythmAfterAWarning)
{
    FenceScene fences;
    fences.placePosts({-150, 0, 0}, {150, 0, 0});
    Fence* fence = fences.build(2.0f, 3.0f, 1.5f);
    // Read right after the build and before any frame, so the sample times count from the moment
    // the rhythm starts.
    const double start = fences.scene.game.time;
    fences.scene.game.step(FRAMES_PER_TICK);
    // The posts are 300 apart and the beam starts 20 inside each: 300 - 2 * 20 = 260, with its
    // left end at -150 + 20 = -130.
    EXPECT_FLOAT_EQ(fence->beamLength, 260);
    EXPECT_NEAR(fence->position.x, -130, 1e-3f);
    const struct {
        double at;
        bool bOn, bWarning;
    } samples[] = {{0.5, false, false}, {1.5, false, true}, {3.0, true, false},
                   {5.25, false, false}, {6.0, false, true}, {7.0, true, false}};
    Fence* copy = fences.scene.copiesOf(*fence).front();
    ASSERT_NE(copy, nullptr);
    for (const auto& s : samples) {
        // One frame at a time, so each sample is taken at the first frame that reaches its moment.
        while (fences.scene.game.time - start < s.at)
            fences.scene.game.step(1);
        EXPECT_EQ(fence->isOn(), s.bOn) << s.at;
        EXPECT_EQ(copy->isOn(), s.bOn) << s.at;
        EXPECT_EQ(copy->showsWarning(), s.bWarning) << s.at;
    }
}

// While on, a beam beside a ship spares it and one across it zaps it; a
// fence cannot be shot, and it falls with either post.
TEST(FenceTest, TheBeamZapsAShipCrossingItAndNotOneBesideIt)
{
    FenceScene fences;
    EnemyScene& scene = fences.scene;
    PlayerObject* ship = scene.player(0)->getShip();
    ASSERT_EQ(ship->state, PlayerObject::STATE_ALIVE);
    // The player's own ship in its game's field takes part here.
    scene.onHost([&] { ship->rpc_local_setCollisionsOff(false); });
    const Vec3 at = ship->position;
    const Vec3 beside{0, 60, 0};
    // A level beam 60 above the ship and running past it on both sides: near enough to show that
    // the distance to the beam decides.
    fences.placePosts(at + beside + Vec3{-150, 0, 0}, at + beside + Vec3{150, 0, 0});
    Fence* besideFence = fences.build(0.25f, 1.0f, 5.0f);
    // 60 frames make one second, and this beam is on from 0.25 to 1.25 s, so the ship has had most
    // of that time to be hit by mistake.
    scene.game.step(60);
    EXPECT_TRUE(besideFence->isOn());
    EXPECT_EQ(ship->state, PlayerObject::STATE_ALIVE);
    EXPECT_EQ(besideFence->circles.firstChild, nullptr) << "nothing to shoot at";

    // Now upright and straight through the ship. The earlier beam goes off at 1.25 s and stays off
    // for 5 s, so what happens next comes from this one.
    fences.placePosts(at + Vec3{0, -150, 0}, at + Vec3{0, 150, 0});
    fences.build(0.25f, 1.0f, 5.0f);
    scene.game.step(15);
    EXPECT_EQ(ship->state, PlayerObject::STATE_ALIVE) << "off until the start delay";
    // 45 frames in all, or 0.75 s, which is inside this beam's on time of 0.25 to 1.25 s.
    scene.game.step(30);
    EXPECT_EQ(ship->state, PlayerObject::STATE_DYING);

    // Kept beforehand, because the object may not be touched once the frames below have removed
    // it.
    const int id = besideFence->objectUID;
    // Asked of the fence and not of the scene, whose postB is by now a post of the second fence.
    scene.onHost([&] { besideFence->getPostB()->bDead = true; });
    scene.game.step(2 * FRAMES_PER_TICK);
    for (const NetRole* peer : scene.game.peers())
        EXPECT_EQ(peer->findObject(id), nullptr);
    EXPECT_EQ(scene.hostController().waveStats.enemiesKilled, 0) << "a fence is no kill";
}

// Passing goes round the list in order; a holder that dies pops the ball.
TEST(FootballTest, TheBallIsPassedRoundInTurnAndPopsWithoutItsHolder)
{
    EnemyScene scene;
    scene.runToFight();
    ProbeEnemy* a = scene.spawnProbe(100, -200, 0);
    ProbeEnemy* b = scene.spawnProbe(100, 0, 100);
    ProbeEnemy* c = scene.spawnProbe(100, 200, 0);
    Football* ball = nullptr;
    scene.onHost([&] {
        ball = createRegistered<Football>();
        // -30 is how far below its holder the ball rests, as the checks of its position show. Half
        // a second of rest and half a second of flight give the rhythm of the samples.
        ball->rpc_local_construct(0.5f, 0.5f, 0.5f, 0.0f, -30.0f, Unsent());
        ball->rpc_local_netPostReplicate();
        ball->rpc_local_netPostInitialState();
        scene.hostController().enemies->rpc_local_addChild(ball);
        // The order of these calls is the order of passing, and the first teammate added starts
        // with the ball.
        for (ProbeEnemy* mate : {a, b, c})
            ball->rpc_local_addTeammate(static_cast<Enemy*>(mate));
    });
    const double start = scene.game.time;
    // The holder changes when the ball is thrown, not when it arrives: at 0.75 s it is on its way
    // and already counts as b's. At 2.75 s the turn comes round from c to a.
    const struct {
        double at;
        ProbeEnemy* holder;
        bool bResting;
    } samples[] = {{0.25, a, true}, {0.75, b, false}, {1.25, b, true}, {1.75, c, false}, {2.25, c, true}, {2.75, a, false}};
    for (const auto& s : samples) {
        while (scene.game.time - start < s.at)
            scene.game.step(1);
        EXPECT_EQ(ball->holder(), s.holder) << s.at;
        for (Football* copy : scene.copiesOf(*ball)) {
            ASSERT_NE(copy, nullptr);
            ASSERT_NE(copy->holder(), nullptr);
            EXPECT_EQ(copy->holder()->objectUID, s.holder->objectUID) << s.at;
        }
        // In flight the ball is somewhere between two teammates, so its place is compared with the
        // holder's while it rests.
        if (s.bResting) {
            EXPECT_NEAR(ball->position.x, s.holder->position.x, 0.5f) << s.at;
            EXPECT_NEAR(ball->position.y, s.holder->position.y - 30, 0.5f) << s.at;
        }
    }
    // Health drops to 0 and still the ball stays registered, so health alone does not decide its
    // end.
    strike(scene, *ball, nullptr, DEADLY, DAMAGE_SHOT, 0, 0);
    EXPECT_EQ(ball->health, 0);
    const int id = ball->objectUID;
    EXPECT_NE(scene.game.host().findObject(id), nullptr) << "shots never end it";
    // The last sample left the ball with a, so this is the death of the current holder and not of
    // some other teammate.
    scene.onHost([&] { a->bDead = true; });
    scene.game.step(2 * FRAMES_PER_TICK);
    for (const NetRole* peer : scene.game.peers())
        EXPECT_EQ(peer->findObject(id), nullptr);
}

// A copy of the ball that a client refuses (its state out of range) puts
// back what the ball held: its teammates once each, not the refused copy's
// entries on top of them.
TEST(FootballTest, ARefusedCopyLeavesTheTeammatesAsTheyWere)
{
    EnemyScene scene;
    scene.runToFight();
    std::vector<ProbeEnemy*> mates{scene.spawnProbe(100, -200, 0), scene.spawnProbe(100, 0, 100),
                                   scene.spawnProbe(100, 200, 0)};
    Football* ball = nullptr;
    scene.onHost([&] {
        ball = createRegistered<Football>();
        ball->rpc_local_construct(0.5f, 0.5f, 0.5f, 0.0f, -30.0f, Unsent());
        ball->rpc_local_netPostReplicate();
        ball->rpc_local_netPostInitialState();
        scene.hostController().enemies->rpc_local_addChild(ball);
        for (ProbeEnemy* mate : mates)
            ball->rpc_local_addTeammate(static_cast<Enemy*>(mate));
    });
    scene.game.step(2 * FRAMES_PER_TICK);
    NetRole& client = scene.game.client(0);
    Football* copy = scene.copiesOf(*ball).at(0);
    ASSERT_NE(copy, nullptr);
    // The starting point has to be three entries on the client, or the comparison at the end would
    // say nothing about putting them back.
    ASSERT_EQ(copy->teammates.countChildren(), 3);

    // A copy command made by hand in the order the client reads it: command code, object id, then
    // contents. The contents are written in the host's role.
    Packet refused(Packet::FLAG_NETWORK);
    {
        RoleScope scope(scene.game.host());
        uint8_t code = NetRole::COPYOBJ;
        refused.doBits(code, NetRole::COMMAND_BITS);
        int32_t id = ball->objectUID;
        refused.doUInt(id);
        const int32_t state = ball->state;
        // Out of range just while the contents are written, then put back, so the host's own ball
        // is unharmed and the packet alone carries the bad state.
        ball->state = -1;
        ball->netSerializeContents(refused);
        ball->state = state;
    }
    // Marks the written bits as arrived, so the client reads the packet like one from the network.
    refused.setReceived(refused.getLength());
    RoleScope scope(client);
    EXPECT_FALSE(client.processCommands(refused));
    std::vector<int> ids;
    for (const OxaBase* mate : copy->teammates.targets())
        ids.push_back(mate->objectUID);
    // Count and order are compared too, so entries left over from the refused copy would show even
    // though they name the same teammates.
    EXPECT_EQ(ids, (std::vector<int>{mates[0]->objectUID, mates[1]->objectUID, mates[2]->objectUID}));
}

TEST(DroidTest, TheBodyBobsAcrossItsHeadingOnceASecond)
{
    // The offsets fit 3 * (cos(2 * pi * phase) - 1): 0 at the start, -3 at a quarter, -6 at half.
    // The body swings to one side of its line and back, not to both sides.
    const struct {
        float phase, offset;
    } cases[] = {{0, 0}, {0.25f, -3}, {0.5f, -6}, {0.75f, -3}};
    for (const auto& c : cases)
        EXPECT_NEAR(Droid::bobOffset(c.phase), c.offset, 1e-5f) << c.phase;
}

// The head changes once, at the hit that leaves half the health or less;
// the host never turns the engine.
// The host aims each bolt at the ship from the droid's place; the clients
// receive it. Attacks come at the first tick after they are due.
// A player who joins bobs the droid from a phase of its own, excused from
// its place: every peer agrees through the join and after it.
TEST(DroidTest, APeerThatJoinsLateBobsTheBodyFromAPhaseOfItsOwn)
{
    EnemyScene scene;
    scene.runToFight();
    spawnAt<DroidA>(scene, 0, 200, [](DroidA& d) { EnemyScene::construct(d); });
    // Half a second of flight, so the newcomer meets a droid that is already under way.
    scene.game.step(30);
    ASSERT_EQ(scene.game.joinLatePlayerInAgreement(), "");
    ASSERT_EQ(scene.game.runInAgreement(20), "");
}

TEST(DroidTest, DroidBFiresAimedBoltsFromThreeSecondsOnEveryOneAndAHalf)
{
    const struct {
        const char* name;
        std::function<Droid*(EnemyScene&)> spawn;
        // Seconds after the spawn at which a bolt is due. The passive droid has an empty list and
        // must stay silent for the whole time.
        std::vector<double> expected;
    } cases[] = {
        {"B", [](EnemyScene& s) { return spawnAt<DroidB>(s, -200, 300, [](DroidB& d) { EnemyScene::construct(d); }); },
         {3.0, 4.5, 6.0}},
        {"B passive",
         [](EnemyScene& s) {
             return spawnAt<DroidBPassive>(s, -200, 300, [](DroidBPassive& d) { EnemyScene::construct(d); });
         },
         {}},
    };
    EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = 1});
    scene.runToFight();
    scene.game.shipsOnlyWatch();
    const PlayerObject* ship = scene.player(0)->getShip();
    ASSERT_NE(ship, nullptr);
    // Bolts of the cases before, still in flight.
    std::set<int> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Droid* droid = c.spawn(scene);
        const double start = scene.game.time;
        std::vector<double> times;
        // The host's bolts, each noted in the first frame it is seen; insert reports false from
        // then on. Time and aim are therefore measured close to the launch, before ship and bolt
        // have moved apart.
        std::set<int> fired;
        std::set<int> received;
        // Long enough for the third bolt due at 6.0 s to reach the client, and short of the
        // fourth, which would come at 7.5 s.
        while (scene.game.time < start + 6.8) {
            scene.game.step();
            for (BasicLink* link = scene.hostController().enemyShots->firstChild; link; link = link->next) {
                auto* bolt = dynamic_cast<BulletBolt3*>(static_cast<OxaBase*>(link));
                if (!bolt || seen.contains(bolt->objectUID) || !fired.insert(bolt->objectUID).second)
                    continue;
                times.push_back(scene.game.time - start);
                const Vec3 toShip = ship->position - bolt->position;
                EXPECT_NEAR(bolt->angle, std::atan2(toShip.y, toShip.x), 0.01f);
                EXPECT_FLOAT_EQ(bolt->speed, DroidB::BOLT_SPEED);
            }
            for (BasicLink* link = scene.controllerOf(scene.game.client(0)).enemyShots->firstChild; link;
                 link = link->next)
                if (auto* copy = dynamic_cast<BulletBolt3*>(static_cast<OxaBase*>(link));
                    copy && !seen.contains(copy->objectUID))
                    received.insert(copy->objectUID);
        }
        ASSERT_EQ(times.size(), c.expected.size());
        for (size_t i = 0; i < times.size(); ++i) {
            EXPECT_GT(times[i], c.expected[i]) << i;
            // Each attack may slip to the next frame, and the slips add up because the next
            // interval counts from the late one. The first bolt gets 2 frames of grace and the
            // third gets 4.
            EXPECT_LE(times[i], c.expected[i] + double(i + 2) * HeadlessGame::FRAME + 1e-5) << i;
        }
        // Equal sets mean that every bolt reached the client and that the client made none of its
        // own.
        EXPECT_EQ(received, fired);
        seen.insert(fired.begin(), fired.end());
        scene.onHost([&] { droid->bDead = true; });
    }
}

TEST(DroidTest, TheHeadShowsTheSecondStageFromHalfHealth)
{
    const struct {
        const char* name;
        std::function<Droid*(EnemyScene&)> spawn;
        int32_t health;
        double attackInterval;
    } cases[] = {
        {"A", [](EnemyScene& s) { return spawnAt<DroidA>(s, 0, 0, [](DroidA& d) { EnemyScene::construct(d); }); }, 2000, 0},
        {"B", [](EnemyScene& s) { return spawnAt<DroidB>(s, 0, 0, [](DroidB& d) { EnemyScene::construct(d); }); }, 3000, 1.5},
        {"B passive",
         [](EnemyScene& s) { return spawnAt<DroidBPassive>(s, 0, 0, [](DroidBPassive& d) { EnemyScene::construct(d); }); },
         3000, 0},
    };
    EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = 1});
    scene.runToFight();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Droid* droid = c.spawn(scene);
        // Read before the first step, so any turning of the engine on the host would show as a
        // difference.
        const float engineStart = droid->enginePhase;
        scene.game.step(FRAMES_PER_TICK);
        EXPECT_EQ(droid->maxHealth, c.health);
        EXPECT_EQ(droid->points, 9000);
        EXPECT_DOUBLE_EQ(droid->attackIntervalMin, c.attackInterval);
        EXPECT_EQ(droid->enginePhase, engineStart);
        // Quarter hits meet the limit exactly: 2000 goes to 1500, 1000 and 500. The second leaves
        // just half, which already counts as the second stage, and the third must not move it
        // further.
        const int32_t hit = c.health / 4;
        for (int32_t stage : {0, 1, 1}) {
            strike(scene, *droid, nullptr, hit, DAMAGE_SHOT, 0, 0);
            scene.game.step(FRAMES_PER_TICK);
            EXPECT_EQ(droid->damageStage, stage);
            for (Droid* copy : scene.copiesOf(*droid))
                EXPECT_EQ(copy->damageStage, stage);
        }
        scene.onHost([&] { droid->bDead = true; });
    }
}

}  // namespace
