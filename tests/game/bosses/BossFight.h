#pragma once

#include "engine/net/NetRole.h"
#include "game/bosses/BossSuperChickA.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/waves/WaveBossSuperChickA.h"
#include "harness/HeadlessGame.h"

#include <functional>
#include <vector>

// The first boss wave of a network game: a host and a client per player
// (two by default) over the emulated local host, started at the wave; the
// tests reach into every peer.
class BossFight {
public:
    static constexpr int BOSS_WAVE = 9;

    explicit BossFight(uint32_t seed = 1, int players = 2);

    static GameController& controllerOf(const NetRole& role);
    static WaveBossSuperChickA* waveOf(const NetRole& role);
    // The peer's copy of the boss, or null before it arrived and after it
    // was removed.
    static BossSuperChickA* bossOf(const NetRole& role);
    // The children of the peer's enemy-shot list whose class is T.
    template <class T>
    static std::vector<T*> shotsOf(const NetRole& role)
    {
        std::vector<T*> shots;
        for (BasicLink* link = controllerOf(role).enemyShots->firstChild; link; link = link->next) {
            if (auto* shot = dynamic_cast<T*>(static_cast<OxaBase*>(link)))
                shots.push_back(shot);
        }
        return shots;
    }

    // Steps frame by frame until the condition holds; false when the time
    // runs out first.
    bool runUntil(const std::function<bool()>& done, double limit = 120);
    // Runs to the wave's script, with the astronaut in the field.
    void runToPrelude();
    // Destroys the prelude's astronaut and steps until the boss is there.
    void runToBoss();
    // A hit of the host's on the enemy's first circle, as a bullet's.
    void hit(Enemy& enemy, int32_t amount);
    // Hits until the enemy dies.
    void kill(Enemy& enemy);

    HeadlessGame game;
};
