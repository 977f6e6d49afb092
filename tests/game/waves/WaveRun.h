#pragma once

#include "game/core/GameController.h"
#include "game/core/NavTargets.h"
#include "game/enemies/Enemy.h"
#include "engine/net/NetRole.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "harness/HeadlessGame.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A game that starts at one wave and stops in the frame in which the wave's
// script ran on the host, so that a test sees the formation from its start.
class WaveRun {
public:
    // The ships only watch unless they are to fly in the fight.
    enum class Ships { WATCH, IN_PLAY };
    explicit WaveRun(int waveIndex, GameSetup setup = {}, Ships ships = Ships::WATCH);
    // A registered wave class that no slot of the campaign plays, started
    // in place of the start wave's slot.
    explicit WaveRun(const char16_t* waveClass, GameSetup setup = {}, Ships ships = Ships::WATCH);

    GameController& controllerOf(const NetRole& role);
    GameController& host() { return controllerOf(game.host()); }
    // Game time since the host ran the wave's script.
    double fightTime() const { return game.time - scriptTime; }
    // Steps the host on until the fight time has come.
    void runTo(double seconds);
    // The script has run and the wave is not over.
    bool fighting();
    // The host's registered objects of the class.
    int count(const std::string& className);
    // Every frame, every enemy in the field dies, until the wave is over or
    // the time is up; false when the wave did not end. Every peer is
    // compared at each network tick on the way, and the first difference
    // is kept.
    bool killEverythingUntilClear(double limit);
    // Steps on, killing nothing, until the wave is over or the time is up.
    bool waitUntilClear(double limit);
    HeadlessGame game;
    double scriptTime = 0;
    int kills = 0;
    std::string disagreement;

private:
    void join(Ships ships);
    void runUntil(GameController::State state);
};

// The ids of the peer's enemies, groups and carriers, in creation order.
std::vector<int> enemyIds(NetRole& peer);

// The host made exactly so many objects of each class.
void expectCreated(WaveRun& run, const std::map<std::string, int>& created);
// The host made at least the first and at most the second of the pair of
// each class.
void expectCreated(WaveRun& run, const std::map<std::string, std::pair<int, int>>& created);

// The shooting every roster case of the wave tables shares: the peers agree
// hash for hash, the clients' enemies carrying the host's ids where asked,
// while the host shoots everything down until the wave is over, and agree
// on for some network ticks after.
struct ShootDownCase {
    double limit = 90;
    bool bSameIds = false;
    int ticksAfter = 10;
};
void shootDownInAgreement(WaveRun& run, const ShootDownCase& how);

// The host's objects of the class, in creation order.
template <class T>
std::vector<T*> objectsOf(WaveRun& run)
{
    std::vector<T*> found;
    for (int32_t id = 1; id < run.game.host().nextObjectUID; ++id) {
        if (auto* object = dynamic_cast<T*>(run.game.host().findObject(id)))
            found.push_back(object);
    }
    return found;
}
