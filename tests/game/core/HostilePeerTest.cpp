#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "game/core/GameServer.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Peers that only ask to connect, over real sockets on the loopback: anyone
// may ask in another's name, so an address that never speaks on the node it
// was given takes no player and no place, and gets back little more than it
// sent. A real player who joins meanwhile gets in.
namespace {

constexpr int FRAMES_PER_SECOND = 60;

// An address that asks once a second and never takes the accept.
class Asker {
public:
    explicit Asker(int index)
        : host(NetHost::GAME_LAN, false, u"Kestrov", 4.22, u"Intruder " + std::u16string(1, char16_t(u'1' + index)))
    {
        host.connection = new NetConnection(NetAddress(LOCALHOST_IP, 0));
        host.bOwnsConnection = true;
    }

    void ask(const NetAddress& to) { host.sendConnectRequest(to); }

    // Takes in what came, unread.
    void drain()
    {
        while (host.connection->receive()) {
        }
    }

    int64_t payload(int32_t NetStatsRecord::*counter)
    {
        return int64_t(host.connection->statsTotal.*counter) + host.connection->getCurrentStats().*counter;
    }

    NetHost host;
};

TEST(HostilePeerTest, AddressesThatOnlyAskGetNoPlayerAndKeepNoPlaceFromARealOne)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 1, .bUdp = true});
    ASSERT_TRUE(game.join());
    const NetAddress hostAddress = game.host().connection->address;
    std::vector<std::unique_ptr<Asker>> askers;
    for (int index = 0; index < 4; ++index)
        askers.push_back(std::make_unique<Asker>(index));

    bool bJoined = false;
    for (int frame = 0; frame < 60 * FRAMES_PER_SECOND; ++frame) {
        // Each asks once a second, a few frames after the one before.
        for (int index = 0; index < int(askers.size()); ++index) {
            if (frame % FRAMES_PER_SECOND == index * 7)
                askers[size_t(index)]->ask(hostAddress);
        }
        if (frame == 20 * FRAMES_PER_SECOND)
            game.addLatePlayer();
        game.step();
        for (const auto& asker : askers)
            asker->drain();
        bJoined = bJoined || (game.clientCount() == 2 && game.everyoneJoined());
        ASSERT_LE(game.host().getNodeCount(), 2) << frame;
    }
    EXPECT_TRUE(bJoined) << "the real player got in";
    EXPECT_TRUE(game.droppedClients().empty());
    const std::vector<PlayerInfo*> players = HeadlessGame::rootOf(game.host())->listPlayers();
    ASSERT_EQ(players.size(), 2u);
    for (const PlayerInfo* player : players)
        EXPECT_EQ(player->playerName.find(u"Intruder"), std::u16string::npos);
    for (const auto& asker : askers) {
        const int64_t sent = asker->payload(&NetStatsRecord::payloadOut);
        const int64_t received = asker->payload(&NetStatsRecord::payloadIn);
        EXPECT_GT(received, 0) << "it was answered";
        EXPECT_LE(received, 3 * sent);
    }
}

}  // namespace
