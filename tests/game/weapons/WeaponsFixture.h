#pragma once

#include "engine/app/Oxa.h"
#include "engine/net/NetRole.h"
#include "engine/object/RPC.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/enemies/Gromlet.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/weapons/Satellite.h"
#include "game/weapons/Weapon.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// A target of the tests: one circle that takes every hit in full and notes
// it, in the enemies' hit list or, as a stand for a ship that survives its
// hits, in the ships'.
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
    void local_place(Half x, Half y, Half radius, bool bShipSide);
    OXA_RPC(TestEnemy, local_place, RPC::EVERY_PEER)

    GameField ownField;
    std::vector<Hit> hits;
};

// A game whose host's player flies the real ship, alive and in the fight
// once the fixture is set up; the shots read their frames' sizes from the
// game's data. The ship sits where the game puts it; the tests place their
// targets relative to it.
class WeaponsTest : public ::testing::Test {
protected:
    explicit WeaponsTest(GameSetup setup = {}) : game(setup) {}

    void SetUp() override;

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
    // A gromlet as a wave makes one, standing still at (x, y), in the field
    // of its game as every object of a real game is.
    Gromlet* gromletAt(float x, float y);
    // A target in the ships' hit list.
    TestEnemy* shipSideTargetAt(float x, float y, float radius);
    // The host player's ship and where it stands.
    PlayerObject& ship() { return *hostPlayer()->getShip(); }
    Vec3 shipPosition() { return ship().position; }
    // Installs the weapon on the host's ship as a gift does.
    void arm(int32_t type, int32_t level);
    // The host player's fire key, held or released from the next frame on.
    void holdFire(bool bHeld);
    // Steps until the host's ship is alive and in place; false when it never is.
    bool flyIn();
    // Steps until the ship has slid on to its start, where tests that place
    // targets from its position need it; false when it never stops.
    bool settle();
    // A shot of the host's game by the launch sequence, in the list.
    template <class T, class Launch>
    T* launch(OxaBase* list, Launch&& fire)
    {
        RoleScope scope(game.host());
        return Bullet::spawn<T>(list, fire);
    }
    // A shield of the class launched on the host's ship, orbiting it at the
    // radius and speed from the offset angle. It sees the field the test
    // targets see: their circles count only inside it.
    template <class T>
    T* shieldOnShip(float radius, float speed, float offset)
    {
        auto* shield = launch<T>(ship().addons, [&](T& created) {
            created.rpc_local_construct(hostPlayer(), radius, speed, offset);
        });
        shield->field = &field;
        return shield;
    }
    // The rectangles of the host's game now.
    GameField hostField();
    PlayerInfo* hostPlayer() { return HeadlessGame::rootOf(game.host())->listPlayers().front(); }
    // The host's player shots, in list order.
    std::vector<GameObject*> shots(OxaBase* list = nullptr);
    // The calls that the host sends for what the action does between two
    // frames, as its clients read them.
    std::vector<std::unique_ptr<RPC>> callsSentBy(const std::function<void()>& action);
    // How many calls of the class the host sends over the next frames.
    int callsSent(const RuntimeClass& call, int frames);
    // The object of the same id on another peer.
    template <class T>
    static T* on(NetRole& peer, const T* object)
    {
        return dynamic_cast<T*>(peer.findObject(object->objectUID));
    }

    HeadlessGame game;
    // The halo of a ship that flies in shields it for its first seconds;
    // tests of shots at the ship take it away once the ship is in.
    bool bShedHalo = true;
    // The host's field, handed to the host's ship and to the enemies the
    // tests make, whose circles count only inside it.
    GameField field;
    // The test targets stand apart from the wave's list, which the waves
    // clear.
    OxaBase* targets = nullptr;

private:
    TestEnemy* targetAt(float x, float y, float radius, bool bShipSide);
};

// A free satellite of the type standing still at the point of the host's
// game, as a broken safebox lets one go.
Satellite* releaseSatelliteAt(NetRole& host, int32_t type, const Vec3& at);
