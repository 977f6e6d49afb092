#include "engine/base/GameServices.h"
#include "engine/base/StringUtil.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetPlayback.h"
#include "engine/net/NetRecorder.h"
#include "engine/net/Node.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"
#include "game/core/MessageViewer.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/GameClient.h"
#include "game/core/GameRoles.h"
#include "game/core/GameServer.h"
#include "game/core/NetManagerLink.h"
#include "harness/HeadlessGame.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Kind = GameSetup::Kind;

MyRootObject& rootOf(const NetRole& role)
{
    return *HeadlessGame::rootOf(role);
}

std::u16string newestMessage(const GameClient& client)
{
    return client.messageViewer->lines.empty() ? u"" : client.messageViewer->lines.back();
}

TEST(GameRolesTest, GamesOnOneComputerTickEveryFrameNetworkGamesTwentyTimesASecond)
{
    const struct {
        int gameType;
        double period;
    } cases[] = {{NetHost::GAME_LOCAL, 0.001},   {NetHost::GAME_TWO_PLAYERS, 0.001}, {NetHost::GAME_LAN, 0.05},
                 {NetHost::GAME_INTERNET, 0.05}, {NetHost::GAME_PLAYBACK, 0.05}};
    for (const auto& c : cases)
        EXPECT_EQ(GameRoles::tickPeriod(c.gameType), c.period) << c.gameType;

    for (const auto& [setup, ticksPerSecond] : {std::pair{GameSetup{.kind = Kind::SOLO}, 60},
                                                std::pair{GameSetup{.kind = Kind::NETWORK, .players = 2}, 20}}) {
        HeadlessGame game(setup);
        ASSERT_TRUE(game.join());
        // Over ten seconds, so that where the first tick falls between two
        // frames moves the count by one at most.
        const int before = game.hostTicks;
        game.step(600);
        EXPECT_NEAR(game.hostTicks - before, 10 * ticksPerSecond, 1);
    }
}

// The traffic file of the session in this test's user folder.
class TrafficFileTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::remove(path); }

    bool exists() const { return std::filesystem::exists(path); }
    // What the recording client has written so far.
    uintmax_t size(GameClient& recorder) const
    {
        recorder.netRecorder->file->flush();
        return std::filesystem::file_size(path);
    }

    const std::filesystem::path path = std::filesystem::path(wideToUtf8(getCrashTrafficPath()));
};

TEST_F(TrafficFileTest, ANormalEndDeletesItAndTheNextSessionRecordsAnew)
{
    for (int session = 0; session < 2; ++session) {
        {
            HeadlessGame game({.kind = Kind::SOLO});
            ASSERT_TRUE(game.join());
            ASSERT_TRUE(exists()) << session;
            EXPECT_GT(size(game.client(0)), uintmax_t(NetRecorder::HEADER_SIZE));
        }
        EXPECT_FALSE(exists()) << session;
    }
}

TEST_F(TrafficFileTest, AKilledClientLeavesIt)
{
    EXPECT_EXIT(
        {
            HeadlessGame game({.kind = Kind::SOLO});
            if (game.join())
                std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_TRUE(exists());
}

// Every client of one program would write the same file.
TEST_F(TrafficFileTest, OnlyTheFirstClientOfTheProgramRecords)
{
    for (const GameSetup& setup : {GameSetup{.kind = Kind::TWO_ON_ONE_COMPUTER},
                                   GameSetup{.kind = Kind::NETWORK, .players = 4}}) {
        HeadlessGame game(setup);
        ASSERT_TRUE(game.join());
        EXPECT_TRUE(game.client(0).isRecordingTraffic());
        for (int i = 1; i < game.clientCount(); ++i)
            EXPECT_FALSE(game.client(i).isRecordingTraffic()) << i;
        game.endClient(1);
        EXPECT_TRUE(exists()) << "a client that did not record leaves the file alone";
        game.endClient(0);
        EXPECT_FALSE(exists());
    }
}

// A recording names the client by the id its host gave it; a host that
// accepted the client afresh gave it another.
TEST_F(TrafficFileTest, AClientAcceptedAfreshRecordsUnderItsNewId)
{
    HeadlessGame game({.kind = Kind::SOLO});
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    client.hostUID = 0x3C5A7E11;
    client.onAcceptedAfresh(static_cast<Node*>(client.nodes.firstChild));
    game.step(10);
    client.netRecorder->file->flush();
    int32_t recordedUID = 0;
    double tickPeriod = 0;
    NetRandom generator;
    NetPlayback(getCrashTrafficPath()).playbackHeader(recordedUID, tickPeriod, generator);
    EXPECT_EQ(recordedUID, 0x3C5A7E11);
}

TEST_F(TrafficFileTest, AWaveStartRestartsTheRecordingFromTheCurrentState)
{
    HeadlessGame game({.kind = Kind::SOLO});
    ASSERT_TRUE(game.join());
    game.step(120);
    const uintmax_t grown = size(game.client(0));
    rootOf(game.client(0)).gameController->bRestartRecording = true;
    game.step(1);
    EXPECT_FALSE(rootOf(game.client(0)).gameController->bRestartRecording);
    EXPECT_LT(size(game.client(0)), grown);
}

// A replay check may record the very client that writes the traffic file:
// what would start the traffic file afresh must leave the recording that
// took its place running to the end, or the replay stops where it was cut.
TEST_F(TrafficFileTest, ARecordingThatTookItsPlaceRunsOnThroughItsRestarts)
{
    const std::string file = testUserFolder() + "replay.traffic";
    for (const bool bWaveStart : {true, false}) {
        HeadlessGame game({.kind = Kind::SOLO});
        ASSERT_TRUE(game.join());
        GameClient& client = game.client(0);
        ASSERT_TRUE(client.isRecordingTraffic());
        game.recordClient(0, file);
        ASSERT_EQ(game.runInAgreement(10), "");
        if (bWaveStart)
            rootOf(client).gameController->bRestartRecording = true;
        else
            client.onAcceptedAfresh(static_cast<Node*>(client.nodes.firstChild));
        ASSERT_EQ(game.runInAgreement(10), "");
        int compared = 0;
        EXPECT_EQ(game.replay(file, compared), "") << bWaveStart;
        EXPECT_GE(compared, 20) << bWaveStart;
    }
}

// A client whose objects no longer match the host's stream stops the
// program as a fatal error does: the traffic file stays for the crash report
// beside the crash log, and ends with the message that stopped it.
class ReplicationFaultTest : public TrafficFileTest {
protected:
    // The command, its class when it spawns, and the object id.
    void expectTheStop(uint8_t command, const RuntimeClass* spawned, int32_t id, const std::string& error)
    {
        const std::filesystem::path crashLog = wideToUtf8(getCrashLogPath());
        RuntimeClassManager::getInstance()->buildClassArray();
        Packet message(Packet::FLAG_NETWORK, 16);
        message.doBits(command, NetRole::COMMAND_BITS);
        if (spawned)
            message.doClassID(spawned);
        message.doUInt(id);
        const std::string bytes(reinterpret_cast<const char*>(message.data()), size_t(message.getLength()));
        EXPECT_EXIT(
            {
                HeadlessGame game({.kind = Kind::SOLO});
                if (!game.join())
                    std::exit(1);
                GameClient& client = game.client(0);
                auto received = std::make_unique<Packet>(Packet::FLAG_NETWORK, int(bytes.size()));
                std::copy(bytes.begin(), bytes.end(), received->data());
                received->setReceived(int(bytes.size()));
                received->sourceNode = client.findNodeByAddress(game.host().connection->address);
                client.inQready.push_back(std::move(received));
                game.step(10);
                std::exit(0);
            },
            ::testing::ExitedWithCode(255), "Error: " + error);
        ASSERT_TRUE(exists());
        const std::string recorded = readFileBytes(path.string());
        ASSERT_GT(recorded.size(), bytes.size());
        EXPECT_EQ(recorded.substr(recorded.size() - bytes.size()), bytes) << "the last record";
        EXPECT_TRUE(std::filesystem::exists(crashLog));
    }
};

TEST_F(ReplicationFaultTest, ASpawnUnderAnIdThatTheClientDidNotDrawStopsIt)
{
    expectTheStop(NetRole::SPAWNOBJ, &OxaBase::classRecord, 0, "Object [^ ]+ ID should be 0, but is [0-9]+\\.");
}

TEST_F(ReplicationFaultTest, ACopyOfAnUnknownObjectStopsIt)
{
    expectTheStop(NetRole::COPYOBJ, nullptr, 999999, "Could not find object ID 999999\n");
}

// A client that no longer reads the stream as the host wrote it stops the
// same way.
TEST_F(ReplicationFaultTest, AnUnknownCommandStopsIt)
{
    expectTheStop(7, nullptr, 0, "Unknown packet command: 7\n");
}

TEST_F(ReplicationFaultTest, ACopyCutShortStopsIt)
{
    expectTheStop(NetRole::COPYOBJ, nullptr, 1,
                  "The host's stream is cut short or malformed in the copy of object ID 1\\.");
}

// A client asks the host only for what concerns its own player.
TEST(GameServerTest, AClientsCallOnAnotherPlayerIsDropped)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2});
    ASSERT_TRUE(game.join());
    NetRole& hostile = game.client(1);
    const auto pressEscapeOn = [&](uint32_t owner) {
        RoleScope current(hostile);
        rootOf(hostile).findPlayerInfo(owner)->rpc_server_setInput(0.0f, 0.0f, Unsent(0), 0.0f, 0.0f, Unsent(0), false,
                                                                false, false, MyRootObject::KEY_ESCAPE, 0);
    };
    for (int round = 0; round < 10; ++round) {
        pressEscapeOn(uint32_t(game.client(0).hostUID));
        ASSERT_EQ(game.runInAgreement(1), "");
    }
    game.step(6);
    EXPECT_EQ(rootOf(game.host()).contextOverlay, nullptr);

    pressEscapeOn(uint32_t(hostile.hostUID));
    ASSERT_EQ(game.runInAgreement(3), "");
    EXPECT_NE(rootOf(game.host()).contextOverlay, nullptr);
}

// The matchmaking screen as the roles see it.
class FakeNetManager : public NetManagerLink {
public:
    NetAddress getMasterServerAddress() const override { return master.address; }
    void onInGameMasterServerPacket(Packet&) override { ++masterPackets; }
    void scheduleHeartbeat(double delay) override { heartbeats.push_back(delay); }
    void addMessage(const std::u16string& text) override { messages.push_back(text); }

    NetConnection master{NetAddress(LOCALHOST_IP, 0)};
    int masterPackets = 0;
    std::vector<double> heartbeats;
    std::vector<std::u16string> messages;
};

// The screen's connection lives in the game's engine: it comes after the
// game and goes before it.
TEST(MatchmakingTest, TheMasterServersDatagramsGoToTheScreenAndNoOthers)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 1});
    FakeNetManager link;
    game.host().netManager = &link;
    game.client(0).netManager = &link;
    ASSERT_TRUE(game.join());
    NetConnection stranger(NetAddress(LOCALHOST_IP, 0));
    for (NetConnection* from : {&link.master, &stranger}) {
        for (NetRole* to : game.peers()) {
            Packet datagram(Packet::FLAG_NETWORK, 16);
            int32_t type = 3;
            datagram.doInt(type);
            from->sendRaw(datagram, to->connection->address);
        }
    }
    game.step(6);
    EXPECT_EQ(link.masterPackets, 2);
    EXPECT_EQ(game.runInAgreement(3), "");
}

TEST(MatchmakingTest, JoinsAndLeavesMoveTheHeartbeatAndInternetPlayersHearOfInvitations)
{
    for (const bool bInternet : {false, true}) {
        HeadlessGame game({.kind = Kind::NETWORK, .players = 2, .bInternet = bInternet});
        FakeNetManager link;
        game.host().netManager = &link;
        ASSERT_TRUE(game.join());
        EXPECT_EQ(link.heartbeats, std::vector<double>(2, 1.0));
        game.endClient(1);
        game.step(12);
        EXPECT_EQ(link.heartbeats.size(), bInternet ? 3u : 2u);
        EXPECT_EQ(newestMessage(game.client(0)),
                  bInternet ? u"Inviting more players..." : u"Player 'Pilot 2' has left the game.");
    }
}

TEST(MatchmakingTest, AClientShowsWhoJoinedAndReportsARefusalToTheScreen)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 5});
    FakeNetManager link;
    for (int i = 0; i < game.clientCount(); ++i)
        game.client(i).netManager = &link;
    EXPECT_FALSE(game.join(1.0)) << "the host takes four";
    // The four joined in one frame: each hears of all four, which scroll its
    // own connection line away.
    const GameClient& last = game.client(3);
    EXPECT_EQ(last.messageViewer->lines.back(), u"Player 'Pilot 4' joined.");
    EXPECT_FALSE(last.messageViewer->bHidden);
    EXPECT_EQ(newestMessage(game.client(4)), u"Server is full.");
    ASSERT_FALSE(link.messages.empty());
    EXPECT_EQ(link.messages.front(), u"CLIENT failure: Server is full.");
}

TEST(GameClientTest, PlayersOnOneComputerSeeNoConnectionMessages)
{
    HeadlessGame game({.kind = Kind::TWO_ON_ONE_COMPUTER});
    ASSERT_TRUE(game.join());
    EXPECT_TRUE(game.client(0).messageViewer->bHidden);
    EXPECT_TRUE(game.client(1).messageViewer->bHidden);
}

}  // namespace
