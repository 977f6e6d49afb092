#include "engine/net/Server.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/Logger.h"
#include "engine/net/NetConnection.h"
#include "engine/net/Node.h"
#include "engine/object/RootObject.h"

Server::Server(int gameType, int playerLimit, const std::u16string& gameName, double version,
               const std::u16string& playerName, double tickPeriod)
    : NetRole(gameType, true, gameName, version, playerName, tickPeriod)
{
    maxNodes = playerLimit;
    hostUID = Node::drawUID();
}

Server::~Server()
{
    oxaLog(u"Server::~Server", u"SERVER stop");
}

bool Server::start()
{
    OXA_ASSERT(connection != nullptr);
    if (!connection->isOpen()) {
        oxaLog(u"Server::start", u"The server has no open connection to serve on.");
        return false;
    }
    RootObject* newRoot = createRootObject();
    registerObject(newRoot, 1);
    newRoot->start();
    newRoot->netPostReplicate();
    return true;
}

RootObject* Server::getRoot() const
{
    return static_cast<RootObject*>(root);
}

// The newcomer joins at the end of the frame, when the calls of the frame
// have run: see peerJoined.
void Server::onConnect(Node* node)
{
    node->bAwaitingState = true;
}

// The newcomer has the whole tree by now; what the hook does (the game adds
// the player and reseeds every peer) reaches it through the stream.
void Server::peerJoined(Node* node)
{
    if (getRoot())
        getRoot()->playerConnected(node);
}

void Server::onDisconnect(Node* node)
{
    if (getRoot())
        getRoot()->playerDisconnected(node);
}
