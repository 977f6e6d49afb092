#pragma once

#include "engine/net/NetRole.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameClient.h"
#include "game/core/GameController.h"
#include "game/core/GameServer.h"
#include "game/core/MyRootObject.h"
#include "game/enemies/Enemy.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

inline GameController& controllerOf(const NetRole& role)
{
    return *HeadlessGame::rootOf(role)->gameController;
}

template <class T>
std::vector<T*> childrenOf(const OxaBase& list)
{
    std::vector<T*> found;
    for (BasicLink* link = list.firstChild; link; link = link->next) {
        if (auto* object = dynamic_cast<T*>(static_cast<OxaBase*>(link)))
            found.push_back(object);
    }
    return found;
}

// The peer's boss of the class, or null before it arrived and after it was
// removed.
template <class Boss>
Boss* bossOf(const NetRole& role)
{
    const std::vector<Boss*> bosses = childrenOf<Boss>(*controllerOf(role).enemies);
    return bosses.empty() ? nullptr : bosses.front();
}

// Where a fight's clock starts: the frame in which the last peer has the
// boss, or the frame in which the host made it.
enum class FightClock { EVERY_PEER_HAS_IT, HOST_MADE_IT };

// A boss's wave on a host and two clients, the ships only watching; the
// tests count time from the boss's arrival.
template <class Boss>
class WatchedFight {
public:
    explicit WatchedFight(int slot, FightClock clock = FightClock::EVERY_PEER_HAS_IT)
        : game({.kind = GameSetup::Kind::NETWORK, .players = 2, .startWave = slot})
    {
        EXPECT_TRUE(game.join());
        game.shipsOnlyWatch();
        const bool bFromHost = clock == FightClock::HOST_MADE_IT;
        if (bFromHost) {
            EXPECT_TRUE(runUntil([&] { return bossOf<Boss>(game.host()) != nullptr; }, 60));
            arrival = game.time - HeadlessGame::FRAME;
        }
        EXPECT_TRUE(runUntil([&] {
            for (const NetRole* peer : game.peers()) {
                if (!bossOf<Boss>(*peer))
                    return false;
            }
            return true;
        }, bFromHost ? 1 : 60));
        if (!bFromHost)
            arrival = game.time;
    }

    Boss& boss() { return *bossOf<Boss>(game.host()); }
    double fightTime() const { return game.time - arrival; }

    // Steps with every peer compared at each network tick; false when the
    // time runs out first.
    bool runUntil(const std::function<bool()>& done, double limit)
    {
        const double end = game.time + limit;
        while (!done()) {
            if (game.time >= end)
                return false;
            const std::string difference = game.stepAndCompare();
            if (disagreement.empty())
                disagreement = difference;
        }
        return true;
    }
    void runTo(double seconds)
    {
        runUntil([&] { return fightTime() >= seconds; }, seconds);
    }
    // Steps to the fight time, looking at every frame on the way.
    void watchTo(double seconds, const std::function<void()>& look = [] {})
    {
        runUntil([&] {
            look();
            return fightTime() >= seconds;
        }, seconds + 1);
    }

    // The host's pick-ups of the class.
    template <class T>
    int pickUps()
    {
        return int(childrenOf<T>(*controllerOf(game.host()).collectibles).size());
    }

    // A hit of the host's on a circle of the enemy, as a bullet's of the
    // kind.
    void hit(Enemy& enemy, int32_t amount, uint32_t kind = DAMAGE_SHOT)
    {
        {
            RoleScope scope(game.host());
            auto* circle = static_cast<CollisionCircle*>(enemy.circles.firstChild);
            circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), amount, int32_t(kind), enemy.position.x,
                                         enemy.position.y, Unsent(enemy.position.z));
        }
        game.step(2);
    }
    // The health a hit of the kind takes from the boss.
    int32_t hitWith(uint32_t kind, int32_t amount)
    {
        const int32_t before = boss().health;
        hit(boss(), amount, kind);
        return before - boss().health;
    }
    // One hit that leaves the boss the health given; the players' number
    // and the difficulty scale what a shot does.
    void hitDownTo(int32_t health)
    {
        const double perUnit = double(hitWith(DAMAGE_SHOT, PROBE)) / PROBE;
        hit(boss(), int32_t(std::ceil(double(boss().health - health) / perUnit)));
    }
    // A blow far beyond the boss's health, stepping no frame.
    void kill()
    {
        RoleScope scope(game.host());
        auto* circle = static_cast<CollisionCircle*>(boss().circles.firstChild);
        circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), boss().health * 100, int32_t(DAMAGE_SHOT),
                                     boss().position.x, boss().position.y, Unsent(boss().position.z));
    }

    static constexpr int32_t PROBE = 1000;
    HeadlessGame game;
    double arrival = 0;
    std::string disagreement;
};
