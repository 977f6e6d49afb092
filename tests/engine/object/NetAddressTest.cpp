/*
 * Checks how address text becomes an IP number and a port and back, then sends a real datagram
 * between two sockets on the loopback interface. The socket test needs a system that lets it bind
 * local ports.
 */
#include "engine/object/NetAddress.h"

#include "platform/UdpSocket.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

TEST(NetAddress, ParsesAndPrints)
{
    struct Case {
        std::u16string text;
        uint32_t ip;
        uint16_t port;
    };
    const Case cases[] = {
        {u"10.0.0.5:23016", 0x0A000005, 23016},
        {u"localhost:7", LOCALHOST_IP, 7},
        {u"192.168.1.20", 0xC0A80114, 0},
        {u"10.1.2.3:abc", 0x0A010203, 0},
        {u"no-such-host.invalid:80", LOCALHOST_IP, 0},
    };
    for (const Case& c : cases) {
        const NetAddress address(c.text);
        EXPECT_EQ(address.getIP(), c.ip);
        EXPECT_EQ(address.getPort(), c.port);
    }
    EXPECT_EQ(NetAddress(0xC0A80114, 23016).toString(), u"192.168.1.20:23016");
    EXPECT_EQ(NetAddress().toString(), u"0.0.0.0:0");
}

TEST(UdpSocket, DatagramsTravelOverLoopback)
{
    platform::UdpSocket receiver;
    platform::UdpSocket sender;
    uint16_t receiverPort = 0;
    uint16_t senderPort = 0;
    // The port goes in as 0 and comes back as the one bound, which the sends and checks below rely
    // on.
    ASSERT_TRUE(receiver.open(LOCALHOST_IP, receiverPort, 262144).ok);
    ASSERT_TRUE(sender.open(LOCALHOST_IP, senderPort, 262144).ok);
    EXPECT_NE(receiverPort, 0) << "port 0 binds a port of the system's choice";

    char buffer[64];
    uint32_t ip = 0;
    uint16_t port = 0;
    int error = 0;
    EXPECT_EQ(receiver.receiveFrom(buffer, sizeof buffer, ip, port, error), 0) << "nothing waits, nothing blocks";

    ASSERT_TRUE(sender.sendTo("ping", 4, LOCALHOST_IP, receiverPort).ok);
    int n = 0;
    // Loopback delivery is quick but not instant on a busy machine.
    for (int attempt = 0; attempt < 2000 && n == 0; ++attempt) {
        n = receiver.receiveFrom(buffer, sizeof buffer, ip, port, error);
        if (n == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::string(buffer, 4), "ping");
    EXPECT_EQ(ip, LOCALHOST_IP);
    EXPECT_EQ(port, senderPort);

    platform::UdpSocket clash;
    // A copy, because open takes the port as a variable it can write to.
    uint16_t taken = receiverPort;
    const platform::UdpSocket::Result result = clash.open(LOCALHOST_IP, taken, 262144);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(platform::errorName(result.error), "EADDRINUSE");
    EXPECT_STREQ(result.call, "bind");
}

}  // namespace
