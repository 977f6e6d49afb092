#pragma once

#include "engine/media/Context.h"

#include <memory>
#include <vector>

class GameClient;
class GameServer;

// A game on this computer, alone or two players at one keyboard: the host
// role and a client role per player, talking through the local host, ticked
// and drawn as one screen. It stands where the matchmaking screen will start
// these games.
class ContextLocalGame : public Context {
public:
    // Game type 0 (solo) or 1 (two players); difficulty 0 to 2.
    ContextLocalGame(int gameType, int difficulty);
    // The clients leave, then the host.
    ~ContextLocalGame() override;

    void tickContents(double time, double dt) override;
    void drawContents() override;

    std::unique_ptr<GameServer> server;
    std::vector<std::unique_ptr<GameClient>> clients;

private:
    void addClient(int gameType, const std::u16string& name);
};
