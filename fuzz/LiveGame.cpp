/*
 * Keeps one network game running across inputs and feeds it bytes at two levels. deliverDatagram
 * queues raw bytes on the emulated network, while deliverMessage skips that and puts a finished
 * packet straight into the receiver's ready queue. A reference from liveGame is good only until a
 * later call has to make the game again.
 */
#include "LiveGame.h"

#include "FuzzSupport.h"

#include "engine/net/NetConnection.h"
#include "engine/net/NetRole.h"
#include "engine/net/Node.h"
#include "engine/net/OxaNetwork.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<HeadlessGame> game;

bool isPlaying(NetRole& role)
{
    return role.quitReason == NetRole::QUIT_NONE && role.getNodeCount() == 1;
}

}  // namespace

HeadlessGame& liveGame()
{
    if (game && isPlaying(game->host()) && isPlaying(game->client(0)))
        return *game;
    // The old game goes before the new one is built, so two never exist at once.
    game.reset();
    useOwnUserFolder();
    // A stream that names objects the client does not hold ends the
    // client's game, as it ends the program: an ending, not a finding.
    NetRole::bReplicationFaultsAreFatal = false;
    game = std::make_unique<HeadlessGame>(GameSetup{.kind = GameSetup::Kind::NETWORK, .players = 1});
    if (!game->join())
        std::abort();
    return *game;
}

void deliverDatagram(std::span<const uint8_t> datagram, NetRole& from, NetRole& to)
{
    OXA_NET->network->queueEmulatedPacket(datagram.data(), int(datagram.size()), from.connection->address,
                                          to.connection->address);
}

void deliverMessage(std::span<const uint8_t> message, NetRole& from, NetRole& to)
{
    // A message is dropped if the receiver no longer has a node for the sender.
    Node* node = to.findNodeByAddress(from.connection->address);
    if (!node)
        return;
    auto packet = std::make_unique<Packet>(Packet::FLAG_NETWORK, std::max<int>(1, int(message.size())));
    packet->doBytes(const_cast<uint8_t*>(message.data()), int(message.size()));
    packet->rewindToRead();
    packet->sourceNode = node;
    to.inQready.push_back(std::move(packet));
}
