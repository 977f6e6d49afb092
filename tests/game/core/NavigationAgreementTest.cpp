#include "engine/net/NetRole.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"
#include "game/core/GameObject.h"
#include "game/core/MyRootObject.h"
#include "game/core/NavTargets.h"
#include "game/core/Navigator.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Notes, in each of its ticks, where the watched object stands then, as a
// fence notes where its posts stand. It lives outside the anonymous
// namespace, as its remote call's record is a template of the engine's.
class KillWatcher : public GameObject {
public:
    OXA_DECLARE_CLASS()

    void tick(double time, double dt) override
    {
        GameObject::tick(time, dt);
        if (const auto* object = static_cast<const GameObject*>(watched.target))
            seen.push_back(object->position);
    }
    void netSerializeContents(Packet& packet) override
    {
        GameObject::netSerializeContents(packet);
        auto* object = static_cast<GameObject*>(watched.target);
        packet.doObject(object);
        if (!packet.bWriting)
            watched.set(object);
    }

    void local_watch(GameObject* object) { watched.set(object); }
    OXA_RPC(KillWatcher, local_watch, RPC::EVERY_PEER)

    OxaBaseRef watched;
    // Every peer's sightings, in the order they ticked.
    static inline std::vector<Vec3> seen;
};

OXA_REGISTER_CLASS(KillWatcher, GameObject);
OXA_REGISTER_NAMED_RPC(KillWatcher, local_watch);

// An object that stands where its navigator puts it, as enemies do. Not in
// the anonymous namespace: its replicated call, a template of a header, holds
// a pointer to it, and a header's class with a member of internal linkage
// draws a linkage warning.
class NavigatedMover : public GameObject {
public:
    OXA_DECLARE_CLASS()

    void tick(double time, double dt) override
    {
        GameObject::tick(time, dt);
        if (navigator) {
            setPosition(navigator->position.x, navigator->position.y, 0);
            setAngle(navigator->outputAngle);
        }
    }
    void netSerializeContents(Packet& packet) override
    {
        GameObject::netSerializeContents(packet);
        packet.doObject(navigator);
    }
    Navigator* getNavigator() const override { return navigator; }

    void local_setNavigator(Navigator* newNavigator) { navigator = newNavigator; }
    OXA_RPC(NavigatedMover, local_setNavigator, RPC::EVERY_PEER)

    Navigator* navigator = nullptr;
};

OXA_REGISTER_CLASS(NavigatedMover, GameObject);
OXA_REGISTER_NAMED_RPC(NavigatedMover, local_setNavigator);

namespace {

template <class T>
T* spawn()
{
    auto* object = new T;
    THEROLE->registerObject(object);
    return object;
}

// The host queues a line, a fading path and a random path; the clients run
// the same steps a network tick later, and every peer brings the object to
// rest at the same point, drawn from the shared generator.
TEST(NavigationAgreementTest, EveryPeerBringsTheObjectToRestAtTheSameDrawnPoint)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    int navigatorId = 0;
    {
        RoleScope scope(game.host());
        GameController* controller = HeadlessGame::rootOf(game.host())->gameController;
        auto* navigator = spawn<Navigator>();
        navigatorId = navigator->objectUID;
        controller->rpc_local_addChild(navigator);
        auto* mover = spawn<NavigatedMover>();
        mover->rpc_local_setNavigator(navigator);
        navigator->rpc_local_setOwner(mover);
        controller->rpc_local_addChild(mover);

        navigator->rpc_local_jumpTo(-100.0f, 0.0f, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
        auto* line = spawn<NavTargetLine>();
        line->rpc_local_setEnd(400.0f, false, 100.0f, 50.0f, Unsent(0));
        navigator->rpc_local_addTarget(line);
        auto* bezier = spawn<NavTargetBezier>();
        bezier->rpc_local_addPoint(0.0f, 0.0f, Unsent(0), 50.0f, 0.0f, Unsent(0));
        bezier->rpc_local_addPoint(150.0f, -80.0f, Unsent(0), 0.0f, -50.0f, Unsent(0));
        bezier->rpc_local_setSpeed(2.0f, true);
        bezier->rpc_local_setFade(int32_t(CURVE_SINE_IN_OUT), 4.0f);
        navigator->rpc_local_addTarget(bezier);
        auto* random = spawn<NavTargetRandomPath>();
        random->rpc_local_setArea(2.0f, true, RawFloat{-200}, RawFloat{150}, RawFloat{200}, RawFloat{-150}, 80.0f);
        navigator->rpc_local_addTarget(random);
    }
    game.step(4 * 60);

    const auto* host = static_cast<Navigator*>(game.host().findObject(navigatorId));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->activeTarget(), nullptr);
    EXPECT_NE(host->position, Vec3(0, 0, 0));
    for (int i = 0; i < game.clientCount(); ++i) {
        SCOPED_TRACE(i);
        const auto* peer = static_cast<Navigator*>(game.client(i).findObject(navigatorId));
        ASSERT_NE(peer, nullptr);
        EXPECT_EQ(peer->anchorTarget()->objectUID, host->anchorTarget()->objectUID);
        EXPECT_EQ(peer->position, host->position);
    }
}

// A new object's first step takes hold in the first frame it is ticked: an
// enemy left at the origin with its collisions on can crash into a ship
// there.
TEST(NavigationAgreementTest, ANewObjectStandsAtItsFirstStepFromItsFirstFrame)
{
    HeadlessGame game({.kind = GameSetup::Kind::SOLO});
    ASSERT_TRUE(game.join());
    NavigatedMover* mover = nullptr;
    {
        RoleScope scope(game.host());
        GameController* controller = HeadlessGame::rootOf(game.host())->gameController;
        auto* navigator = spawn<Navigator>();
        controller->rpc_local_addChild(navigator);
        mover = spawn<NavigatedMover>();
        mover->rpc_local_setNavigator(navigator);
        navigator->rpc_local_setOwner(mover);
        controller->rpc_local_addChild(mover);
        auto* point = spawn<NavTargetPoint>();
        point->rpc_local_setPosition(120.0f, -40.0f, Unsent(0), 0.0f);
        navigator->rpc_local_addTarget(point);
    }
    game.step(1);
    EXPECT_EQ(mover->position, Vec3(120, -40, 0));
}

// Bounds of one whole unit each way span the whole field: at zoom 1 the
// ends of random paths come out to its corners, 400 by 240 units from the
// middle, and never beyond.
TEST(NavigationAgreementTest, ARandomPathsEndsReachTheFieldsCornersAtZoomOne)
{
    HeadlessGame game({.kind = GameSetup::Kind::SOLO});
    ASSERT_TRUE(game.join());
    RoleScope scope(game.host());
    GameController* controller = HeadlessGame::rootOf(game.host())->gameController;
    ASSERT_EQ(controller->zoom, 1.0f);
    auto* navigator = spawn<Navigator>();
    controller->rpc_local_addChild(navigator);
    auto* mover = spawn<NavigatedMover>();
    navigator->rpc_local_setOwner(mover);
    controller->rpc_local_addChild(mover);
    auto* random = spawn<NavTargetRandomPath>();
    random->local_setNavigator(navigator);
    random->local_setArea(100.0f, false, RawFloat{-1}, RawFloat{1}, RawFloat{1}, RawFloat{-1}, 50.0f);

    Vec3 low(0, 0, 0);
    Vec3 high(0, 0, 0);
    EveryPeerGuard drawsAsEveryPeerDoes;
    for (int i = 0; i < 400; ++i) {
        random->local_start(0.0f, 0.0f, Unsent(0), 0.0f, nullptr);
        const Vec3 end = random->path.evaluate(random->path.length, nullptr, false, false);
        low = {std::min(low.x, end.x), std::min(low.y, end.y), 0};
        high = {std::max(high.x, end.x), std::max(high.y, end.y), 0};
    }
    EXPECT_GE(low.x, -400.0f);
    EXPECT_LT(high.x, 400.0f);
    EXPECT_GE(low.y, -240.0f);
    EXPECT_LT(high.y, 240.0f);
    EXPECT_LT(low.x, -390.0f);
    EXPECT_GT(high.x, 390.0f);
    EXPECT_LT(low.y, -230.0f);
    EXPECT_GT(high.y, 230.0f);
    random->destroy();
}

// The host removes an object at its kill step. On every peer the object
// stays to the end where the step before left it: one that stood at the
// origin in its last frame was drawn there on a client that played that
// frame, and a fence to it swept across the field, killing a ship.
TEST(NavigationAgreementTest, AKilledObjectStaysWhereItsLastStepLeftIt)
{
    HeadlessGame game(
        {.kind = GameSetup::Kind::NETWORK, .players = 2, .loss = 0.3, .reorder = 0.3, .bEveryPeerShows = true});
    ASSERT_TRUE(game.join());
    const Vec3 start{250, -100, 0};
    const Vec3 end{300, -150, 0};
    int moverId = 0;
    {
        RoleScope scope(game.host());
        GameController* controller = HeadlessGame::rootOf(game.host())->gameController;
        // The mover ticks its navigator as an enemy does and stands where
        // it says after; the watcher ticks after it.
        auto* mover = spawn<NavigatedMover>();
        moverId = mover->objectUID;
        auto* navigator = spawn<Navigator>();
        mover->rpc_local_addChild(navigator);
        mover->rpc_local_setNavigator(navigator);
        navigator->rpc_local_setOwner(mover);
        controller->rpc_local_addChild(mover);
        auto* watcher = spawn<KillWatcher>();
        watcher->rpc_local_watch(mover);
        controller->rpc_local_addChild(watcher);
        navigator->rpc_local_jumpTo(start.x, start.y, Unsent(start.z), 0.0f, static_cast<GameObject*>(nullptr));
        auto* line = spawn<NavTargetLine>();
        line->rpc_local_setEnd(200.0f, false, end.x, end.y, Unsent(end.z));
        navigator->rpc_local_addTarget(line);
        navigator->rpc_local_addTarget(spawn<NavTargetKill>());
    }
    KillWatcher::seen.clear();
    game.step(5 * 60);
    for (const NetRole* peer : game.peers())
        EXPECT_EQ(peer->findObject(moverId), nullptr);
    ASSERT_FALSE(KillWatcher::seen.empty());
    EXPECT_EQ(KillWatcher::seen.back(), end);
    for (const Vec3& at : KillWatcher::seen)
        EXPECT_LE((at - (start + end) * 0.5f).length(), 36) << at.x << ", " << at.y;
}

// A host may attach an object's step to the object itself, or two objects'
// steps each to the other. The game plays on, and so does every comparison
// of the peers, which asks the object a step is attached to how each peer
// places it.
TEST(NavigationAgreementTest, EveryComparisonEndsOnALoopOfAttachments)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    {
        RoleScope scope(game.host());
        GameController* controller = HeadlessGame::rootOf(game.host())->gameController;
        std::vector<NavigatedMover*> movers;
        for (int i = 0; i < 3; ++i) {
            auto* navigator = spawn<Navigator>();
            controller->rpc_local_addChild(navigator);
            auto* mover = spawn<NavigatedMover>();
            mover->rpc_local_setNavigator(navigator);
            navigator->rpc_local_setOwner(mover);
            controller->rpc_local_addChild(mover);
            movers.push_back(mover);
        }
        const struct {
            NavigatedMover* moved;
            NavigatedMover* frame;
        } attachments[] = {{movers[0], movers[0]}, {movers[1], movers[2]}, {movers[2], movers[1]}};
        for (const auto& attachment : attachments)
            attachment.moved->navigator->rpc_local_jumpTo(10.0f, 0.0f, Unsent(0), 0.0f,
                                                          static_cast<GameObject*>(attachment.frame));
    }
    EXPECT_EQ(game.runInAgreement(3), "");
}

}  // namespace
