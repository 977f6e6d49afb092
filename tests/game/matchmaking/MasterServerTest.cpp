/*
 * Exercises the master server in two ways: inside the test process, where its poll is called by
 * hand, and as a spawned program watched through its output and exit code. Both talk to it over
 * real UDP sockets on the loopback. Inside the process the order matters: a player sends, the
 * fixture's serve lets the server read and answer, and then the player looks for replies, which it
 * does without waiting. The server's clock is a number the tests advance themselves, so rates and
 * expiry run without real delays. Results are read from replies, from the server's counters and
 * from the log lines it hands over.
 */
#include "MasterServer.h"

#include "engine/object/Packet.h"
#include "game/matchmaking/MasterServerDatagrams.h"
#include "platform/UdpSocket.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace Datagrams = MasterServerDatagrams;

constexpr uint32_t LOOPBACK = 0x7F000001;

// A game as the master server sees it: a socket on the loopback, at its
// first address unless the test stands for another computer.
class Player {
public:
    explicit Player(uint32_t ip = LOOPBACK)
    {
        // Port 0 asks the system for a free port. The socket writes the one it got back into the
        // variable, so the address can be made only after the opening.
        uint16_t port = 0;
        EXPECT_TRUE(socket.open(ip, port, 1 << 16).ok);
        address = NetAddress(ip, port);
    }

    // The destination is the loopback's first address even for a player bound to another one, so
    // the server tells computers apart by the sender's address alone.
    void sendBytes(const std::vector<uint8_t>& bytes, uint16_t to)
    {
        socket.sendTo(bytes.data(), int(bytes.size()), LOOPBACK, to);
    }

    void sendHeartbeat(const Datagrams::Heartbeat& heartbeat, uint16_t to)
    {
        Packet datagram(Packet::FLAG_NETWORK, Packet::BUFFERSIZE);
        Datagrams::writeHeartbeat(datagram, heartbeat);
        socket.sendTo(datagram.data(), datagram.getLength(), LOOPBACK, to);
    }

    // The next reply's type, with the match it carries.
    std::optional<int32_t> receive(Datagrams::Match* match = nullptr)
    {
        Packet datagram(Packet::FLAG_NETWORK, Packet::BUFFERSIZE);
        uint32_t ip = 0;
        uint16_t port = 0;
        int error = 0;
        const int length = socket.receiveFrom(datagram.data(), Packet::BUFFERSIZE, ip, port, error);
        // Nothing waits here: a reply that has not arrived yet counts as none, which is why serve
        // sleeps after it polls. A datagram of length zero reads as none too.
        if (length <= 0)
            return std::nullopt;
        // The socket wrote straight into the packet's buffer, so the packet has to be told how
        // many bytes are there before anything is read from it.
        datagram.setReceived(length);
        int32_t type = -1;
        EXPECT_TRUE(Datagrams::readType(datagram, type));
        // Without a match reply the caller's object stays as it was, so its fields mean something
        // only after the returned type has been checked.
        if (type == Datagrams::TYPE_MATCH && match) {
            EXPECT_TRUE(Datagrams::readMatchBody(datagram, *match));
        }
        return type;
    }

    // The types of every reply that waits.
    std::vector<int32_t> receiveAll()
    {
        std::vector<int32_t> types;
        while (const std::optional<int32_t> type = receive())
            types.push_back(*type);
        return types;
    }

    platform::UdpSocket socket;
    // Where the socket is bound, and so what the server should give to the other player as the
    // peer.
    NetAddress address;
};

// A loopback address that stands for the n-th computer other than the
// test's own.
uint32_t otherComputer(int n)
{
    return LOOPBACK + 0x100 + uint32_t(n);
}

// The common starting point: tests change single fields of it, and what is not set here keeps the
// default of the heartbeat. It asks for a reply, so a player that is heard gets a registered or
// error datagram before any match.
Datagrams::Heartbeat registration()
{
    Datagrams::Heartbeat heartbeat;
    heartbeat.bReplyRequested = true;
    heartbeat.productId = u"Kestrov";
    heartbeat.version = 4.22f;
    heartbeat.maxPlayers = 4;
    return heartbeat;
}

// A heartbeat whose product name is longer than its limit.
std::vector<uint8_t> overlongProduct()
{
    // Written field by field, in the order a heartbeat has on the wire. If that layout changes,
    // this has to follow, or the datagram may be refused for another reason than its long name.
    Packet datagram(Packet::FLAG_NETWORK, Packet::BUFFERSIZE);
    uint32_t marker = Datagrams::MARKER;
    datagram.doDWORD(marker);
    int32_t type = Datagrams::TYPE_HEARTBEAT;
    datagram.doInt(type);
    datagram.doDWORD(marker);
    uint8_t flags = 0;
    datagram.doBits(flags, 3);
    datagram.doBytes(&flags, 1);
    std::u16string product(Datagrams::PRODUCT_LENGTH + 8, u'K');
    datagram.doUString(product, -1);
    return {datagram.data(), datagram.data() + datagram.getLength()};
}

class MasterServerTest : public ::testing::Test {
protected:
    // Options have to be set before this call. Calling it again replaces the server with one whose
    // table and counters are empty and whose port may differ, while the log and the clock carry
    // on. A failed assertion here leaves only this function, not the test that called it.
    void start()
    {
        options.port = 0;
        server = std::make_unique<MasterServer>(options, [this](const std::string& line) { log.push_back(line); });
        ASSERT_TRUE(server->open());
    }

    // Lets the loopback deliver, then serves.
    void serve()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The server is given the test's clock, so the real sleeps around this call do not count
        // towards its rates or its expiry.
        server->poll(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    int countLog(const std::string& start) const
    {
        int count = 0;
        for (const std::string& line : log)
            count += line.starts_with(start) ? 1 : 0;
        return count;
    }

    MasterServer::Options options;
    std::unique_ptr<MasterServer> server;
    std::vector<std::string> log;
    // In seconds, since expirySeconds is added to it. Datagrams served without a change to it in
    // between fall at the same moment for the server.
    double now = 100;
};

TEST_F(MasterServerTest, PairsOnlyPlayersOfTheSameKindOfGame)
{
    using Change = void (*)(Datagrams::Heartbeat&);
    // The waiting player always sends the plain registration and the change goes to the newcomer
    // alone, so each refusal has a single cause. The first case changes nothing and shows that the
    // rest would have matched.
    const struct {
        const char* name;
        Change change;
        bool bMatched;
    } cases[] = {
        {"same", [](Datagrams::Heartbeat&) {}, true},
        {"other product", [](Datagrams::Heartbeat& h) { h.productId = u"Other"; }, false},
        {"other version", [](Datagrams::Heartbeat& h) { h.version = 4.3f; }, false},
        {"other language", [](Datagrams::Heartbeat& h) { h.language = 2; }, false},
        {"friends with strangers", [](Datagrams::Heartbeat& h) { h.bFriendsGame = true; }, false},
        {"hosting at once", [](Datagrams::Heartbeat& h) { h.bDoNotMatch = true; }, false},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player waiting;
        Player newcomer;
        waiting.sendHeartbeat(registration(), server->getPort());
        serve();
        Datagrams::Heartbeat heartbeat = registration();
        c.change(heartbeat);
        newcomer.sendHeartbeat(heartbeat, server->getPort());
        serve();
        Datagrams::Match toWaiting;
        Datagrams::Match toNewcomer;
        EXPECT_EQ(waiting.receive(), Datagrams::TYPE_REGISTERED);
        EXPECT_EQ(newcomer.receive(), Datagrams::TYPE_REGISTERED);
        // The registered reply was taken off the socket above, so whatever comes next can only be
        // there because of a match.
        EXPECT_EQ(waiting.receive(&toWaiting).has_value(), c.bMatched);
        EXPECT_EQ(newcomer.receive(&toNewcomer).has_value(), c.bMatched);
        if (c.bMatched) {
            EXPECT_TRUE(toWaiting.bYouHost) << "the older registration hosts";
            EXPECT_EQ(toWaiting.peer, newcomer.address);
            EXPECT_FALSE(toNewcomer.bYouHost);
            EXPECT_EQ(toNewcomer.peer, waiting.address);
        }
        // All cases share one server. Unless both players leave, one that stayed unmatched could
        // be paired with a player of the next case.
        for (Player* player : {&waiting, &newcomer}) {
            Packet leave(Packet::FLAG_NETWORK, 16);
            Datagrams::writeLeave(leave);
            player->sendBytes({leave.data(), leave.data() + leave.getLength()}, server->getPort());
        }
        serve();
        EXPECT_EQ(server->countRegistrations(), 0);
        // Every player here has the same address and so shares one rate. A new second keeps the
        // four datagrams of one case from adding up with those of the next.
        now += 1;
    }
}

TEST_F(MasterServerTest, FriendsMeetByKeywordAndARunningGameWithRoomTakesNewcomers)
{
    start();
    Player host;
    Datagrams::Heartbeat running = registration();
    // With no reply asked for, the first datagram the host can receive is the match.
    running.bReplyRequested = false;
    running.bInGame = true;
    running.bFriendsGame = true;
    running.keyword = u"falcons";
    running.players = 4;
    host.sendHeartbeat(running, server->getPort());
    serve();
    Player friendly;
    Datagrams::Heartbeat joining = registration();
    joining.bFriendsGame = true;
    joining.keyword = u"falcons";
    friendly.sendHeartbeat(joining, server->getPort());
    serve();
    EXPECT_EQ(friendly.receiveAll(), std::vector<int32_t>{Datagrams::TYPE_REGISTERED}) << "the game is full";

    // The friend sends nothing more: the host's fresh heartbeat, now with 2 of 4 places taken, is
    // enough for the server to pair it with the player already waiting.
    running.players = 2;
    host.sendHeartbeat(running, server->getPort());
    serve();
    Datagrams::Match match;
    EXPECT_EQ(host.receive(&match), Datagrams::TYPE_MATCH);
    EXPECT_TRUE(match.bYouHost);
    EXPECT_EQ(match.peer, friendly.address);
    EXPECT_EQ(friendly.receive(&match), Datagrams::TYPE_MATCH);
    EXPECT_FALSE(match.bYouHost);
}

// Junk and registrations from many computers at once: the tables stay
// within their caps, the server answers afterwards and forgets the silent.
TEST_F(MasterServerTest, SurvivesAFloodFromManyPortsWithBoundedMemory)
{
    options.maxRegistrations = 32;
    options.maxTrackedAddresses = 64;
    options.maxDatagramsPerSecond = 5;
    options.expirySeconds = 30;
    start();
    // Games that host at once: none of them is paired away. Their product
    // would start a forged line of the log.
    Datagrams::Heartbeat hosting = registration();
    hosting.bDoNotMatch = true;
    hosting.productId = u"Kestrov\nexpired 1.2.3.4:5\u001B[2J";
    Packet valid(Packet::FLAG_NETWORK, Packet::BUFFERSIZE);
    Datagrams::writeHeartbeat(valid, hosting);
    const std::vector<uint8_t> heartbeat(valid.data(), valid.data() + valid.getLength());
    // The first entry is valid and fills the table; the others are empty, cut short or malformed.
    // A sender sends all eight three times, 24 datagrams against a limit of 5 a second.
    const std::vector<std::vector<uint8_t>> floods = {
        heartbeat,
        {},
        {0xFB},
        {0xFB, 0xFC, 0xFD, 0xFE},
        {0xFB, 0xFC, 0xFD, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        std::vector<uint8_t>(heartbeat.begin(), heartbeat.begin() + long(heartbeat.size() / 2)),
        overlongProduct(),
        std::vector<uint8_t>(1400, 0xAB),
    };
    std::vector<std::unique_ptr<Player>> senders;
    // The rounds bring 300 different addresses in all, far more than the 32 registrations and 64
    // tracked addresses allowed. The caps are checked after every round, not just at the end.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 100; ++i) {
            auto sender = std::make_unique<Player>(otherComputer(round * 100 + i));
            for (int repeat = 0; repeat < 3; ++repeat) {
                for (const std::vector<uint8_t>& bytes : floods)
                    sender->sendBytes(bytes, server->getPort());
            }
            senders.push_back(std::move(sender));
        }
        serve();
        EXPECT_LE(server->countRegistrations(), options.maxRegistrations);
        EXPECT_LE(server->countTrackedAddresses(), options.maxTrackedAddresses);
        now += 0.5;
    }
    EXPECT_EQ(server->countRegistrations(), options.maxRegistrations);
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and be
    // taken for control characters.
    for (const std::string& line : log)
        EXPECT_TRUE(std::ranges::none_of(line, [](char c) { return uint8_t(c) < ' '; })) << line;
    EXPECT_GT(server->malformedDatagrams, 0);
    EXPECT_GT(server->limitedDatagrams, 0);

    now += 1;
    Player late(otherComputer(1000));
    late.sendHeartbeat(registration(), server->getPort());
    serve();
    EXPECT_EQ(late.receive(), Datagrams::TYPE_ERROR) << "full";
    // The rounds were served at 100, 100.5 and 101, and the clock now goes from 102.5 to 133.5.
    // Even the youngest registration is then older than the 30 seconds allowed.
    now += options.expirySeconds + 1;
    serve();
    EXPECT_EQ(server->countRegistrations(), 0);
    EXPECT_EQ(countLog("expired"), options.maxRegistrations);
    late.sendHeartbeat(registration(), server->getPort());
    serve();
    EXPECT_EQ(late.receive(), Datagrams::TYPE_REGISTERED);
}

// One computer sending from thousands of ports is one sender: it has one
// rate and a few registrations, and the table keeps room for the others.
TEST_F(MasterServerTest, OneComputersManyPortsCountAsOneSender)
{
    options.maxRegistrations = 8;
    // Far above the 24 heartbeats sent below, so that the cap per address is what turns ports away
    // and not the rate.
    options.maxDatagramsPerSecond = 1000;
    start();
    Datagrams::Heartbeat hosting = registration();
    hosting.bDoNotMatch = true;
    std::vector<std::unique_ptr<Player>> ports;
    for (int i = 0; i < 3 * options.maxRegistrations; ++i) {
        ports.push_back(std::make_unique<Player>());
        ports.back()->sendHeartbeat(hosting, server->getPort());
    }
    serve();
    EXPECT_EQ(server->countRegistrations(), options.maxRegistrationsPerAddress);
    EXPECT_EQ(server->countTrackedAddresses(), 1);
    EXPECT_EQ(ports.back()->receive(), Datagrams::TYPE_ERROR);

    // Passes only while the cap per address is below the whole table's 8, which leaves a place for
    // another computer.
    Player other(otherComputer(0));
    other.sendHeartbeat(hosting, server->getPort());
    serve();
    EXPECT_EQ(other.receive(), Datagrams::TYPE_REGISTERED);

    // Within one second, the computer's ports share its rate.
    options.maxDatagramsPerSecond = 5;
    // The new server counts from zero and the clock has not moved, so all 24 heartbeats fall
    // within one second: 5 are heard and 19 are limited.
    start();
    for (const auto& port : ports)
        port->sendHeartbeat(hosting, server->getPort());
    serve();
    EXPECT_EQ(server->limitedDatagrams, int64_t(ports.size()) - options.maxDatagramsPerSecond);
}

// A waiting player goes to the running game with the most free places; a
// game that claims more places than a game has is not heard at all, and one
// that claims no players has its host counted.
TEST_F(MasterServerTest, AWaitingPlayerJoinsTheRunningGameWithTheMostFreePlaces)
{
    struct Host {
        int32_t players;
        int32_t maxPlayers;
    };
    // In the second case a host that claims 0 of 3 is counted as 1 of 3, leaving 2 places against
    // the other's 3. Taken at its word it would tie at 3 and win as the older, so the choice of
    // the second host proves the count.
    const struct {
        const char* name;
        std::vector<Host> hosts;
        size_t chosen;
    } cases[] = {
        {"a million places", {{0, 1000000}, {2, 4}}, 1},
        {"no players, not even its host", {{0, 3}, {1, 4}}, 1},
        {"more free places", {{3, 4}, {1, 4}}, 1},
        {"the older of equals", {{2, 4}, {2, 4}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        std::vector<std::unique_ptr<Player>> hosts;
        for (const Host& host : c.hosts) {
            hosts.push_back(std::make_unique<Player>(otherComputer(int(hosts.size()))));
            Datagrams::Heartbeat running = registration();
            // A host then receives nothing unless it is matched, so the loop at the end can tell
            // the chosen one by whether any datagram waits.
            running.bReplyRequested = false;
            running.bInGame = true;
            running.players = host.players;
            running.maxPlayers = host.maxPlayers;
            hosts.back()->sendHeartbeat(running, server->getPort());
            // Served one by one, so that the hosts register in the order of the list. The clock
            // stands still, so that order alone makes the first of two equals the older.
            serve();
        }
        Player waiting;
        waiting.sendHeartbeat(registration(), server->getPort());
        serve();
        Datagrams::Match match;
        EXPECT_EQ(waiting.receive(), Datagrams::TYPE_REGISTERED);
        ASSERT_EQ(waiting.receive(&match), Datagrams::TYPE_MATCH);
        EXPECT_EQ(match.peer, hosts[c.chosen]->address);
        for (size_t i = 0; i < hosts.size(); ++i)
            EXPECT_EQ(hosts[i]->receive().has_value(), i == c.chosen) << i;
    }
}

// A heartbeat whose counts of players or search range no game sends is not
// heard at all: the server neither registers nor answers it. The edges of
// each range are heard.
TEST_F(MasterServerTest, HearsOnlyHeartbeatsWithinTheRangesOfTheirCounts)
{
    // The rows mark out the ranges: 1 to 4 places, 0 players up to the number of places, and a
    // search range of 0 to 2.
    const struct {
        int32_t players;
        int32_t maxPlayers;
        int32_t searchRange;
        bool bHeard;
    } cases[] = {
        {2, 0, 2, false}, {0, 0, 2, false},  {5, 4, 2, false}, {3, 2, 2, false}, {-1, 4, 2, false},
        {0, 5, 2, false}, {0, 4, -58, false}, {0, 4, 3132, false}, {0, 4, 3, false}, {0, 4, -1, false},
        {0, 1, 0, true},  {4, 4, 2, true},   {1, 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.players << " of " << c.maxPlayers << ", range " << c.searchRange);
        // A fresh server for each row, so the counts below can be compared with exactly 0 or 1.
        start();
        Datagrams::Heartbeat heartbeat = registration();
        heartbeat.players = c.players;
        heartbeat.maxPlayers = c.maxPlayers;
        heartbeat.searchRange = c.searchRange;
        Player player;
        player.sendHeartbeat(heartbeat, server->getPort());
        serve();
        EXPECT_EQ(server->countRegistrations(), c.bHeard ? 1 : 0);
        EXPECT_EQ(server->malformedDatagrams, c.bHeard ? 0 : 1);
        EXPECT_EQ(player.receive(), c.bHeard ? std::optional<int32_t>(Datagrams::TYPE_REGISTERED) : std::nullopt);
    }
}

// The program itself, run as a person runs it.
class MasterServerProgramTest : public ::testing::Test {
protected:
    ~MasterServerProgramTest() override
    {
        // The process is still there only if a test ended before finish, as after a failed
        // assertion. The check is vital: kill with a pid of 0 would signal the test's own process
        // group.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        std::remove(output.c_str());
    }

    // Starts it with the options, its output into a file of the test.
    void start(const std::vector<std::string>& options)
    {
        std::vector<std::string> words = {KESTROV_MASTER_PROGRAM};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of words, so nothing may be added to that vector once
        // they are taken. posix_spawn needs the null at the end to find where the arguments stop.
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Truncating gives every start an empty log, even when one test starts the program several
        // times.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    // Its exit code once it has ended.
    int finish()
    {
        int status = 0;
        waitpid(pid, &status, 0);
        // Once waited for, the number may be given to another process, so the destructor must not
        // signal it.
        pid = 0;
        // An end by signal gives -1, which cannot be confused with the exit codes 0 and 2 that the
        // tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string log() const
    {
        std::ifstream file(output);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Looks about every 10 milliseconds for some 5 seconds, reading the whole file anew each time.
    // It works on a running program only if that flushes its lines, as output to a file is
    // normally buffered.
    bool waitForLog(const std::string& part) const
    {
        for (int i = 0; i < 500; ++i) {
            if (log().find(part) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static uint16_t freePort()
    {
        platform::UdpSocket probe;
        uint16_t port = 0;
        probe.open(LOOPBACK, port, 1 << 12);
        return port;
    }

    // One file per test: the tests may run at once.
    const std::string output =
        ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
    pid_t pid = 0;
};

TEST_F(MasterServerProgramTest, RefusesOptionsItDoesNotKnow)
{
    // In turn: a value left out, a port beyond 65535, a rate of zero, a word in place of a number
    // and an unknown name. Since finish waits without limit, an option wrongly accepted would show
    // as a hang and not as a failed comparison.
    const std::vector<std::vector<std::string>> cases = {
        {"--port"}, {"--port", "70000"}, {"--rate", "0"}, {"--expiry", "soon"}, {"--colour", "1"}};
    for (const std::vector<std::string>& options : cases) {
        SCOPED_TRACE(options.front());
        start(options);
        EXPECT_EQ(finish(), 2);
    }
}

// Its options reach the server, it logs each registration and stops when
// asked.
TEST_F(MasterServerProgramTest, ServesOnItsPortWithItsIntervalAndStopsOnRequest)
{
    const uint16_t port = freePort();
    start({"--port", std::to_string(port), "--interval", "7", "--max-registrations", "8"});
    // The heartbeat is sent once, and UDP does not repeat it, so the program must be listening
    // before it goes out.
    ASSERT_TRUE(waitForLog("listening on port " + std::to_string(port)));
    Player player;
    player.sendHeartbeat(registration(), port);
    Packet reply(Packet::FLAG_NETWORK, Packet::BUFFERSIZE);
    int length = 0;
    // Read from the socket directly, because the player's receive would drop the body that holds
    // the interval. It tries for about 5 seconds, as the program answers in its own time.
    for (int i = 0; i < 500 && length <= 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        uint32_t ip = 0;
        uint16_t from = 0;
        int error = 0;
        length = player.socket.receiveFrom(reply.data(), Packet::BUFFERSIZE, ip, from, error);
    }
    ASSERT_GT(length, 0);
    reply.setReceived(length);
    int32_t type = -1;
    float interval = 0;
    ASSERT_TRUE(Datagrams::readType(reply, type));
    EXPECT_EQ(type, Datagrams::TYPE_REGISTERED);
    EXPECT_TRUE(Datagrams::readRegisteredBody(reply, interval));
    EXPECT_EQ(interval, 7.0f);
    ASSERT_TRUE(waitForLog("registered 127.0.0.1:" + std::to_string(player.address.getPort())));

    // A program that did not handle the signal would be ended by it and finish would return -1, so
    // the 0 shows an orderly stop. The last line is looked for after that, when nothing more can
    // be written.
    kill(pid, SIGTERM);
    EXPECT_EQ(finish(), 0);
    EXPECT_NE(log().find(" stopped\n"), std::string::npos);
}

}  // namespace
