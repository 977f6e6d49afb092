#pragma once

#include "engine/app/Oxa.h"
#include "engine/net/NetRole.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerObject.h"
#include "game/matchmaking/GameClient.h"
#include "game/matchmaking/GameServer.h"
#include "game/weapons/Weapon.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A target of the tests: one circle in the enemies' hit list that takes
// every hit in full and notes it.
class TestEnemy : public GameObject {
public:
    OXA_DECLARE_CLASS()

    struct Hit {
        int32_t amount;
        int32_t kind;
        float x;
        float y;
        bool operator==(const Hit&) const = default;
    };

    int32_t takeDamage(OxaBase*, int32_t amount, int32_t kind, float x, float y, float, CollisionCircle*) override
    {
        hits.push_back({amount, kind, x, y});
        return amount;
    }
    void netPostReplicate() override;
    void local_place(float x, float y, float radius);
    OXA_RPC(TestEnemy, local_place, RPC::EVERY_PEER)

    GameField ownField;
    std::vector<Hit> hits;
};

// A ship that ticks its weapon with the trigger the test holds, and whose
// circle stands in the ships' hit list.
class TestShip : public PlayerObject {
public:
    OXA_DECLARE_CLASS()

    void tick(double time, double dt) override;
    void netPostReplicate() override;
    int32_t takeDamage(OxaBase*, int32_t amount, int32_t, float, float, float, CollisionCircle*) override
    {
        hitsTaken += amount;
        return amount;
    }
    // The installation as the ship does it: the weapon is registered and
    // passes through level 0 to the level asked for.
    void local_arm(int32_t type, int32_t level);
    void local_addCircle(float radius);
    void local_place(float x, float y, float heading);
    void local_disarm();
    OXA_RPC(TestShip, local_arm, RPC::EVERY_PEER)
    OXA_RPC(TestShip, local_disarm, RPC::EVERY_PEER)
    OXA_RPC(TestShip, local_place, RPC::EVERY_PEER)
    OXA_RPC(TestShip, local_addCircle, RPC::EVERY_PEER)

    GameField ownField;
    bool bTrigger = false;
    int32_t hitsTaken = 0;
};

// A game whose host's player flies a test ship, with plain skins standing in
// for the pictures the shots look up.
class WeaponsTest : public ::testing::Test {
protected:
    explicit WeaponsTest(GameSetup setup = {}) : game(setup) {}

    void SetUp() override;
    void TearDown() override;

    GameController& controller(NetRole& role) { return *HeadlessGame::rootOf(role)->gameController; }
    GameController& hostController() { return controller(game.host()); }
    // A registered object of the host's game in the list.
    template <class T>
    T* spawnOnHost(OxaBase* list)
    {
        RoleScope scope(game.host());
        auto* object = new T;
        GameController::registerNew(object);
        object->rpc_local_netPostReplicate();
        list->rpc_local_addChild(object);
        return object;
    }
    TestEnemy* enemyAt(float x, float y, float radius);
    TestShip* shipAt(float x, float y, float heading);
    void arm(TestShip& ship, int32_t type, int32_t level);
    // A shot of the host's game by the launch sequence, in the list.
    template <class T, class Launch>
    T* launch(OxaBase* list, Launch&& fire)
    {
        RoleScope scope(game.host());
        return Bullet::spawn<T>(list, fire);
    }
    // The rectangles of the host's game now.
    GameField hostField();
    PlayerInfo* hostPlayer() { return HeadlessGame::rootOf(game.host())->listPlayers().front(); }
    // The host's player shots, in list order.
    std::vector<GameObject*> shots(OxaBase* list = nullptr);
    // The object of the same id on another peer.
    template <class T>
    static T* on(NetRole& peer, const T* object)
    {
        return dynamic_cast<T*>(peer.findObject(object->objectUID));
    }

    HeadlessGame game;
    std::vector<std::unique_ptr<OxaBase>> skins;
    // The test enemies stand apart from the wave's list, which the stand-in
    // waves clear.
    OxaBase* targets = nullptr;
};
