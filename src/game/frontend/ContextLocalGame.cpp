/*
 * Runs a host role and one client role per player inside a single screen. The constructor connects
 * and starts the host, sets the difficulty, then starts the clients against the host's address, so
 * the host must come first. Ticks go to the host and then to the clients, while teardown destroys
 * the clients before the host.
 */
#include "game/frontend/ContextLocalGame.h"

#include "engine/base/GameServices.h"
#include "engine/base/StringUtil.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/matchmaking/GameClient.h"
#include "game/matchmaking/GameServer.h"

namespace {

// Until profiles exist, the names a game on this computer gives its players.
constexpr const char16_t* FIRST_PLAYER = u"Pilot";
constexpr const char16_t* SECOND_PLAYER = u"Pilot 2";

template <class Role>
void connectLocally(Role& role)
{
    // The role is told that it owns this raw allocation, which nothing else here frees.
    role.connection = new NetConnection(NetAddress(LOCALHOST_IP, 0));
    role.bOwnsConnection = true;
}

// Makes the host the current role while it sets the game up.
class HostScope {
public:
    explicit HostScope(NetRole& role) : saved(THEROLE) { THEROLE = &role; }
    // Restoring in the destructor puts the former role back even if the setup throws.
    ~HostScope() { THEROLE = saved; }
    HostScope(const HostScope&) = delete;
    HostScope& operator=(const HostScope&) = delete;

private:
    ObjectRegistry* saved;
};

}  // namespace

ContextLocalGame::ContextLocalGame(int gameType, int difficulty)
{
    bOwned = true;
    bEscapeConfirms = true;
    bShowPointer = false;
    const int players = gameType == NetHost::GAME_TWO_PLAYERS ? 2 : 1;
    server = std::make_unique<GameServer>(gameType, players, nullptr, std::u16string(GAME_NAME),
                                          toDouble(GAME_VERSION), FIRST_PLAYER);
    connectLocally(*server);
    {
        const HostScope host(*server);
        server->start();
        // Set after start, still as host, and before any client exists.
        server->getGameRoot()->gameController->difficulty = difficulty;
    }
    addClient(gameType, FIRST_PLAYER);
    if (players == 2)
        addClient(gameType, SECOND_PLAYER);
}

ContextLocalGame::~ContextLocalGame()
{
    clients.clear();
    server.reset();
    // Cleared last, so the global cannot keep pointing at a role just destroyed.
    THEROLE = nullptr;
}

// The headless flag is read from clients before the new one is pushed, so the first client draws
// and the second does not.
void ContextLocalGame::addClient(int gameType, const std::u16string& name)
{
    auto client = std::make_unique<GameClient>(gameType, nullptr, std::u16string(GAME_NAME), toDouble(GAME_VERSION),
                                               name);
    // Two players share one picture: the second client draws nothing.
    client->bHeadless = !clients.empty();
    connectLocally(*client);
    client->start(server->connection->address);
    clients.push_back(std::move(client));
}

void ContextLocalGame::tickContents(double time, double dt)
{
    server->tick(time, dt);
    for (const auto& client : clients)
        client->tick(time, dt);
}

void ContextLocalGame::drawContents()
{
    for (const auto& client : clients)
        client->render();
}
