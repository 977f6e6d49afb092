/*
 * Runs the host side of a game by wrapping extra steps around Server's callbacks. A newcomer's
 * name is made drawable before Server handles the node, and a leaving node is handled by Server
 * before the remaining players are told. Joins and departures can schedule a heartbeat when a
 * manager is set. Datagrams are routed through GameRoles, and a client's call is matched against
 * the node that sent it.
 */
#include "game/core/GameServer.h"

#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/net/EngineNet.h"
#include "engine/net/Node.h"
#include "engine/object/RPC.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/GameRoles.h"
#include "game/core/NetManagerLink.h"
#include "game/effects/TextLine.h"

namespace {

// A new player count reaches the master server this soon.
constexpr double HEARTBEAT_DELAY = 1.0;
constexpr std::u16string_view ANONYMOUS = u"Anonymous";

}  // namespace

GameServer::GameServer(int gameType, int playerLimit, NetManagerLink* netManager, const std::u16string& gameName,
                       double version, const std::u16string& playerName)
    : Server(gameType, playerLimit, gameName, version, playerName, GameRoles::tickPeriod(gameType)),
      netManager(netManager)
{
}

RootObject* GameServer::createRootObject()
{
    return static_cast<RootObject*>(MyRootObject::classRecord.factory());
}

MyRootObject* GameServer::getGameRoot() const
{
    // The unchecked cast relies on createRootObject making the root from MyRootObject's class
    // record; a null root stays null.
    return static_cast<MyRootObject*>(root);
}

void GameServer::render()
{
    if (!GameRoles::isDebugKeyDown(KEY_F3))
        return;
    NetRole::render();
    if (root)
        GameRoles::drawStatistics(*this, -390, 280, 0);
}

void GameServer::onConnect(Node* node)
{
    makeNameDrawable(*node);
    Server::onConnect(node);
    if (netManager)
        netManager->scheduleHeartbeat(HEARTBEAT_DELAY);
}

// A peer's name reaches every screen of the game, its log lines and the
// players' lists: what no font draws stays out of it, and a name that lost
// some of it still differs from the others.
void GameServer::makeNameDrawable(Node& node)
{
    const std::u16string shown = drawableText(node.playerName);
    if (shown == node.playerName)
        return;
    // The old name is cleared before makeUniqueName runs, so the search cannot meet it on this
    // very node. A name with nothing drawable left becomes the anonymous one, which goes through
    // the same call so that two such players still differ.
    node.playerName.clear();
    node.playerName = makeUniqueName(shown.empty() ? std::u16string(ANONYMOUS) : shown);
}

void GameServer::onDisconnect(Node* node)
{
    Server::onDisconnect(node);
    if (!netManager || gameType != GAME_INTERNET)
        return;
    netManager->scheduleHeartbeat(HEARTBEAT_DELAY);
    const std::u16string invitation = OXA_NET->language->getText(TextId::INVITINGPLAYERS);
    if (MyRootObject* gameRoot = getGameRoot())
        gameRoot->rpc_local_addSystemMessage(invitation, false);
}

void GameServer::onFailure(const std::u16string& reason)
{
    if (netManager)
        netManager->addMessage(formatString(u"%s failure: %s", u"SERVER", reason));
}

void GameServer::serviceInPacket(Packet& datagram)
{
    GameRoles::routeDatagram(*this, netManager, datagram);
}

bool GameServer::isCallFromItsOwner(const RPC& call, const Packet& message) const
{
    const Node* sender = message.sourceNode;
    // A message without a source node has no owner to match, so its call is refused.
    if (!sender)
        return false;
    // A call on a player passes only from the node that owns it: node 7 may call on a player whose
    // ownerHostUID is 7, not on one with 8. A target that is no player must be the root itself.
    if (const auto* player = dynamic_cast<const PlayerInfo*>(call.target))
        return player->ownerHostUID == uint32_t(sender->nodeUID);
    return call.target == root;
}
