/*
 * Joins two message-recording hosts in one process, so that a test can send texts, tamper with the
 * datagrams in between and compare what comes out. The fixture gives each host a node that stands
 * for the other and marks it as already connected. A text sent through sendText waits in the
 * engine's emulated queue, where datagramsInFlight finds it, and is recorded once the receiving
 * host services its network.
 */
#pragma once

#include "engine/app/Oxa.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/net/Node.h"
#include "engine/net/OxaNetwork.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A host that keeps every message it completes and every refusal it hears.
class RecordingHost : public NetHost {
public:
    RecordingHost(bool bServer, const std::u16string& name, double version = 4.22, int limit = 4)
        : NetHost(GAME_LAN, bServer, u"Kestrov", version, name)
    {
        // The limit counts for a server only; a client has room for one node, its server.
        maxNodes = bServer ? limit : 1;
        connection = new NetConnection(NetAddress(LOCALHOST_IP, 0));
        bOwnsConnection = true;
    }

    void processPacket(Packet& message) override
    {
        // Copies the bytes, as the packet belongs to the caller.
        messages.emplace_back(message.data(), message.data() + message.getLength());
    }
    void onConnect(Node*) override { ++connects; }
    void onDisconnect(Node*) override { ++disconnects; }
    void onFailure(const std::u16string& reason) override { failures.push_back(reason); }

    Node* firstNode() const { return static_cast<Node*>(nodes.firstChild); }

    std::vector<std::vector<uint8_t>> messages;
    std::vector<std::u16string> failures;
    int connects = 0;
    int disconnects = 0;
};

// The datagrams on their way through the emulated local host, which tests
// drop, copy, reorder or damage between two hosts.
inline std::vector<EmulatedPacket*> datagramsInFlight()
{
    // Collected before anything is touched, so a caller may delete or requeue datagrams while
    // walking the result.
    std::vector<EmulatedPacket*> list;
    for (BasicLink* link = OXA->network->emulatedQueue.firstChild; link; link = link->next)
        list.push_back(static_cast<EmulatedPacket*>(link));
    return list;
}

// Two hosts joined by hand-made nodes, without a handshake: each has heard
// the other.
class LinkedHosts : public ::testing::Test {
protected:
    LinkedHosts()
    {
        // The ids must be set before join(), which copies the other host's id into the new node.
        a.hostUID = 0x1111;
        b.hostUID = 0x2222;
        toB = join(a, b);
        toA = join(b, a);
    }

    static Node* join(NetHost& from, const NetHost& to)
    {
        auto* node = new Node(from);
        node->nodeUID = to.hostUID;
        node->address = to.connection->address;
        node->bSpoken = true;
        node->bConnected = true;
        from.nodes.addChild(node);
        return node;
    }

    static void sendText(NetHost& from, Node& node, const std::string& text)
    {
        // One byte more than the text, so that an empty text still asks for a buffer of 1.
        Packet message(Packet::FLAG_NETWORK, int(text.size()) + 1);
        message.doBytes(const_cast<char*>(text.data()), int(text.size()));
        from.sendMessage(message, node);
    }

    static std::vector<std::string> texts(const RecordingHost& host)
    {
        std::vector<std::string> list;
        for (const auto& bytes : host.messages)
            list.emplace_back(bytes.begin(), bytes.end());
        return list;
    }

    // Declaration order matters: the engine is built on the clock and must go before it.
    FakeClock clock;
    Oxa engine{clock};
    RecordingHost a{true, u"A"};
    RecordingHost b{false, u"B"};
    Node* toB = nullptr;
    Node* toA = nullptr;
};
