#pragma once

#include "engine/net/NetConnection.h"
#include "engine/net/OxaNetwork.h"
#include "engine/object/Packet.h"
#include "game/core/MessageViewer.h"
#include "game/menu/MenuFixture.h"
#include "game/matchmaking/ContextNetManager.h"
#include "game/matchmaking/MasterServerDatagrams.h"

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The loaded game with matchmaking screens that the test owns and ticks
// itself, several at once when they stand for several computers. Network
// games use real sockets on the loopback.
class NetManagerTest : public MenuTest {
protected:
    using Screens = std::initializer_list<ContextNetManager*>;

    // Before the fixtures' own sockets are made.
    NetManagerTest() { engine->network->bEmulateLocalhost = false; }

    void SetUp() override
    {
        MenuTest::SetUp();
        engine->network->bEmulateLocalhost = false;
        savedLocalNetwork = ContextNetManager::localNetworkAddress;
    }

    void TearDown() override
    {
        ContextNetManager::localNetworkAddress = savedLocalNetwork;
        MenuTest::TearDown();
    }

    static std::unique_ptr<ContextNetManager> open(int gameType, bool bFriendsGame = false, bool bDoNotMatch = false)
    {
        return std::make_unique<ContextNetManager>(gameType, bFriendsGame, bDoNotMatch);
    }

    // One frame of the program: each screen in turn, with a moment for the
    // loopback to carry what the one before sent.
    void frame(Screens screens)
    {
        script.runFrame();
        engine->frameNumber = script.frameNumber;
        engine->timer->wait();
        for (ContextNetManager* screen : screens) {
            screen->tickScreen(0, 0);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    // Frames until the condition holds; false when the time runs out.
    bool runUntil(Screens screens, const std::function<bool()>& done, double seconds)
    {
        for (double waited = 0; waited < seconds; waited += script.frameSeconds) {
            frame(screens);
            if (done())
                return true;
        }
        return false;
    }

    void runFor(Screens screens, double seconds)
    {
        runUntil(screens, [] { return false; }, seconds);
    }

    static std::vector<std::u16string> lines(const ContextNetManager& screen)
    {
        return {screen.messageViewer->lines.begin(), screen.messageViewer->lines.end()};
    }

    static std::u16string newest(const ContextNetManager& screen)
    {
        return screen.messageViewer->lines.empty() ? u"" : screen.messageViewer->lines.back();
    }

    NetAddress savedLocalNetwork;
};

// A socket that stands where the master server should be: it sees what the
// games send and answers as the test tells it.
class FakeMasterServer {
public:
    FakeMasterServer() : socket(NetAddress(LOCALHOST_IP, 0)) {}

    NetAddress address() const { return NetAddress(LOCALHOST_IP, socket.address.getPort()); }

    // The datagrams received so far, as bytes, with their senders.
    struct Received {
        std::vector<uint8_t> bytes;
        NetAddress from;
    };
    std::vector<Received>& collect()
    {
        while (Packet* datagram = socket.receive())
            received.push_back({{datagram->data(), datagram->data() + datagram->getLength()}, datagram->address});
        return received;
    }

    // The heartbeats among them, read back.
    std::vector<MasterServerDatagrams::Heartbeat> heartbeats()
    {
        std::vector<MasterServerDatagrams::Heartbeat> list;
        for (const Received& datagram : collect()) {
            Packet packet(Packet::FLAG_NETWORK, int(datagram.bytes.size()));
            std::copy(datagram.bytes.begin(), datagram.bytes.end(), packet.data());
            packet.setReceived(int(datagram.bytes.size()));
            int32_t type = -1;
            MasterServerDatagrams::Heartbeat heartbeat;
            if (MasterServerDatagrams::readTypeAfterMarker(packet, type) &&
                type == MasterServerDatagrams::TYPE_HEARTBEAT &&
                MasterServerDatagrams::readHeartbeatBody(packet, heartbeat))
                list.push_back(heartbeat);
        }
        return list;
    }

    void send(const std::function<void(Packet&)>& write, const NetAddress& to)
    {
        Packet datagram(Packet::FLAG_NETWORK, Packet::BUFFERSIZE);
        write(datagram);
        socket.sendRaw(datagram, to);
    }

    NetConnection socket;
    std::vector<Received> received;
};
