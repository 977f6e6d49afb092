#pragma once

#include "engine/net/NetRole.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/Navigator.h"
#include "game/core/PlayerObject.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyGroup.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Creates and registers an object as a wave script does.
template <class T>
T* createRegistered()
{
    auto* object = new T;
    GameController::registerNew(object);
    return object;
}

// An enemy that notes on each peer which of its hooks ran, with a collision
// circle of radius 20 and the health its creator gives it.
class ProbeEnemy : public Enemy {
public:
    OXA_DECLARE_CLASS()

    static constexpr float RADIUS = 20.0f;

    void tick(double time, double dt) override;
    void local_construct() override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onZeroDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z) override;
    void local_onDeath(OxaBase* killer) override;
    void local_vanish() override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;

    CollisionCircle* circle() const { return static_cast<CollisionCircle*>(circles.firstChild); }

    // What ran where: the peer and the hook, in order, for every probe.
    struct Entry {
        const ObjectRegistry* peer;
        std::string hook;
        bool operator==(const Entry&) const = default;
    };
    static std::vector<Entry> journal;
    // How often the hook ran on each peer, the host first.
    static std::vector<int> countPerPeer(const std::vector<NetRole*>& peers, const std::string& hook);

    // The game time of this copy's first tick and of each of its attacks.
    double firstTime = -1;
    std::vector<double> attackTimes;
    double lastTime = 0;
    bool bDeathNoted = false;

private:
    static void note(const char* hook);
};

// A game whose host and clients the tests reach into: objects are created
// on the host with the wave scripts' idiom, and every peer's copy is found
// by its id. The probes' journal starts empty.
class EnemyScene {
public:
    explicit EnemyScene(GameSetup setup = {.kind = GameSetup::Kind::NETWORK, .players = 2});

    GameController& controllerOf(const NetRole& role);
    GameController& hostController() { return controllerOf(game.host()); }

    // Runs on the host as a wave script does.
    void onHost(const std::function<void()>& script);
    // Runs on the host as the play field's tick does: its camera decides
    // what is in view.
    void onHostInPlayField(const std::function<void()>& script);
    // The enemy, constructed with health and placed at (x, y), standing
    // still, in the group or else in the enemy list; the setup runs before
    // its construction.
    ProbeEnemy* spawnProbe(int32_t health, float x = 0, float y = 0,
                           const std::function<void(ProbeEnemy&)>& setup = nullptr, EnemyGroup* group = nullptr);
    // Constructs a created enemy on every peer through its own call.
    static void construct(Enemy& enemy);
    // Each client's copy of the host's object, in client order; null where
    // a client has none.
    template <class T>
    std::vector<T*> copiesOf(const T& hostObject)
    {
        std::vector<T*> copies;
        for (int i = 0; i < game.clientCount(); ++i)
            copies.push_back(dynamic_cast<T*>(game.client(i).findObject(hostObject.objectUID)));
        return copies;
    }
    // Steps until the host's controller is in the fight.
    void runToFight();

    // A ship of the player (in join order) at (x, y) with one hit circle
    // and a main gun at the level, in the host's list of circles that catch
    // items.
    PlayerObject* spawnShip(int player, float x, float y, int32_t level);
    // An item made as the drops make one: created, spawned by the script,
    // and let into the game's collectibles.
    template <class T>
    T* spawnItem(const std::function<void(T&)>& spawn)
    {
        T* item = nullptr;
        onHost([&] {
            item = createRegistered<T>();
            spawn(*item);
            item->rpc_local_netPostReplicate();
            item->rpc_local_netPostInitialState();
            hostController().collectibles->rpc_local_addChild(item);
        });
        return item;
    }
    PlayerInfo* player(int index);

    HeadlessGame game;
    // The ships' field: wide enough for every test.
    GameField field{{-2000, 2000, 2000, -2000}, {-2000, 2000, 2000, -2000}, {-2000, 2000, 2000, -2000}};
};

// An enemy created on the host as a wave creates it, standing at (x, y)
// where it has a navigator.
template <class T>
T* spawnAt(EnemyScene& scene, float x, float y, const std::function<void(T&)>& construct)
{
    T* enemy = nullptr;
    scene.onHost([&] {
        enemy = createRegistered<T>();
        construct(*enemy);
        enemy->rpc_local_netPostReplicate();
        enemy->rpc_local_netPostInitialState();
        scene.hostController().enemies->rpc_local_addChild(enemy);
        if (enemy->navigator)
            enemy->navigator->rpc_local_jumpTo(x, y, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
    });
    return enemy;
}
