#include "engine/base/ByteOrder.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/media/OxaInput.h"
#include "engine/net/Node.h"
#include "NetTestLink.h"
#include "NetTestRoles.h"
#include "NetTestWorld.h"
#include "support/ScriptedInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

// Over the emulated local host and over real UDP on 127.0.0.1.
class ServerClientTest : public ServerAndClient, public ::testing::WithParamInterface<bool> {
protected:
    ServerClientTest() : ServerAndClient(GetParam()) {}
};

TEST_P(ServerClientTest, TheClientBuildsTheServersTree)
{
    EXPECT_EQ(server->connection->bEmulated, GetParam());
    startBoth();
    ASSERT_TRUE(join());
    EXPECT_EQ(client->hostUID, static_cast<Node*>(server->nodes.firstChild)->nodeUID);
    EXPECT_EQ(describeTree(*client), describeTree(*server));
    EXPECT_TRUE(client->netRandom == server->netRandom) << "the newcomer's reseed reached both";
    auto* first = static_cast<Thing*>(client->root->firstChild);
    EXPECT_EQ(first->initialStates, 1);

    for (int round = 1; round <= 4; ++round) {
        changeWorld(round);
        frames(3);
        EXPECT_EQ(describeTree(*client), describeTree(*server)) << round;
        EXPECT_TRUE(client->netRandom == server->netRandom) << round;
    }
    EXPECT_EQ(first->initialStates, 1) << "only the first message counts as the initial state";
    EXPECT_EQ(client->quitReason, 0);
}

INSTANTIATE_TEST_SUITE_P(Transports, ServerClientTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Emulated" : "Udp"; });

class RolesTest : public ServerAndClient {
protected:
    static int packetsSent(const NetHost& host)
    {
        const int current = host.connection->getCurrentStats().packetsOut;
        return host.connection->statsTotal.packetsOut + current;
    }
};

TEST_F(RolesTest, TheClientAsksOnceASecondUntilAccepted)
{
    ASSERT_TRUE(client->start(NetAddress(LOCALHOST_IP, 999)));
    std::vector<double> asked;
    for (double time : {0.5, 1.0, 1.5, 1.6, 2.7}) {
        const int before = client->connection->getCurrentStats().packetsOut;
        client->tick(time, 0.001);
        if (client->connection->getCurrentStats().packetsOut > before)
            asked.push_back(time);
    }
    EXPECT_EQ(asked, (std::vector<double>{0.5, 1.6, 2.7}));
}

TEST_F(RolesTest, ALostServerEndsTheClientsGame)
{
    startBoth();
    ASSERT_TRUE(join());
    server.reset();
    frames(1);
    EXPECT_EQ(client->quitReason, NetRole::QUIT_DISCONNECTED);
    EXPECT_EQ(std::u16string(client->getQuitReasonText()), u"Disconnected from server.");
    const int sent = packetsSent(*client);
    frames(40);
    EXPECT_EQ(packetsSent(*client), sent) << "it never asks again";
}

// A host that answers every request with an accept and never sends its
// game holds no client: accepts are no sign of life, and the client gives
// up once it has heard nothing from its host for the time-out.
TEST_F(RolesTest, AClientWhoseHostOnlyAcceptsGivesUp)
{
    RecordingHost acceptor(true, u"Acceptor");
    ASSERT_TRUE(client->start(acceptor.connection->address));
    double gaveUp = 0;
    for (int frame = 0; frame < int(10.0 / STEP) && gaveUp == 0; ++frame) {
        clock.advance(STEP);
        client->tick(engine.getTime(), STEP);
        acceptor.serviceNetwork();
        // And once a second, what the client says or not.
        if (Node* node = acceptor.firstNode(); node && frame % 20 == 0)
            acceptor.sendAccept(*node);
        if (client->quitReason != 0)
            gaveUp = engine.getTime();
    }
    EXPECT_EQ(client->quitReason, NetRole::QUIT_DISCONNECTED);
    EXPECT_EQ(std::u16string(client->getQuitReasonText()), u"Disconnected from server.");
    EXPECT_GT(gaveUp, 0);
    EXPECT_LE(gaveUp, 6.0);
}

TEST_F(RolesTest, APortInUseOrAnUnknownHostIsReportedNotFatal)
{
    EXPECT_FALSE(client->start(u"no-such-host.invalid:23016"));
    EXPECT_EQ(client->serverAddress, NetAddress()) << "not turned into 127.0.0.1";

    engine.network->bEmulateLocalhost = false;
    NetConnection first(NetAddress(LOCALHOST_IP, 0));
    auto* taken = new NetConnection(first.address);
    EXPECT_FALSE(taken->isOpen());
    EXPECT_EQ(taken->getOpenError(), u"EADDRINUSE");
    delete client->connection;
    client->connection = taken;
    EXPECT_FALSE(client->start(first.address));
    EXPECT_EQ(taken->receive(), nullptr);
}

TEST_F(RolesTest, RandomDatagramsNeitherCrashTheHostNorStopItServing)
{
    startBoth();
    ASSERT_TRUE(join());
    NetConnection attacker(NetAddress(LOCALHOST_IP, 0));
    std::mt19937 random(99);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 80);
    std::uniform_int_distribution<int> form(0, 3);
    for (int i = 0; i < 3000; ++i) {
        Packet datagram(Packet::FLAG_NETWORK, 128);
        uint32_t head = 0;
        switch (form(random)) {
        case 0:
            head = Node::CONTROL_MARKER;
            datagram.doDWORD(head);
            head = uint32_t(byte(random) % 5);
            datagram.doDWORD(head);
            break;
        case 1: {
            // A node datagram from a host id that no node has: whoever knows
            // a peer's id and address may speak for it, by design.
            head = uint32_t(client->hostUID) ^ uint32_t(1 + byte(random));
            int32_t sequence = byte(random);
            datagram.doDWORD(head);
            datagram.doUInt(sequence);
            break;
        }
        default:
            break;
        }
        for (int n = length(random); n > 0; --n) {
            uint8_t value = uint8_t(byte(random));
            datagram.doBytes(&value, 1);
        }
        attacker.sendRaw(datagram, i % 2 ? server->connection->address : client->connection->address);
        if (i % 50 == 0) {
            changeWorld(i / 50);
            frames(1);
        }
    }
    frames(3);
    EXPECT_EQ(server->getNodeCount(), 1);
    EXPECT_EQ(describeTree(*client), describeTree(*server));
}

TEST_F(RolesTest, AHostRunsOnlyCallsFromItsClients)
{
    startBoth();
    ASSERT_TRUE(join());
    const std::u16string before = describeTree(*server);
    Thing rogue;
    client->registerObject(&rogue, 500);
    client->writeSpawnCommand(&rogue);
    frames(1);
    client->unregisterObject(&rogue);
    EXPECT_EQ(describeTree(*server), before) << "a spawn from a client is dropped";

    OxaBase::RPC_local_deleteAllChildren call;
    call.target = client->root;
    client->queueRPC(call);
    frames(2);
    EXPECT_EQ(describeTree(*server), before) << "so is a call that a client may not make";
    EXPECT_EQ(server->getNodeCount(), 1);
}

// A newcomer whose accept is lost, and its requests after the first, is
// dropped once the host's node for it has been silent long enough, and
// accepted afresh when it is heard again. Whatever went to it before may
// still come, late, once it holds the new connection: none of that may be
// taken into the new connection's stream.
TEST_F(RolesTest, LateCopiesOfADroppedConnectionStayOutOfTheNextOne)
{
    startBoth();
    std::vector<std::vector<uint8_t>> late;
    bool bAccepted = false;
    for (int frame = 0; frame < 200 && !(bAccepted && server->nodes.countChildren() == 0); ++frame) {
        if (frame == 20)
            changeWorld(1);
        clock.advance(STEP);
        server->tick(engine.getTime(), STEP);
        bAccepted = bAccepted || server->nodes.countChildren() == 1;
        for (EmulatedPacket* datagram : datagramsInFlight()) {
            late.push_back(datagram->data);
            delete datagram;
        }
        client->tick(engine.getTime(), STEP);
        // Its requests after the first are lost too.
        if (bAccepted) {
            for (EmulatedPacket* datagram : datagramsInFlight())
                delete datagram;
        }
    }
    ASSERT_EQ(server->nodes.countChildren(), 0) << "the host drops the silent newcomer";

    for (int frame = 0; frame < 50 && client->getNodeCount() == 0; ++frame)
        frames(1);
    ASSERT_EQ(client->getNodeCount(), 1);
    for (const std::vector<uint8_t>& datagram : late)
        engine.network->queueEmulatedPacket(datagram.data(), int(datagram.size()), server->connection->address,
                                            client->connection->address);
    ASSERT_TRUE(join());
    changeWorld(2);
    frames(20);
    EXPECT_EQ(describeTree(*client), describeTree(*server));
    EXPECT_EQ(client->quitReason, 0);
}

// The accept of a dropped node may come late as well, before or after the
// accept of the node that the host made afresh. The newcomer goes by the
// host's latest answer while it has heard nothing from the host: it must end
// up on the new connection, whichever accept came first.
enum class LateAccept { BEFORE_THE_NEXT_REQUEST, AHEAD_OF_THE_FRESH_ACCEPT, BEHIND_THE_FRESH_ACCEPT };

class LateAcceptTest : public ServerAndClient, public ::testing::WithParamInterface<LateAccept> {
protected:
    struct Sent {
        std::vector<uint8_t> data;
        NetAddress from;
        NetAddress to;
    };

    static bool isAccept(const std::vector<uint8_t>& datagram)
    {
        return datagram.size() >= 8 && readU32(datagram.data()) == Node::CONTROL_MARKER &&
               readU32(datagram.data() + 4) == NetHost::ACCEPT;
    }

    static void send(const Sent& datagram)
    {
        OXA->network->queueEmulatedPacket(datagram.data.data(), int(datagram.data.size()), datagram.from,
                                          datagram.to);
    }

    // Every datagram of the first connection is lost, and the requests after
    // the first, until the host drops the node: its accept, kept.
    Sent loseTheFirstConnection()
    {
        std::optional<Sent> accept;
        bool bAccepted = false;
        for (int frame = 0; frame < 200 && !(bAccepted && server->nodes.countChildren() == 0); ++frame) {
            clock.advance(STEP);
            server->tick(engine.getTime(), STEP);
            bAccepted = bAccepted || server->nodes.countChildren() == 1;
            for (EmulatedPacket* datagram : datagramsInFlight()) {
                if (!accept && isAccept(datagram->data))
                    accept = Sent{datagram->data, datagram->from, datagram->to};
                delete datagram;
            }
            client->tick(engine.getTime(), STEP);
            if (bAccepted) {
                for (EmulatedPacket* datagram : datagramsInFlight())
                    delete datagram;
            }
        }
        EXPECT_EQ(server->nodes.countChildren(), 0);
        EXPECT_TRUE(accept);
        return accept.value_or(Sent{});
    }

    static std::vector<Sent> takeInFlight()
    {
        std::vector<Sent> sent;
        for (EmulatedPacket* datagram : datagramsInFlight()) {
            sent.push_back({datagram->data, datagram->from, datagram->to});
            delete datagram;
        }
        return sent;
    }

    // The client's next request reaches the host, which accepts it afresh:
    // what the host sent, taken off the link.
    std::vector<Sent> takeTheFreshAnswer()
    {
        for (int frame = 0; frame < 50 && server->nodes.countChildren() == 0; ++frame) {
            clock.advance(STEP);
            server->tick(engine.getTime(), STEP);
            if (server->nodes.countChildren() == 0)
                client->tick(engine.getTime(), STEP);
        }
        return takeInFlight();
    }
};

TEST_P(LateAcceptTest, TheNewcomerEndsUpOnTheFreshConnection)
{
    startBoth();
    const Sent lateAccept = loseTheFirstConnection();
    ASSERT_TRUE(isAccept(lateAccept.data));
    if (GetParam() == LateAccept::BEFORE_THE_NEXT_REQUEST) {
        send(lateAccept);
    } else {
        std::vector<Sent> fresh = takeTheFreshAnswer();
        ASSERT_EQ(server->nodes.countChildren(), 1) << "the host accepts the next request afresh";
        ASSERT_TRUE(isAccept(fresh.front().data));
        if (GetParam() == LateAccept::BEHIND_THE_FRESH_ACCEPT) {
            // The newcomer takes the new accept and the host hears it on the
            // new node; the rest of what the host sends comes after the late
            // accept.
            send(fresh.front());
            fresh.erase(fresh.begin());
            client->tick(engine.getTime(), STEP);
            clock.advance(STEP);
            server->tick(engine.getTime(), STEP);
            ASSERT_TRUE(static_cast<Node*>(server->nodes.firstChild)->hasSpoken());
            const std::vector<Sent> later = takeInFlight();
            fresh.insert(fresh.end(), later.begin(), later.end());
        }
        send(lateAccept);
        for (const Sent& datagram : fresh)
            send(datagram);
        client->tick(engine.getTime(), STEP);
    }

    ASSERT_TRUE(join());
    changeWorld(2);
    // Past the silence time-out: neither side drops the other.
    frames(int(6.0 / STEP));
    ASSERT_EQ(server->getNodeCount(), 1);
    EXPECT_EQ(client->hostUID, static_cast<Node*>(server->nodes.firstChild)->nodeUID);
    EXPECT_EQ(describeTree(*client), describeTree(*server));
    EXPECT_EQ(client->quitReason, 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, LateAcceptTest,
                         ::testing::Values(LateAccept::BEFORE_THE_NEXT_REQUEST, LateAccept::AHEAD_OF_THE_FRESH_ACCEPT,
                                           LateAccept::BEHIND_THE_FRESH_ACCEPT),
                         [](const auto& info) {
                             switch (info.param) {
                             case LateAccept::BEFORE_THE_NEXT_REQUEST:
                                 return "BeforeTheNextRequest";
                             case LateAccept::AHEAD_OF_THE_FRESH_ACCEPT:
                                 return "AheadOfTheFreshAccept";
                             default:
                                 return "BehindTheFreshAccept";
                             }
                         });

}  // namespace

namespace {

class EmergencyQuitTest : public RolesTest {
protected:
    void SetUp() override
    {
        engine.input = std::make_unique<OxaInput>(settings, true, script.makeSource());
        script.attach(*engine.input);
        ASSERT_TRUE(client->start(NetAddress(LOCALHOST_IP, 999)));
    }

    void TearDown() override { engine.input.reset(); }

    int quitAfter(std::initializer_list<int> keys)
    {
        for (const int key : keys)
            script.holdKey(key);
        script.runFrame();
        client->tick(0.5, 0.001);
        for (const int key : keys)
            script.releaseKey(key);
        script.runFrame();
        return client->quitReason;
    }

    static constexpr int CTRL = 29;
    static constexpr int ALT = 56;
    static constexpr int SHIFT = 42;
    static constexpr int X = 0x2D;

    MemoryIniFile settings{MemoryBuffer()};
    ScriptedInput script{clock};
};

TEST_F(EmergencyQuitTest, CtrlAltXAloneEndsTheClientsGame)
{
    EXPECT_EQ(quitAfter({X}), 0);
    EXPECT_EQ(quitAfter({CTRL, ALT, SHIFT, X}), 0);
    EXPECT_EQ(quitAfter({CTRL, ALT, X}), NetRole::QUIT_EMERGENCY);
}

}  // namespace
