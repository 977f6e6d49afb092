/*
 * Checks how game objects score, replicate, collide and change state, on a single simulated
 * machine. The fixture sets up a clock, an engine, a role that records outgoing calls, and a
 * playing field. Tests place objects on that field, each with one collision circle, and then read
 * the results from the objects themselves and from the role's record. Frames pass only where a
 * test raises the engine's frame number, so sweeps depend on no real time.
 */
#include "game/core/GameObject.h"

#include "engine/app/Oxa.h"
#include "engine/base/EngineCore.h"
#include "engine/object/Packet.h"
#include "game/core/CollisionCircle.h"
#include "game/core/RecordingRole.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <numbers>
#include <utility>
#include <vector>

namespace {

// Notes every crash it is told of.
class Crasher : public GameObject {
public:
    void local_onCrash(CollisionCircle* own, CollisionCircle* other) override { crashes.emplace_back(own, other); }

    // The object's own circle comes first in each pair and the one it ran into second; the length
    // is the number of crashes reported.
    std::vector<std::pair<CollisionCircle*, CollisionCircle*>> crashes;
};

class GameObjectTest : public ::testing::Test {
protected:
    CollisionCircle& circleAt(GameObject& object, float x, float y, float radius)
    {
        // The object gets its field before its position and its position before its circle, so the
        // circle is constructed on an object that is already in place.
        object.field = &field;
        object.setPosition(x, y, 0);
        auto* circle = new CollisionCircle;
        circle->local_construct(&object, 0, 0, Unsent(0), radius);
        return *circle;
    }

    // Members are built in the order of their declaration, and the engine takes the clock, so the
    // clock has to stay above it.
    FakeClock clock;
    Oxa engine{clock};
    RecordingRole role;
    GameField field{{-400, 300, 400, -300}, {-512, 384, 512, -384}, {-512, 384, 512, -384}};
};

TEST_F(GameObjectTest, PointsGrowThreefoldWithEachDifficulty)
{
    GameObject object;
    object.points = 500;
    EXPECT_EQ(object.calcPoints(0), 500);
    EXPECT_EQ(object.calcPoints(1), 1500);
    EXPECT_EQ(object.calcPoints(2), 4500);
}

TEST_F(GameObjectTest, AReplicaLiesFlatWhateverTheHostHad)
{
    GameObject host;
    host.position = {12.5f, -40, 7};
    host.rotation = {0.5f, 0.25f, 1.5f};
    host.scale = {2, 3, 4};
    // The angle, pi, differs from the 1.5 in rotation.z, so the two cannot be mistaken for each
    // other on the replica: direction.x must come out as cos(pi) = -1.
    host.setAngle(std::numbers::pi_v<float>);
    host.bCollisionsOff = true;
    Packet packet(Packet::FLAG_NETWORK);
    host.netSerializeContents(packet);
    packet.rewindToRead();

    GameObject replica;
    replica.netSerializeContents(packet);
    ASSERT_FALSE(packet.isFailed());
    EXPECT_EQ(replica.position, Vec3(12.5f, -40, 0));
    EXPECT_EQ(replica.rotation, Vec3(0, 0, 1.5f));
    EXPECT_EQ(replica.scale, Vec3(2, 3, 1));
    EXPECT_NEAR(replica.direction.x, -1, 1e-3);
    EXPECT_TRUE(replica.bCollisionsOff);
    EXPECT_EQ(replica.lastUpdateFrame, OXA_CORE->frameNumber);
}

TEST_F(GameObjectTest, AShipCircleCrashesOnlyIntoTheFirstTouchedEnemyOfTheList)
{
    Crasher ship;
    GameObject first;
    GameObject second;
    GameObject shy;
    GameObject farAway;
    OxaBase hitList;
    CollisionCircle& shipCircle = circleAt(ship, 0, 0, 10);
    // Registered first and then deleted, this enemy leaves a node with a null target at the head
    // of the list, which the crash check has to step over.
    auto* gone = new GameObject;
    circleAt(*gone, 0, 0, 10);
    gone->registerCollisionCircles(hitList);
    delete gone;
    for (auto [enemy, x] : {std::pair{&farAway, 390.0f}, {&shy, 5.0f}, {&second, 8.0f}, {&first, -8.0f}}) {
        circleAt(*enemy, x, 0, 10);
        enemy->registerCollisionCircles(hitList);
    }
    farAway.setPosition(1000, 0, 0);  // left the field
    shy.bCollisionsOff = true;

    ship.checkCrashCollisions(hitList);
    EXPECT_EQ(static_cast<ObjectRefNode*>(hitList.firstChild)->target(), nullptr);
    ASSERT_EQ(ship.crashes.size(), 1u);
    EXPECT_EQ(ship.crashes[0].first, &shipCircle);
    // Both enemies lie 8 from the ship, within the 10 + 10 at which circles touch, so distance
    // cannot decide: second wins because it was registered before first.
    EXPECT_EQ(ship.crashes[0].second->getOwner(), &second);
    EXPECT_EQ(role.sent, (std::vector<RecordingRole::Sent>{{&GameObject::RPC_local_onCrash::classRecord, &ship}}));

    ship.crashes.clear();
    ship.bCollisionsOff = true;
    ship.checkCrashCollisions(hitList);
    EXPECT_TRUE(ship.crashes.empty()) << "a ship with its collisions off crashes into nothing";
}

// A ship's circles rest while it is out of play and follow it all the same:
// the ship that comes back sweeps only its way since the frame before, not
// the whole way from where it died to where it flies in, so that an enemy
// shot lying on that line is no hit.
TEST_F(GameObjectTest, ACircleThatComesBackSweepsOnlyItsWaySinceTheFrameBefore)
{
    GameObject ship;
    CollisionCircle& circle = circleAt(ship, -300, 0, 10);
    circle.local_setActive(false);
    ++OXA_CORE->frameNumber;
    ship.setPosition(0, -200, 0);
    circle.local_setActive(true);
    ++OXA_CORE->frameNumber;
    ship.setPosition(0, -185, 0);
    // The point is the exact middle of the line from (-300, 0) to (0, -200), so a sweep from the
    // old place would hit it.
    EXPECT_FALSE(circle.sweepHitsPoint({-150, -100, 0}, 0)) << "half way from where it died";
    EXPECT_TRUE(circle.sweepHitsPoint({0, -190, 0}, 0));
}

TEST_F(GameObjectTest, AChangeOfStateReachesEveryPeerWithItsNotice)
{
    GameObject object;
    object.gotoState(3, 0);
    EXPECT_EQ(object.state, 3);
    // The order counts: the new state goes out before the notice of it.
    EXPECT_EQ(role.sent, (std::vector<RecordingRole::Sent>{{&OxaBase::RPC_local_setState::classRecord, &object},
                                                           {&GameObject::RPC_local_onStateChange::classRecord, &object}}));
}

}  // namespace
