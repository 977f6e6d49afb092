#pragma once

#include "engine/app/Oxa.h"
#include "engine/net/Client.h"
#include "engine/net/NetConnection.h"
#include "engine/net/OxaNetwork.h"
#include "engine/net/Server.h"
#include "engine/object/RootObject.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A replicated object with one value of its own.
class Thing : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    void netSerializeContents(Packet& packet) override;
    void netPostInitialState() override { ++initialStates; }

    void local_setValue(int32_t newValue) { value = newValue; }
    OXA_RPC(Thing, local_setValue, RPC::EVERY_PEER)

    int32_t value = 0;
    int initialStates = 0;
};

// A game root as the game's own carries the next object id, so that a client
// that receives it draws the host's ids; a newcomer reseeds every peer.
class TestRoot : public RootObject {
public:
    OXA_DECLARE_CLASS()

    void netSerializeContents(Packet& packet) override;
    void playerConnected(Node*) override { rpc_local_seedNetRandom(uint32_t(++joins) * 7919u); }

    int joins = 0;
};

class TestServer : public Server {
public:
    explicit TestServer(int limit = 4)
        : Server(GAME_LAN, limit, u"Kestrov", 4.22, u"Host", NetRole::NETWORK_TICK_PERIOD)
    {
    }

protected:
    RootObject* createRootObject() override { return new TestRoot; }
};

// Every role gets its own connection on 127.0.0.1: emulated or real.
template <class Role>
void giveConnection(Role& role)
{
    role.connection = new NetConnection(NetAddress(LOCALHOST_IP, 0));
    role.bOwnsConnection = true;
}

// The tree under a role's root, with ids, classes and values, as text.
std::u16string describeTree(const NetRole& role);

// A server with a few objects and a client that joins it, in one process.
class ServerAndClient : public ::testing::Test {
protected:
    static constexpr double STEP = NetRole::NETWORK_TICK_PERIOD;

    explicit ServerAndClient(bool bEmulated = true);

    void startBoth();
    void frames(int count);
    // Frames until the client holds the initial state; false when it never
    // came.
    bool join();
    Thing* addThing(OxaBase* parent, int32_t value);
    // Spawns, changes, deletes and reseeds on the server.
    void changeWorld(int round);

    FakeClock clock;
    Oxa engine{clock};
    std::unique_ptr<TestServer> server;
    std::unique_ptr<Client> client;
};
