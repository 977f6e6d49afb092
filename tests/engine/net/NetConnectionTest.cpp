#include "engine/net/NetConnection.h"

#include "engine/app/Oxa.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/net/OxaNetwork.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

class NetConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { oxa.network = std::make_unique<OxaNetwork>(settings); }

    static void send(NetConnection& from, const std::string& text, const NetAddress& to)
    {
        Packet packet(Packet::FLAG_NETWORK, 64);
        packet.doBytes(const_cast<char*>(text.data()), int(text.size()));
        from.sendRaw(packet, to);
    }

    // Loopback delivery over real sockets is quick but not instant on a busy
    // machine.
    static Packet* waitForDatagram(NetConnection& receiver)
    {
        Packet* packet = nullptr;
        for (int attempt = 0; attempt < 2000 && !packet; ++attempt) {
            packet = receiver.receive();
            if (!packet)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return packet;
    }

    static std::string received(Packet* packet)
    {
        return packet ? std::string(reinterpret_cast<const char*>(packet->data()), size_t(packet->getLength())) : "";
    }

    FakeClock clock;
    Oxa oxa{clock};
    MemoryBuffer empty;
    MemoryIniFile settings{empty};
};

TEST_F(NetConnectionTest, EmulatedEndpointsDeliverInOrderAndExpireAfterASecond)
{
    EXPECT_TRUE(settings.getBool(u"OxaNetwork", u"bEmulateLocalhost")) << "the missing key is added as Yes";
    NetConnection host(NetAddress(LOCALHOST_IP, 23016));
    NetConnection client(NetAddress(LOCALHOST_IP, 23016));
    EXPECT_TRUE(host.bEmulated);
    EXPECT_EQ(host.address.getPort(), 1) << "emulated ports count up, whatever was asked";
    EXPECT_EQ(client.address.getPort(), 2);

    NetConnection third(NetAddress(LOCALHOST_IP, 0));
    send(client, "one", host.address);
    send(client, "elsewhere", third.address);
    send(client, "two", host.address);
    EXPECT_EQ(host.countHeldBack(), 2);
    EXPECT_EQ(received(host.receive()), "one");
    EXPECT_EQ(host.receivePacket.address, client.address);
    EXPECT_EQ(received(host.receive()), "two");
    EXPECT_EQ(host.receive(), nullptr);

    send(client, "late", host.address);
    clock.advance(1.0);
    EXPECT_EQ(received(host.receive()), "late") << "still there exactly one second later";
    send(client, "expired", host.address);
    clock.advance(1.01);
    EXPECT_EQ(host.receive(), nullptr);
    EXPECT_EQ(received(third.receive()), "") << "expired on the way too";
    // Counted as lost for the endpoint each was on its way to, once.
    const auto lost = [](NetConnection& endpoint) {
        const int current = endpoint.getCurrentStats().packetsLost;
        return endpoint.statsTotal.packetsLost + current;
    };
    EXPECT_EQ(lost(host), 1);
    EXPECT_EQ(lost(third), 1);
    EXPECT_EQ(lost(client), 0);
}

// A lossy emulated link loses about its share, delivers the rest once each,
// holds some back behind later ones, and loses the same ones for the same
// seed.
TEST_F(NetConnectionTest, ALossyLinkLosesAndReordersASeededShare)
{
    constexpr int SENT = 2000;
    const auto run = [&](uint32_t seed) {
        NetConnection sender(NetAddress(LOCALHOST_IP, 0));
        NetConnection receiver(NetAddress(LOCALHOST_IP, 0));
        oxa.network->setEmulatedLink(0.4, 0.3, seed);
        std::vector<int> order;
        for (int i = 0; i < SENT; ++i) {
            send(sender, std::to_string(i), receiver.address);
            // One datagram a service, as a peer's message a network tick.
            while (Packet* packet = receiver.receive())
                order.push_back(std::stoi(received(packet)));
        }
        return order;
    };
    const std::vector<int> order = run(7);
    EXPECT_NEAR(double(order.size()) / SENT, 0.6, 0.05);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "none twice";
    int overtaken = 0;
    int latest = -1;
    for (const int i : order) {
        overtaken += i < latest;
        latest = std::max(latest, i);
    }
    EXPECT_NEAR(double(overtaken) / double(order.size()), 0.3, 0.05);
    EXPECT_EQ(run(7), order);
    EXPECT_NE(run(8), order);
}

TEST_F(NetConnectionTest, ADestroyedEndpointTakesItsDatagramsWithIt)
{
    NetConnection sender(NetAddress(LOCALHOST_IP, 0));
    auto receiver = std::make_unique<NetConnection>(NetAddress(LOCALHOST_IP, 0));
    const NetAddress gone = receiver->address;
    send(sender, "lost", gone);
    send(*receiver, "kept", sender.address);
    receiver.reset();
    EXPECT_EQ(oxa.network->emulatedQueue.countChildren(), 1);
    EXPECT_EQ(received(sender.receive()), "kept");
}

TEST_F(NetConnectionTest, CountsTrafficInOneSecondRecords)
{
    NetConnection a(NetAddress(LOCALHOST_IP, 0));
    NetConnection b(NetAddress(LOCALHOST_IP, 0));
    send(a, "12345", b.address);
    ASSERT_NE(b.receive(), nullptr);
    EXPECT_EQ(a.getCurrentStats().packetsOut, 1);
    EXPECT_EQ(a.getCurrentStats().bytesOut, 5 + 28);
    EXPECT_EQ(a.getCurrentStats().payloadOut, 5);
    EXPECT_EQ(b.getCurrentStats().bytesIn, 5 + 28);

    // Twelve seconds of silence, then a call each second.
    clock.advance(12.0);
    for (int second = 0; second < 12; ++second)
        a.getCurrentStats();
    EXPECT_LE(a.statsHistory.countChildren(), 11);
    EXPECT_EQ(a.statsTotal.packetsOut, 1) << "closed records add up";
}

TEST_F(NetConnectionTest, RealSocketsBindToAChosenPort)
{
    oxa.network->bEmulateLocalhost = false;
    NetConnection a(NetAddress(LOCALHOST_IP, 0));
    NetConnection b(NetAddress(LOCALHOST_IP, 0));
    EXPECT_FALSE(a.bEmulated);
    EXPECT_NE(a.address.getPort(), 0);
    EXPECT_EQ(a.receive(), nullptr);
    send(a, "over the wire", b.address);
    EXPECT_EQ(received(waitForDatagram(b)), "over the wire");
    EXPECT_EQ(oxa.network->emulatedQueue.countChildren(), 0);
}

// Anyone can send an empty datagram to the port: it must not read as "nothing
// waiting" and end the host's receive loop before the datagrams behind it.
TEST_F(NetConnectionTest, AnEmptyDatagramDoesNotHideTheNextOne)
{
    oxa.network->bEmulateLocalhost = false;
    NetConnection a(NetAddress(LOCALHOST_IP, 0));
    NetConnection b(NetAddress(LOCALHOST_IP, 0));
    send(a, "one", b.address);
    send(a, "", b.address);
    send(a, "two", b.address);
    EXPECT_EQ(received(waitForDatagram(b)), "one");
    // Loopback has long delivered the other two by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(received(b.receive()), "two");
    EXPECT_EQ(b.receive(), nullptr);
}

TEST(OxaNetwork, SocketErrorNames)
{
    FakeClock clock;
    Oxa oxa(clock);
    MemoryBuffer empty;
    MemoryIniFile settings(empty);
    OxaNetwork network(settings);
    EXPECT_EQ(network.getWSAErrorString(EWOULDBLOCK), u"EAGAIN");
    EXPECT_EQ(network.getWSAErrorString(12345), u"");
}

}  // namespace
