/*
 * Runs the client's side of a connection. The start methods only resolve and store the server's
 * address; tick then sends connect requests through the inherited host code until the server has
 * spoken on its node. Incoming messages are applied in processPacket, and a disconnect records the
 * reason and puts the next request out of reach.
 */
#include "engine/net/Client.h"

#include "engine/base/ConsolePrint.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/Logger.h"
#include "engine/media/OxaInput.h"
#include "engine/net/EngineNet.h"
#include "engine/net/NetConnection.h"
#include "engine/net/Node.h"

namespace {

// Added to the retry time once disconnected: no request goes out again.
constexpr double NEVER = 999999.0;
constexpr double CONNECT_RETRY = 1.0;

}  // namespace

Client::Client(int gameType, const std::u16string& gameName, double version, const std::u16string& playerName,
               double tickPeriod)
    : NetRole(gameType, false, gameName, version, playerName, tickPeriod)
{
    // With a single place, isFull holds once the server's node is connected, and a further accept
    // can then only renew that node's ids.
    maxNodes = 1;
}

Client::~Client()
{
    oxaLog(u"Client::~Client", u"CLIENT stop");
}

bool Client::start(const NetAddress& server)
{
    OXA_ASSERT(connection != nullptr);
    if (!connection->isOpen()) {
        oxaLog(u"Client::start", u"The client has no open connection to connect through.");
        return false;
    }
    serverAddress = server;
    const std::u16string line = formatString(u"Connecting to %s", server.toString());
    if (const auto* role = dynamic_cast<const NetHost*>(THEROLE))
        role->consoleLine(u"Client::start", line);
    else
        consolePrint(u"%s %s |   %s", u"???    ", u"Client::start", line);
    return true;
}

bool Client::start(const std::u16string& serverName)
{
    const std::optional<NetAddress> server = NetAddress::lookup(serverName);
    if (!server) {
        oxaLog(u"Client::start", u"Could not resolve the server address %s.", serverName);
        return false;
    }
    return start(*server);
}

void Client::tick(double time, double dt)
{
    NetRole::tick(time, dt);
    // Until the host is heard on the node, its accept may have been meant for
    // a node that it has dropped since: the host answers a request with the
    // accept of the node it holds now.
    const auto* node = static_cast<const Node*>(nodes.firstChild);
    if (time > nextConnectTime && gameType != GAME_PLAYBACK && !(node && node->hasSpoken())) {
        // An existing node's address is preferred, as serverAddress may be a broadcast address
        // while the node names the one server that answered.
        sendConnectRequest(node ? node->address : serverAddress);
        // A request sent at time 5.0 lets the next go only after 6.0. The initial value of 0 lets
        // the first tick with a positive time ask.
        nextConnectTime = time + CONNECT_RETRY;
    }
    if (isEmergencyQuitPressed())
        quitReason = QUIT_EMERGENCY;
}

bool Client::isEmergencyQuitPressed() const
{
    constexpr int KEY_X = 0x2D;
    constexpr int CTRL_ALT = 4;
    // Without an engine or an input device the shortcut counts as not pressed.
    const OxaInput* input = OXA_NET ? OXA_NET->input.get() : nullptr;
    return input && input->modifierCode == CTRL_ALT && input->wasKeyPressed(KEY_X);
}

void Client::onDisconnect(Node*)
{
    quitReason = QUIT_DISCONNECTED;
    nextConnectTime += NEVER;
}

void Client::processPacket(Packet& message)
{
    receiveCommands(message);
    // Runs once, after the first message's commands have been applied, so the follow-up work finds
    // the state they brought.
    if (bAwaitingInitialState) {
        postInitialStateAll();
        bAwaitingInitialState = false;
    }
}
