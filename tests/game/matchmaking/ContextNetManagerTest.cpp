/*
 * Runs the network set-up screen frame by frame and checks its state, message lines, buttons and
 * datagrams. The NetManagerTest cases cover games on this computer (types 0 and 1) and playback
 * (type 4). The InternetSetupTest cases open type 3 and play the master server themselves: the
 * screen's heartbeats arrive at a FakeMasterServer, and the sender of the newest datagram is where
 * replies go. A frame must therefore run after a screen is opened and before the first reply.
 */
#include "NetManagerFixture.h"

#include "engine/base/GameServices.h"
#include "engine/base/StringUtil.h"
#include "engine/net/NetHost.h"
#include "engine/net/NetPlayback.h"
#include "engine/net/NetRecorder.h"
#include "game/records/Global.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/frontend/ContextHighScores.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuWidgets.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <functional>
#include <limits>
#include <utility>

namespace {

namespace Datagrams = MasterServerDatagrams;
using State = ContextNetManager::State;

class InternetSetupTest : public NetManagerTest {
protected:
    void SetUp() override
    {
        NetManagerTest::SetUp();
        // Each test's fake server has an address of its own, so the setting is made here, before
        // the test body opens a screen.
        GLOBAL->configuration.masterServer = master.address();
    }

    // The address from which the screen talks to the master server.
    NetAddress screenAddress()
    {
        // Needs a datagram in received for back() to read, so run a frame first in which the
        // screen sends its heartbeat.
        EXPECT_FALSE(master.collect().empty());
        return master.received.back().from;
    }

    // The address is looked up again at each call, so a reply follows whoever sent to the master
    // last.
    void reply(const std::function<void(Packet&)>& write) { master.send(write, screenAddress()); }

    FakeMasterServer master;
};

TEST_F(NetManagerTest, GamesOnThisComputerWaitForTheirClientsThenPlay)
{
    for (const int gameType : {0, 1}) {
        SCOPED_TRACE(gameType);
        // The handle is released at the end of each pass, so one game type's screen is let go
        // before the next is opened.
        auto screen = open(gameType);
        EXPECT_TRUE(runUntil({screen.get()}, [&] { return screen->state == State::STATE_PLAY; }, 0.5));
        EXPECT_EQ(lines(*screen),
                  (std::vector<std::u16string>{u"Waiting for our local client to connect...", u"Play!"}));
        // Each client takes its place once the host hears it on its node.
        EXPECT_TRUE(runUntil({screen.get()}, [&] { return screen->server->getNodeCount() == gameType + 1; }, 0.5));
        // The node count above is one per client: 1 for type 0 and 2 for type 1, the only one of
        // the two types with a second client.
        EXPECT_EQ(screen->secondClient != nullptr, gameType == 1);
        if (screen->secondClient) {
            EXPECT_TRUE(screen->secondClient->bHeadless);
            EXPECT_GT(screen->secondClient->getNodeCount(), 0);
        }
        EXPECT_FALSE(screen->bEscapeCloses) << "Escape belongs to the game while it runs";
    }
}

// Names travel in the connect request; every screen shows them with their
// markup but without what no font draws, and the second player's stays
// apart from the first's.
TEST_F(NetManagerTest, PlayersNamesArriveWithTheirMarkup)
{
    GLOBAL->profileManager.getCurrentProfile().name.assign(u"\u001E{FF0000}A|c\u001Be");
    auto screen = open(1);
    ASSERT_TRUE(runUntil({screen.get()}, [&] { return screen->state == State::STATE_PLAY; }, 0.5));
    // PLAY can be reached before both clients have joined, so a little more time is given for the
    // players and their names to reach the client's copy of the game.
    runFor({screen.get()}, 0.2);
    // Both players take the current profile's name; the -1 at the end tells the second from the
    // first. The order counts too, as whole lists are compared.
    const std::vector<std::u16string> expected = {u"\u001E{FF0000}A|ce", u"\u001E{FF0000}A|ce-1"};
    for (const NetRole* role : std::initializer_list<const NetRole*>{screen->server, screen->client}) {
        std::vector<std::u16string> names;
        for (const PlayerInfo* player : static_cast<MyRootObject*>(role->root)->listPlayers())
            names.push_back(player->playerName);
        EXPECT_EQ(names, expected) << (role == screen->server ? "host" : "client");
    }
}

// The last game's traffic file, left behind as a crash leaves it, plays
// back on the screen until it runs out; the screen then stays to be closed.
TEST_F(NetManagerTest, APlaybackShowsTheLastGameUntilItRunsOut)
{
    const std::filesystem::path traffic = wideToUtf8(getCrashTrafficPath());
    const std::filesystem::path kept = traffic.string() + ".kept";
    {
        // The block bounds the solo game's life: the traffic file is copied while the game still
        // runs, as a crash would leave it.
        auto solo = open(0);
        ASSERT_TRUE(runUntil({solo.get()}, [&] { return solo->state == State::STATE_PLAY; }, 0.5));
        runFor({solo.get()}, 1);
        // The flush puts the recorder's buffered bytes into the file before copy_file reads it.
        solo->client->netRecorder->file->flush();
        std::filesystem::copy_file(traffic, kept, std::filesystem::copy_options::overwrite_existing);
    }
    // Done only once the solo screen is gone, so that nothing it does to the traffic file while
    // closing can touch the copy.
    std::filesystem::rename(kept, traffic);

    auto screen = open(4);
    EXPECT_EQ(screen->state, State::STATE_PLAY);
    // Playback needs no host: there is only a client, which is fed from the recording through
    // netPlayback.
    EXPECT_EQ(screen->server, nullptr);
    ASSERT_NE(screen->client, nullptr);
    EXPECT_NE(screen->client->netPlayback, nullptr);
    EXPECT_TRUE(runUntil({screen.get()}, [&] { return screen->client->root != nullptr; }, 0.5))
        << "the recorded game is shown";
    // About one second was recorded after the start of play, so five seconds leave room for all of
    // it to play back.
    ASSERT_TRUE(runUntil({screen.get()}, [&] { return screen->state == State::STATE_STOPPED; }, 5));
    EXPECT_EQ(lines(*screen), (std::vector<std::u16string>{u"Play!", u"Playback finished.", u"Stop."}));
    EXPECT_FALSE(screen->bFinished);
    EXPECT_FALSE(screen->tryAgainButton->bHidden);
    // Takes the recording away again, so that no later test finds a crashed game's traffic.
    std::filesystem::remove(traffic);
}

// Only a solo game that ran to its end brings up the high-score table.
TEST_F(NetManagerTest, TheGamesEndStopsTheSetupAndClosesAGameOnThisComputer)
{
    const struct {
        int gameType;
        int32_t quitReason;
        bool bTable;
    } cases[] = {
        {0, NetRole::QUIT_GAME_OVER, true},
        {0, NetRole::QUIT_USER, false},
        {1, NetRole::QUIT_GAME_OVER, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameType);
        SCOPED_TRACE(c.quitReason);
        // Kept so that the end of the pass can tell a context that the game's end brought up from
        // one that was there before.
        Context* const topBefore = screens().getTop();
        auto screen = open(c.gameType);
        ASSERT_TRUE(runUntil({screen.get()}, [&] { return screen->state == State::STATE_PLAY; }, 0.5));
        // Setting the reason by hand stands in for the end of a real game; the screen notices it
        // in the next frame.
        screen->client->quitReason = c.quitReason;
        frame({screen.get()});
        EXPECT_EQ(screen->state, State::STATE_STOPPED);
        EXPECT_TRUE(screen->bFinished);
        EXPECT_EQ(screen->server, nullptr);
        EXPECT_EQ(screen->client, nullptr);
        const std::vector<std::u16string> shown = lines(*screen);
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown.back(), u"Stop.");
        Context* const top = screens().getTop();
        // The cast gives null for any other kind of context, so this holds both ways: the table is
        // on top when bTable is set and is not when it is clear.
        EXPECT_EQ(dynamic_cast<ContextHighScores*>(top) != nullptr, c.bTable);
        // Closes whatever came up, so that the next case starts from the same top; the step after
        // it gives the stack a frame to act on bFinished.
        if (top != topBefore)
            top->bFinished = true;
        step();
    }
}

// Three heartbeats, 3 s apart, then the screen gives up and says goodbye.
TEST_F(InternetSetupTest, WithoutAnswerItTriesThreeTimesThenStops)
{
    auto screen = open(3);
    const std::vector<std::pair<double, std::u16string>> expected = {
        {0, u"Registering..."},
        {3, u"Attempt 1: No response."},
        {6, u"Attempt 2: No response."},
        {9, u"Attempt 3: No response."},
        {9, u"Try running the network wizard again."},
        {9, u"Stop."}};
    // The first line is there before any frame runs, so it is entered by hand at time 0; the loop
    // records only lines that a frame adds.
    std::vector<std::pair<double, std::u16string>> seen = {{0, newest(*screen)}};
    double elapsed = 0;
    // Runs a second past the expected stop at 9 s, so that a fourth attempt or a stray line in
    // that time would upset the count below.
    while (elapsed < 10) {
        // The count before the frame separates old lines from new ones and dates the new ones by
        // that frame. This works as long as lines are only appended.
        const size_t before = screen->messageViewer->lines.size();
        frame({screen.get()});
        elapsed += script.frameSeconds;
        for (size_t i = before; i < screen->messageViewer->lines.size(); ++i)
            seen.emplace_back(elapsed, screen->messageViewer->lines[i]);
    }
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].second, expected[i].second);
        // A timeout can show only when a frame runs, so the times are compared with two and a half
        // frames of slack.
        EXPECT_NEAR(seen[i].first, expected[i].first, 2.5 * script.frameSeconds) << i;
    }
    EXPECT_EQ(screen->state, State::STATE_STOPPED);
    EXPECT_FALSE(screen->tryAgainButton->bHidden);

    const std::vector<Datagrams::Heartbeat> heartbeats = master.heartbeats();
    ASSERT_EQ(heartbeats.size(), 3u);
    for (const Datagrams::Heartbeat& heartbeat : heartbeats) {
        EXPECT_TRUE(heartbeat.bReplyRequested);
        EXPECT_FALSE(heartbeat.bInGame);
        EXPECT_EQ(heartbeat.productId, u"Kestrov");
        EXPECT_FLOAT_EQ(heartbeat.version, 4.22f);
        // The retries keep the first attempt's ID, so they belong to one registration.
        EXPECT_EQ(heartbeat.registrationID, heartbeats[0].registrationID);
    }
    // A registration heartbeat of a plain Internet game: only the reply bit.
    EXPECT_EQ(master.received[0].bytes.at(9), 0x02);
    // Three heartbeats and the leave make four datagrams, with the leave last.
    ASSERT_EQ(master.received.size(), 4u);
    EXPECT_EQ(master.received.back().bytes, (std::vector<uint8_t>{0xFB, 0xFC, 0xFD, 0xFE, 4}))
        << "the stop sends the leave";

    // Starting again on the stopped screen draws a new ID and clears the old messages. The
    // heartbeat with the new ID goes out in the frame that follows.
    const int32_t oldID = screen->registrationID;
    screen->startSetup();
    EXPECT_NE(screen->registrationID, oldID);
    EXPECT_EQ(lines(*screen), std::vector<std::u16string>{u"Registering..."});
    frame({screen.get()});
    EXPECT_EQ(master.heartbeats().back().registrationID, screen->registrationID);
}

using Write = std::function<void(Packet&)>;

// An error whose text claims the packet layer's whole limit.
void writeOverlongError(Packet& p)
{
    int32_t type = Datagrams::TYPE_ERROR;
    p.doInt(type);
    // No text follows the length, so a reader that took it at its word would look for characters
    // the packet does not hold.
    int32_t length = Packet::BUFFERSIZE;
    p.doUInt(length);
}

// Only the configured master server is heard, and only what reads well:
// none of these moves the set-up on, and the well-formed reply after them
// is taken.
TEST_F(InternetSetupTest, RepliesFromElsewhereOrMalformedAreDropped)
{
    const NetAddress peer(LOCALHOST_IP, 4321);
    // NaN compares false with every bound, so a check that only rejects values below or above a
    // limit would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        bool bFromStranger;
        Write write;
    } registering[] = {
        {"registered, from elsewhere", true, [](Packet& p) { Datagrams::writeRegistered(p, 5); }},
        {"error, from elsewhere", true, [](Packet& p) { Datagrams::writeError(p, u"Go away"); }},
        {"empty", false, [](Packet&) {}},
        {"registered without interval", false,
         [](Packet& p) {
             // The packet ends after the type, so there is no interval to read.
             int32_t type = Datagrams::TYPE_REGISTERED;
             p.doInt(type);
         }},
        {"negative interval", false, [](Packet& p) { Datagrams::writeRegistered(p, -1); }},
        {"interval not a number", false, [&](Packet& p) { Datagrams::writeRegistered(p, nan); }},
        {"error text at the limit", false, writeOverlongError},
    };
    // These are all matches, so they are sent only once the screen waits for one. A place on the
    // globe has length 1, as {0, 0, 1} does; {0, 2, 0} has length 2 and lies off it.
    const struct {
        const char* name;
        bool bFromStranger;
        Write write;
    } waiting[] = {
        {"match, from elsewhere", true, [&](Packet& p) { Datagrams::writeMatch(p, {true, peer, {0, 0, 1}}); }},
        {"match cut short", false,
         [](Packet& p) {
             // Ends after the type and a single bit, before any address could be read.
             int32_t type = Datagrams::TYPE_MATCH;
             p.doInt(type);
             uint8_t bit = 1;
             p.doBit(bit, 0);
         }},
        {"match without address", false, [](Packet& p) { Datagrams::writeMatch(p, {true, NetAddress(), {0, 0, 1}}); }},
        {"match without port", false,
         [](Packet& p) { Datagrams::writeMatch(p, {true, NetAddress(LOCALHOST_IP, 0), {0, 0, 1}}); }},
        {"match off the globe", false, [&](Packet& p) { Datagrams::writeMatch(p, {true, peer, {0, 2, 0}}); }},
    };
    auto screen = open(3);
    frame({screen.get()});
    // Both servers send to this one address, so for the well-formed cases from the stranger the
    // sender is all that differs.
    const NetAddress game = screenAddress();
    FakeMasterServer stranger;
    for (const auto& c : registering)
        (c.bFromStranger ? stranger : master).send(c.write, game);
    // Time enough to read every datagram, yet far short of the 3 s after which an attempt fails
    // and adds a line of its own.
    runFor({screen.get()}, 0.2);
    EXPECT_EQ(screen->state, State::STATE_REGISTERING);
    EXPECT_EQ(lines(*screen), std::vector<std::u16string>{u"Registering..."});
    // The default still stands, so neither -1 nor NaN was stored on the way to being dropped.
    EXPECT_EQ(screen->heartbeatInterval, ContextNetManager::DEFAULT_HEARTBEAT_INTERVAL);

    reply([](Packet& p) { Datagrams::writeRegistered(p, 120); });
    ASSERT_TRUE(runUntil({screen.get()}, [&] { return screen->state == State::STATE_WAITING_FOR_MATCH; }, 0.5));
    EXPECT_EQ(screen->heartbeatInterval, 120.0);
    // The next heartbeat is counted from the moment the reply is taken: at time t it falls due at
    // about t + 120.
    EXPECT_NEAR(screen->nextHeartbeatTime, engine->getTime() + 120, 0.1);
    EXPECT_EQ(newest(*screen), u"Waiting for match...");

    for (const auto& c : waiting)
        (c.bFromStranger ? stranger : master).send(c.write, game);
    runFor({screen.get()}, 0.2);
    EXPECT_EQ(screen->state, State::STATE_WAITING_FOR_MATCH);
    EXPECT_EQ(screen->server, nullptr);
    EXPECT_EQ(newest(*screen), u"Waiting for match...");
    // The very match that the stranger sent is taken when it comes from the master. Its leading
    // true makes this screen wait for the remote player; the next test sends false and ends in
    // STATE_PEER_HOSTS.
    reply([&](Packet& p) { Datagrams::writeMatch(p, {true, peer, {0, 0, 1}}); });
    ASSERT_TRUE(runUntil({screen.get()}, [&] { return screen->state == State::STATE_WAITING_FOR_REMOTE; }, 0.5));
    EXPECT_EQ(screen->peerAddress, peer);
}

TEST_F(InternetSetupTest, NoMatchOffersStartAnywayAndALaterMatchIsStillTaken)
{
    auto screen = open(3);
    frame({screen.get()});
    reply([](Packet& p) { Datagrams::writeRegistered(p, 60); });
    ASSERT_TRUE(runUntil({screen.get()}, [&] { return screen->state == State::STATE_WAITING_FOR_MATCH; }, 0.5));
    EXPECT_TRUE(screen->startAnywayButton->bHidden);
    // Just over ten seconds, by which time the offer must be up. The interval of 60 s keeps the
    // next heartbeat out of this wait.
    runFor({screen.get()}, 10.1);
    EXPECT_FALSE(screen->startAnywayButton->bHidden);
    const std::vector<std::u16string> shown = lines(*screen);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.back(), u"or start playing anyway and be joined later.");

    const NetAddress peer(0x7F000001, 4321);
    reply([&](Packet& p) { Datagrams::writeMatch(p, {false, peer, {0, 0, 1}}); });
    ASSERT_TRUE(runUntil({screen.get()}, [&] { return screen->state == State::STATE_PEER_HOSTS; }, 0.5));
    EXPECT_EQ(lines(*screen).end()[-2], u"Matched with: 127.0.0.1:4321");
    EXPECT_EQ(newest(*screen), u"Game is hosted remotely.");
    EXPECT_NE(screen->pushpin, nullptr);
    EXPECT_EQ(screen->peerAddress, peer);
}

TEST_F(InternetSetupTest, AMasterServerErrorIsShownWithItsMarkupAndStops)
{
    auto screen = open(3);
    frame({screen.get()});
    reply([](Packet& p) { Datagrams::writeError(p, u"Bad\u001B \u001E{FF0000}wrong"); });
    ASSERT_TRUE(runUntil({screen.get()}, [&] { return screen->state == State::STATE_STOPPED; }, 0.5));
    EXPECT_EQ(lines(*screen).end()[-3], u"Received error: Bad ");
    EXPECT_EQ(lines(*screen).end()[-2], u"wrong") << "the coloured run is an entry of its own";
}

// A friends game that hosts at once tells the master server it is in game.
TEST_F(InternetSetupTest, AHostedFriendsGameSendsInGameHeartbeats)
{
    auto screen = open(3, true, true);
    frame({screen.get()});
    reply([](Packet& p) { Datagrams::writeRegistered(p, 30); });
    // No match is sent: once registered, this game goes on to PLAY by itself.
    ASSERT_TRUE(runUntil({screen.get()}, [&] { return screen->state == State::STATE_PLAY; }, 2));
    EXPECT_TRUE(screen->bWeHost);
    // Emptied so that received[0] below is an in-game heartbeat and not the registration.
    master.received.clear();
    // Long enough for the heartbeat due a second after the join, and too short for another at the
    // 30 s interval.
    runFor({screen.get()}, 1.5);
    const std::vector<Datagrams::Heartbeat> heartbeats = master.heartbeats();
    ASSERT_EQ(heartbeats.size(), 1u) << "the join moved the heartbeat to a second later";
    EXPECT_EQ(heartbeats[0].players, 1);
    // 0x0D is 8 + 4 + 1, so the reply bit 0x02 that a registration carries is not set here.
    EXPECT_EQ(master.received[0].bytes.at(9), 0x0D);

    // A newcomer matched with the running game is probed; a match from
    // elsewhere or one that does not read well probes nobody.
    const NetAddress game = master.received[0].from;
    FakeMasterServer newcomer;
    FakeMasterServer stranger;
    const Datagrams::Match match{true, newcomer.address(), {0, 0, 1}};
    stranger.send([&](Packet& p) { Datagrams::writeMatch(p, match); }, game);
    // The right sender but a bad place: {0, -2, 0} has length 2. The newcomer's address is valid,
    // so a probe would reach it if this match were taken.
    master.send([&](Packet& p) { Datagrams::writeMatch(p, {true, match.peer, {0, -2, 0}}); }, game);
    runFor({screen.get()}, 0.2);
    EXPECT_TRUE(newcomer.collect().empty());
    master.send([&](Packet& p) { Datagrams::writeMatch(p, match); }, game);
    runFor({screen.get()}, 0.2);
    ASSERT_EQ(newcomer.collect().size(), 1u);
    // The probe is the four header bytes alone; the leave in the test above has a 4 after them.
    EXPECT_EQ(newcomer.received[0].bytes, (std::vector<uint8_t>{0xFB, 0xFC, 0xFD, 0xFE}));
    // The match sets the next heartbeat to 5 s after it was taken. Up to 0.2 s have passed since,
    // which the slack of 0.3 covers.
    EXPECT_NEAR(screen->nextHeartbeatTime, engine->getTime() + 5, 0.3);
}

// A master server that asks for heartbeats every frame, or never again, is
// held to the bounds: the screen neither floods it nor falls silent.
TEST_F(InternetSetupTest, TheHeartbeatIntervalAskedForIsKeptWithinBounds)
{
    // Too short an interval is raised to the minimum, while one too long falls back to the default
    // and not to some maximum; 120 lies between and is kept as it is.
    const struct {
        float asked;
        double kept;
    } cases[] = {
        {1e-30f, ContextNetManager::MIN_HEARTBEAT_INTERVAL},
        {3e38f, ContextNetManager::DEFAULT_HEARTBEAT_INTERVAL},
        {120, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        auto screen = open(3);
        frame({screen.get()});
        reply([&](Packet& p) { Datagrams::writeRegistered(p, c.asked); });
        ASSERT_TRUE(runUntil({screen.get()}, [&] { return screen->state == State::STATE_WAITING_FOR_MATCH; }, 0.5));
        EXPECT_EQ(screen->heartbeatInterval, c.kept);
        EXPECT_NEAR(screen->nextHeartbeatTime, engine->getTime() + c.kept, 0.1);
        // Drops the registration heartbeat, so that the check below sees only what is sent in the
        // following second. Even the shortest interval allowed must outlast it.
        master.received.clear();
        runFor({screen.get()}, 1);
        EXPECT_TRUE(master.heartbeats().empty());
        // The screen goes first, so that anything it sends while closing is cleared as well. A
        // datagram left over could make the next pass reply to the old screen's address.
        screen.reset();
        master.collect().clear();
    }
}

// Strangers who keep the screen's socket busy do not hide the master
// server's reply: the first attempt registers. The burst stays within
// what the system queues, so that the reply itself is not lost; the log
// does not grow by a line per stranger's datagram.
TEST_F(InternetSetupTest, AFloodOfStrangersDatagramsDoesNotHideTheRegistration)
{
    constexpr int BURST = 200;
    constexpr int PER_FRAME = 2;
    auto screen = open(3);
    frame({screen.get()});
    const NetAddress game = screenAddress();
    FakeMasterServer stranger;
    // Word for word the reply that the master sends below, so only the sender's address tells them
    // apart.
    const Write junk = [](Packet& p) { Datagrams::writeRegistered(p, 60); };
    for (int i = 0; i < BURST; ++i)
        stranger.send(junk, game);
    // Sent after the whole burst, so it queues behind 200 datagrams that the screen has to get
    // through first.
    reply([](Packet& p) { Datagrams::writeRegistered(p, 60); });
    double waited = 0;
    // Gives up at 2.5 s, before the first attempt would time out at 3 s; success must come from
    // the first heartbeat. Two more strangers' datagrams arrive ahead of each frame.
    while (screen->state == State::STATE_REGISTERING && waited < 2.5) {
        for (int i = 0; i < PER_FRAME; ++i)
            stranger.send(junk, game);
        frame({screen.get()});
        waited += script.frameSeconds;
    }
    EXPECT_EQ(screen->state, State::STATE_WAITING_FOR_MATCH);
    EXPECT_EQ(master.heartbeats().size(), 1u) << "no attempt timed out";
    const std::string log = readFileBytes(testUserFolder() + "Kestrov.log");
    size_t dropLines = 0;
    // Counts every place where the word occurs; going on from at + 1 keeps the search from finding
    // the same one again.
    for (size_t at = log.find("Dropped"); at != std::string::npos; at = log.find("Dropped", at + 1))
        ++dropLines;
    EXPECT_GT(dropLines, 0u);
    // 200 / 10 is 20, so at most 19 mentions are allowed for more than 200 dropped datagrams, and
    // the check above wants at least one.
    EXPECT_LT(dropLines, size_t(BURST / 10));
}

}  // namespace
