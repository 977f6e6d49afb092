#include "NetTestLink.h"

#include "engine/base/FormatString.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>

namespace {

class HandshakeTest : public ::testing::Test {
protected:
    // The client asks, the server answers, the client hears the answer and,
    // when it took it, speaks on its node, which gives it its place.
    void connect(RecordingHost& client, bool bSpeak = true)
    {
        client.sendConnectRequest(server.connection->address);
        server.serviceNetwork();
        client.serviceNetwork();
        if (!bSpeak || client.getNodeCount() == 0)
            return;
        Packet empty(Packet::FLAG_NETWORK, 0);
        client.sendMessage(empty, *client.firstNode());
        server.serviceNetwork();
    }

    FakeClock clock;
    Oxa engine{clock};
    RecordingHost server{true, u"Host", 4.22, 3};
};

TEST_F(HandshakeTest, AcceptedClientsShareIds)
{
    server.hostUID = 0x5150;
    RecordingHost client(false, u"Pilot");
    connect(client, false);
    EXPECT_EQ(server.getNodeCount(), 0) << "not before the client has spoken";
    EXPECT_EQ(server.connects, 0);
    Packet empty(Packet::FLAG_NETWORK, 0);
    client.sendMessage(empty, *client.firstNode());
    server.serviceNetwork();
    ASSERT_EQ(server.getNodeCount(), 1);
    ASSERT_EQ(client.getNodeCount(), 1);
    EXPECT_EQ(server.connects, 1);
    EXPECT_EQ(client.connects, 1);
    EXPECT_EQ(client.firstNode()->nodeUID, 0x5150);
    EXPECT_EQ(client.hostUID, server.firstNode()->nodeUID);
    EXPECT_EQ(client.firstNode()->playerName, u"ServerPlayer");

    connect(client);
    EXPECT_EQ(server.getNodeCount(), 1) << "a repeated request of a connected client is ignored";
    EXPECT_EQ(server.connects, 1);
}

TEST_F(HandshakeTest, RefusalsCarryTheirTexts)
{
    struct Case {
        double version;
        const char16_t* failure;
    };
    const Case cases[] = {
        {4.20, u"You need at least version 4.21 of the game (you have 4.20)."},
        {4.0, u"You need at least version 4.21 of the game (you have 4.00)."},
        {std::numeric_limits<double>::quiet_NaN(), u"You need at least version 4.21 of the game (you have nan)."},
        {std::numeric_limits<double>::infinity(), u"You need at least version 4.21 of the game (you have inf)."},
        {4.2095, nullptr},
    };
    for (const Case& c : cases) {
        // One refusal a second goes to an address.
        clock.advance(AddressPacer::INTERVAL);
        RecordingHost client(false, u"Pilot", c.version);
        connect(client);
        if (c.failure) {
            ASSERT_EQ(client.failures.size(), 1u) << c.version;
            EXPECT_EQ(client.failures[0], c.failure);
            EXPECT_EQ(client.getNodeCount(), 0);
        } else {
            EXPECT_TRUE(client.failures.empty()) << c.version;
            EXPECT_EQ(client.getNodeCount(), 1);
        }
    }
    EXPECT_EQ(server.getNodeCount(), 1);
}

TEST_F(HandshakeTest, AFullServerAndAForeignGameAreRefused)
{
    RecordingHost first(false, u"One");
    RecordingHost second(false, u"Two");
    RecordingHost third(false, u"Three");
    RecordingHost fourth(false, u"Four");
    for (RecordingHost* client : {&first, &second, &third, &fourth})
        connect(*client);
    EXPECT_EQ(server.getNodeCount(), 3);
    EXPECT_EQ(fourth.failures, std::vector<std::u16string>{u"Server is full."});

    RecordingHost stranger(false, u"Other");
    stranger.gameName = u"Another game";
    server.maxNodes = 4;
    clock.advance(AddressPacer::INTERVAL);
    connect(stranger);
    EXPECT_EQ(stranger.failures, std::vector<std::u16string>{u"Incompatible game."});
}

TEST_F(HandshakeTest, AClientRefusesAnOldServer)
{
    const std::pair<double, const char16_t*> cases[] = {
        {4.0, u"Server must be at least version 4.21 of the game (it's 4.00)."},
        {std::numeric_limits<double>::quiet_NaN(), u"Server must be at least version 4.21 of the game (it's nan)."},
    };
    for (const auto& [version, failure] : cases) {
        server.version = version;
        RecordingHost client(false, u"Pilot");
        connect(client);
        EXPECT_EQ(client.failures, std::vector<std::u16string>{failure});
        EXPECT_EQ(client.getNodeCount(), 0);
    }
}

// A forged accept must not make the client take its sender for the server.
class AcceptSenderTest : public HandshakeTest {
protected:
    // The bytes of an accept for the client, as the server sends them.
    std::vector<uint8_t> acceptFor(const RecordingHost& client)
    {
        Packet request(Packet::FLAG_NETWORK, 0);
        request.address = client.connection->address;
        server.sendAccept(*server.createNode(request, u"Pilot"));
        EmulatedPacket* sent = datagramsInFlight().back();
        std::vector<uint8_t> bytes = sent->data;
        delete sent;
        return bytes;
    }

    // Whether the client connects on an accept from that sender.
    static bool connectsOn(RecordingHost& client, const std::vector<uint8_t>& accept, const NetAddress& from)
    {
        OXA->network->queueEmulatedPacket(accept.data(), int(accept.size()), from, client.connection->address);
        client.serviceNetwork();
        return client.getNodeCount() == 1;
    }

    RecordingHost client{false, u"Pilot"};
};

TEST_F(AcceptSenderTest, OnlyTheAddressAskedMayAccept)
{
    client.sendConnectRequest(server.connection->address);
    server.serviceNetwork();
    const std::vector<uint8_t> accept = datagramsInFlight().back()->data;
    NetAddress otherPort = server.connection->address;
    otherPort.setPort(uint16_t(otherPort.getPort() + 100));
    datagramsInFlight().back()->from = otherPort;
    client.serviceNetwork();
    EXPECT_EQ(client.getNodeCount(), 0) << "another port";
    EXPECT_FALSE(connectsOn(client, accept, NetAddress(0x0A000005, server.connection->address.getPort())))
        << "another host";
    EXPECT_TRUE(connectsOn(client, accept, server.connection->address));
    EXPECT_EQ(client.firstNode()->address, server.connection->address);
}

TEST_F(AcceptSenderTest, ABroadcastRequestTakesTheFirstHostThatAccepts)
{
    client.sendConnectRequest(NetAddress(NetHost::BROADCAST_IP, 23016));
    const std::vector<uint8_t> accept = acceptFor(client);
    EXPECT_FALSE(connectsOn(client, accept, NetAddress(0x0A000004, 999))) << "not the port asked";
    EXPECT_TRUE(connectsOn(client, accept, NetAddress(0x0A000005, 23016)));

    client.disconnectAll();
    client.sendConnectRequest(NetAddress(NetHost::BROADCAST_IP, 23016));
    EXPECT_FALSE(connectsOn(client, accept, NetAddress(0x0A000006, 23016))) << "a second host is no longer taken";
    EXPECT_TRUE(connectsOn(client, accept, NetAddress(0x0A000005, 23016)));
}

TEST_F(HandshakeTest, PlayerNamesAreMadeUnique)
{
    server.maxNodes = 20;
    std::vector<std::unique_ptr<RecordingHost>> clients;
    for (const char16_t* name : {u"Pilot", u"Pilot", u"", u"Pilot"}) {
        clients.push_back(std::make_unique<RecordingHost>(false, name));
        connect(*clients.back());
    }
    std::vector<std::u16string> names;
    for (BasicLink* link = server.nodes.firstChild; link; link = link->next)
        names.push_back(static_cast<Node*>(link)->playerName);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Pilot", u"Pilot-1", u"Anonymous", u"Pilot-2"}));

    Packet datagram(Packet::FLAG_NETWORK, 0);
    for (int i = 0; i < 16; ++i)
        server.createNode(datagram, u"Ace");
    EXPECT_EQ(server.createNode(datagram, u"Ace")->playerName, u"Ace-15") << "all sixteen taken";
}

TEST_F(HandshakeTest, SilentPeersAreDroppedAfterFiveSeconds)
{
    RecordingHost client(false, u"Pilot");
    connect(client);
    clock.advance(4.9);
    server.serviceNetwork();
    EXPECT_EQ(server.getNodeCount(), 1);
    clock.advance(0.2);
    server.serviceNetwork();
    server.serviceNetwork();
    EXPECT_EQ(server.getNodeCount(), 0);
    EXPECT_EQ(server.disconnects, 1);
}

// A peer counts as silent only when nothing comes from it: one whose
// chunks wait behind a gap still speaks.
TEST_F(HandshakeTest, APeerWhoseChunksWaitBehindAGapIsNotSilent)
{
    RecordingHost client(false, u"Pilot");
    connect(client, false);
    Node& toServer = *client.firstNode();
    for (int tick = 0; tick < 120; ++tick) {
        Packet message(Packet::FLAG_NETWORK, 0);
        client.sendMessage(message, toServer);
        server.broadcast(message);
        // Every copy of the first datagram is lost.
        for (EmulatedPacket* datagram : datagramsInFlight()) {
            if (datagram->to == server.connection->address && datagram->data.size() > 4 && datagram->data[4] == 1)
                delete datagram;
        }
        clock.advance(0.05);
        server.serviceNetwork();
        client.serviceNetwork();
        ASSERT_EQ(server.nodes.countChildren(), 1) << "dropped after " << tick << " ticks";
    }
    EXPECT_EQ(server.firstNode()->sequenceIn, 0);
    EXPECT_TRUE(server.messages.empty());
}

// A client whose accept was lost asks again; the server answers with the
// node it made for it rather than waiting for it to time out.
TEST_F(HandshakeTest, ALostAcceptIsSentAgain)
{
    RecordingHost client(false, u"Pilot");
    client.sendConnectRequest(server.connection->address);
    server.serviceNetwork();
    ASSERT_EQ(datagramsInFlight().size(), 1u);
    delete datagramsInFlight()[0];

    connect(client);
    ASSERT_EQ(client.getNodeCount(), 1);
    EXPECT_EQ(client.hostUID, server.firstNode()->nodeUID);
    EXPECT_EQ(server.connects, 1);

    Packet empty(Packet::FLAG_NETWORK, 0);
    client.sendMessage(empty, *client.firstNode());
    client.sendConnectRequest(server.connection->address);
    server.serviceNetwork();
    EXPECT_TRUE(datagramsInFlight().empty()) << "no accept once the client has spoken";
}

// The handshake times the link's first round trip on both sides: the
// client from its request to the accept, the host from its accept to the
// client's first datagram. An answer to one of several sendings could
// answer any of them, and a later datagram of the client's came a network
// tick or more after the accept: neither times anything.
TEST_F(HandshakeTest, TheHandshakeTimesTheFirstRoundTripWhenItWentOnce)
{
    enum Loss { NONE, REQUEST, FIRST_DATAGRAM };
    for (const Loss loss : {NONE, REQUEST, FIRST_DATAGRAM}) {
        RecordingHost client(false, u"Pilot");
        client.sendConnectRequest(server.connection->address);
        server.serviceNetwork();
        if (loss == REQUEST) {
            delete datagramsInFlight()[0];
            clock.advance(1.0);
            client.sendConnectRequest(server.connection->address);
            server.serviceNetwork();
        }
        clock.advance(0.03);
        client.serviceNetwork();
        ASSERT_EQ(client.getNodeCount(), 1) << loss;
        const Node& toServer = *client.firstNode();
        EXPECT_EQ(toServer.bTimed, loss != REQUEST) << loss;
        EXPECT_NEAR(toServer.ping, loss == REQUEST ? Node::INITIAL_PING : 0.03, 1e-9) << loss;

        clock.advance(0.05);
        Packet empty(Packet::FLAG_NETWORK, 0);
        client.sendMessage(empty, *client.firstNode());
        if (loss == FIRST_DATAGRAM) {
            delete datagramsInFlight()[0];
            clock.advance(0.05);
            client.sendMessage(empty, *client.firstNode());
        }
        server.serviceNetwork();
        const Node* toClient = server.nodes.countChildren() == 1 ? server.firstNode() : nullptr;
        ASSERT_NE(toClient, nullptr) << loss;
        EXPECT_EQ(toClient->bTimed, loss == NONE) << loss;
        EXPECT_NEAR(toClient->ping, loss == NONE ? 0.08 : Node::INITIAL_PING, 1e-9) << loss;
        server.disconnectNode(server.firstNode(), true);
    }
}

// Asking is no sign of life: anyone may ask in another's name. An address
// that only asks gets its accept a few times, no more bytes than three
// times what it sent, no place in the game, and its node is dropped once it
// has been silent for the time-out.
TEST_F(HandshakeTest, AnAddressThatOnlyAsksGetsOnlyAFewAcceptsAndNoPlace)
{
    RecordingHost client(false, u"Pilot");
    int64_t bytesAsked = 0;
    int64_t bytesAnswered = 0;
    int accepts = 0;
    bool bDropped = false;
    for (int tick = 0; tick < 120; ++tick) {
        client.sendConnectRequest(server.connection->address);
        bytesAsked += int64_t(datagramsInFlight().back()->data.size());
        server.serviceNetwork();
        for (EmulatedPacket* accept : datagramsInFlight()) {
            bytesAnswered += int64_t(accept->data.size());
            ++accepts;
            delete accept;
        }
        EXPECT_EQ(server.getNodeCount(), 0);
        bDropped = bDropped || server.nodes.countChildren() == 0;
        clock.advance(0.05);
    }
    EXPECT_TRUE(bDropped) << "dropped within six seconds";
    EXPECT_LE(accepts, 2 * NetHost::MOST_ACCEPT_SENDINGS) << "two nodes, one after the other";
    EXPECT_LE(bytesAnswered, 3 * bytesAsked);
    EXPECT_EQ(server.connects, 0);
    EXPECT_EQ(server.disconnects, 0);
}

// A place is taken by a peer that has spoken; one that speaks when the game
// has filled meanwhile is turned away.
TEST_F(HandshakeTest, APeerThatSpeaksIntoAFullGameIsRefused)
{
    server.maxNodes = 1;
    RecordingHost late(false, u"Late");
    connect(late, false);
    RecordingHost first(false, u"First");
    connect(first);
    ASSERT_EQ(server.getNodeCount(), 1);
    Packet empty(Packet::FLAG_NETWORK, 0);
    late.sendMessage(empty, *late.firstNode());
    server.serviceNetwork();
    late.serviceNetwork();
    EXPECT_EQ(late.failures, std::vector<std::u16string>{u"Server is full."});
    EXPECT_EQ(server.nodes.countChildren(), 1);
    EXPECT_EQ(server.connects, 1);
    EXPECT_EQ(server.disconnects, 0);
}

// A peer accepted afresh at the address of a node that the host removed
// hears the host under an id of its own, in the accept, in every datagram
// and in the disconnect notice.
TEST_F(HandshakeTest, APeerAcceptedAfreshHearsTheHostUnderAnIdOfItsOwn)
{
    server.hostUID = 0x5150;
    RecordingHost client(false, u"Pilot");
    connect(client);
    clock.advance(5.1);
    server.serviceNetwork();
    ASSERT_EQ(server.getNodeCount(), 0);
    client.disconnectAll();
    for (EmulatedPacket* notice : datagramsInFlight())
        delete notice;

    connect(client);
    ASSERT_EQ(client.getNodeCount(), 1);
    const int32_t newUID = client.firstNode()->nodeUID;
    EXPECT_NE(newUID, 0x5150);
    EXPECT_EQ(server.hostUID, 0x5150) << "the host keeps its own id";

    Packet message(Packet::FLAG_NETWORK, 0);
    server.sendMessage(message, *server.firstNode());
    client.serviceNetwork();
    EXPECT_EQ(client.messages.size(), 1u);

    server.disconnectAll();
    client.serviceNetwork();
    EXPECT_EQ(client.getNodeCount(), 0) << "the notice names the id the client knows";
}

TEST_F(HandshakeTest, ADisconnectNoticeEndsOnlyItsOwnNode)
{
    RecordingHost client(false, u"Pilot");
    connect(client);
    const int32_t ownUID = client.hostUID;
    client.hostUID = 0x7777;
    client.sendDisconnect(*client.firstNode());
    server.serviceNetwork();
    EXPECT_EQ(server.getNodeCount(), 1) << "no node has that id";

    client.hostUID = ownUID;
    client.sendDisconnect(*client.firstNode());
    NetAddress otherPort = client.connection->address;
    otherPort.setPort(uint16_t(otherPort.getPort() + 1));
    datagramsInFlight().back()->from = otherPort;
    server.serviceNetwork();
    EXPECT_EQ(server.getNodeCount(), 1) << "from another port";

    client.disconnectAll();
    EXPECT_EQ(client.disconnects, 1);
    server.serviceNetwork();
    EXPECT_EQ(server.getNodeCount(), 0);
    EXPECT_EQ(server.disconnects, 1);
}

// Anyone may send a refusal: a client takes it only from the host it asked,
// a host only from a peer it accepted.
TEST_F(HandshakeTest, RefusalsCountOnlyFromThePeerAsked)
{
    RecordingHost client(false, u"Pilot");
    RecordingHost stranger(true, u"Stranger");
    client.sendConnectRequest(server.connection->address);
    stranger.sendRefuse(client.connection->address, u"Go away.");
    stranger.sendRefuse(server.connection->address, u"Go away.");
    client.serviceNetwork();
    server.serviceNetwork();
    EXPECT_TRUE(client.failures.empty());
    EXPECT_TRUE(server.failures.empty());

    server.sendRefuse(client.connection->address, u"Server is full.");
    client.serviceNetwork();
    EXPECT_EQ(client.failures, std::vector<std::u16string>{u"Server is full."});
    ASSERT_EQ(server.nodes.countChildren(), 1);
    client.sendRefuse(server.connection->address, u"Incompatible game.");
    server.serviceNetwork();
    EXPECT_EQ(server.failures, std::vector<std::u16string>{u"Incompatible game."});
}

TEST_F(HandshakeTest, OverlongNamesAndUnknownControlTypesAreIgnored)
{
    RecordingHost client(false, std::u16string(33, u'n'));
    connect(client);
    EXPECT_EQ(server.getNodeCount(), 0);
    EXPECT_TRUE(client.failures.empty());

    Packet datagram(Packet::FLAG_NETWORK, 16);
    uint32_t marker = Node::CONTROL_MARKER;
    uint32_t type = 9;
    datagram.doDWORD(marker);
    datagram.doDWORD(type);
    client.connection->sendRaw(datagram, server.connection->address);
    server.serviceNetwork();
    EXPECT_EQ(server.getNodeCount(), 0);
}

// The control datagrams' bytes as a peer of another build reads them: the
// marker and the type, then each field in its order and size (texts as a
// byte count and their scrambled UTF-8, the version as a float, ids raw).
TEST_F(HandshakeTest, ControlDatagramsCarryTheirFieldsInOrder)
{
    using Bytes = std::vector<uint8_t>;
    const auto word = [](uint32_t value) {
        return Bytes{uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    };
    const auto text = [](std::string_view ascii) {
        Bytes bytes{uint8_t(ascii.size())};
        for (const char c : ascii)
            bytes.push_back(uint8_t(c) ^ 0x6B);
        return bytes;
    };
    const auto join = [](std::initializer_list<Bytes> fields) {
        Bytes bytes;
        for (const Bytes& field : fields)
            bytes.insert(bytes.end(), field.begin(), field.end());
        return bytes;
    };
    const Bytes marker{0xFB, 0xFC, 0xFD, 0xFE};
    const Bytes version = word(std::bit_cast<uint32_t>(4.22f));

    server.hostUID = 0x01020304;
    RecordingHost client(false, u"Pilot");
    Packet request(Packet::FLAG_NETWORK, 0);
    request.address = client.connection->address;
    Node& node = *server.createNode(request, u"Pilot");
    node.nodeUID = 0x0A0B0C0D;
    const NetAddress to = client.connection->address;
    struct Case {
        const char* name;
        std::function<void()> send;
        Bytes expected;
    };
    const Case cases[] = {
        {"connect request", [&] { client.sendConnectRequest(server.connection->address); },
         join({marker, word(0), text("Kestrov"), version, text("Pilot")})},
        {"accept", [&] { server.sendAccept(node); },
         join({marker, word(1), text("Kestrov"), version, word(0x01020304), word(0x0A0B0C0D)})},
        {"refuse", [&] { server.sendRefuse(to, u"Go away."); }, join({marker, word(2), text("Go away.")})},
        {"disconnect", [&] { server.sendDisconnect(node); }, join({marker, word(3), word(0x01020304)})},
    };
    for (const Case& c : cases) {
        c.send();
        ASSERT_EQ(datagramsInFlight().size(), 1u) << c.name;
        EXPECT_EQ(datagramsInFlight()[0]->data, c.expected) << c.name;
        delete datagramsInFlight()[0];
    }
}

// Refusals answer what anyone may send in another's name, from any port:
// an address is refused at most once a second, and addresses that the host
// has not refused lately only as many at a time as it remembers.
TEST_F(HandshakeTest, RefusalsGoToAnAddressOnceASecond)
{
    server.maxNodes = 0;
    RecordingHost asker(false, u"Asker");
    const auto flood = [&](int requests, const auto& source) {
        int refusals = 0;
        for (int index = 0; index < requests; ++index) {
            asker.sendConnectRequest(server.connection->address);
            datagramsInFlight().back()->from = source(index);
            server.serviceNetwork();
            for (EmulatedPacket* answer : datagramsInFlight()) {
                refusals += answer->data.size() > 4 && answer->data[4] == NetHost::REFUSE ? 1 : 0;
                delete answer;
            }
            clock.advance(1.0 / requests);
        }
        return refusals;
    };
    const auto portsOfOneComputer = [](int index) { return NetAddress(0x0A000007, uint16_t(1000 + index)); };
    EXPECT_EQ(flood(600, portsOfOneComputer), 1) << "one computer, many ports, a second";
    EXPECT_EQ(flood(600, portsOfOneComputer), 1) << "the next second";
    const auto computers = [](int index) { return NetAddress(0x0B000000 + uint32_t(index), 1000); };
    EXPECT_EQ(flood(1000, computers), AddressPacer::ADDRESSES) << "a thousand computers, a second";
}

// No refusal is larger than three times the request that drew it: the
// shortest request is 21 bytes, and a text that does not fit is cut, never
// through a surrogate pair.
TEST_F(HandshakeTest, ARefusalIsCutToThreeTimesItsRequest)
{
    std::u16string pairs;
    for (int i = 0; i < 20; ++i)
        pairs += {char16_t(0xD83D), char16_t(0xDE80)};
    struct Case {
        const char* name;
        std::u16string text;
        // The server answers the request itself; otherwise it refuses it
        // with the text.
        bool bAnswered;
    };
    const Case cases[] = {
        {"a version far too old",
         formatString(u"You need at least version 4.21 of the game (you have %.2lf).", double(-3.4e38f)), true},
        {"Greek", u"\u039F \u03B4\u03B9\u03B1\u03BA\u03BF\u03BC\u03B9\u03C3\u03C4\u03AE\u03C2 \u03B5\u03AF\u03BD\u03B1\u03B9 \u03B3\u03B5\u03BC\u03AC\u03C4\u03BF\u03C2. \u0394\u03BF\u03BA\u03B9\u03BC\u03AC\u03C3\u03C4\u03B5 \u03BE\u03B1\u03BD\u03AC \u03B1\u03C1\u03B3\u03CC\u03C4\u03B5\u03C1\u03B1.", false},
        {"surrogate pairs", u"x" + pairs, false},
    };
    for (const Case& c : cases) {
        clock.advance(AddressPacer::INTERVAL);
        RecordingHost client(false, u"", -3.4e38);
        client.sendConnectRequest(server.connection->address);
        EmulatedPacket* sent = datagramsInFlight().back();
        const size_t requestBytes = sent->data.size();
        ASSERT_EQ(requestBytes, 21u);
        if (c.bAnswered) {
            server.serviceNetwork();
        } else {
            Packet request(Packet::FLAG_NETWORK, int(requestBytes));
            request.setReceived(int(requestBytes));
            request.address = sent->from;
            delete sent;
            server.refuse(request, c.text);
        }
        ASSERT_EQ(datagramsInFlight().size(), 1u) << c.name;
        EXPECT_LE(datagramsInFlight()[0]->data.size(), 3 * requestBytes) << c.name;
        client.serviceNetwork();
        ASSERT_EQ(client.failures.size(), 1u) << c.name;
        const std::u16string& shown = client.failures[0];
        EXPECT_GT(shown.size(), 10u) << c.name;
        EXPECT_TRUE(c.text.starts_with(shown)) << c.name;
        EXPECT_FALSE(shown.back() >= 0xD800 && shown.back() < 0xDC00) << c.name << ": half a pair";
    }
}

// Two thousand requests in a second from port after port of one computer,
// none of which takes its accept: they hold at most twice the game's places
// in nodes, the players stay as they were, and a real client that asks
// after them gets in once the askers' nodes have timed out.
TEST_F(HandshakeTest, AFloodOfAskersHoldsFewNodesAndKeepsNoPlayerOut)
{
    constexpr uint32_t FORGER = 0x0A000007;
    constexpr int FRAMES = 60;
    constexpr int REQUESTS = 2000;
    RecordingHost player(false, u"Pilot");
    connect(player);
    ASSERT_EQ(server.getNodeCount(), 1);
    RecordingHost asker(false, u"Asker");
    RecordingHost newcomer(false, u"Late");
    int asked = 0;
    int newcomerSpoke = 0;
    for (int frame = 0; frame < 10 * FRAMES && newcomerSpoke < 2; ++frame) {
        for (; asked < REQUESTS && asked * FRAMES < (frame + 1) * REQUESTS; ++asked) {
            asker.sendConnectRequest(server.connection->address);
            datagramsInFlight().back()->from = NetAddress(FORGER, uint16_t(1024 + asked));
        }
        if (frame >= FRAMES && frame % FRAMES == 0 && newcomer.getNodeCount() == 0)
            newcomer.sendConnectRequest(server.connection->address);
        Packet empty(Packet::FLAG_NETWORK, 0);
        for (RecordingHost* client : {&player, &newcomer}) {
            if (client->getNodeCount() == 1) {
                client->sendMessage(empty, *client->firstNode());
                newcomerSpoke += client == &newcomer ? 1 : 0;
            }
        }
        server.broadcast(empty);
        server.serviceNetwork();
        for (EmulatedPacket* answer : datagramsInFlight()) {
            if (answer->to.getIP() == FORGER)
                delete answer;
        }
        player.serviceNetwork();
        newcomer.serviceNetwork();
        ASSERT_LE(server.nodes.countChildren() - server.getNodeCount(), 2 * server.maxNodes) << "frame " << frame;
        if (newcomerSpoke == 0) {
            ASSERT_EQ(server.getNodeCount(), 1) << "frame " << frame;
        }
        clock.advance(1.0 / FRAMES);
    }
    EXPECT_EQ(asked, REQUESTS);
    EXPECT_EQ(server.getNodeCount(), 2) << "the newcomer got in";
    EXPECT_EQ(server.connects, 2);
    EXPECT_EQ(server.disconnects, 0);
    EXPECT_EQ(player.getNodeCount(), 1);
}

}  // namespace
