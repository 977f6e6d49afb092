/*
 * Runs a server and its clients in one process and times the server's share of a network tick. The
 * objects are registered and hung under the server's root first, then untimed ticks let the
 * clients join before the loop starts. Each timed round calls rpc_local_setValue on every object
 * and ticks the server, with THEROLE set to the server for the calls. The traffic figure is the
 * difference between two readings of bytesSent.
 */
#include "engine/app/Oxa.h"
#include "engine/net/Client.h"
#include "engine/net/NetConnection.h"
#include "engine/net/Server.h"
#include "engine/object/RootObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// A replicated object whose state changes every network tick (outside the
// anonymous namespace: its call class is a template over its method).
class BenchThing : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    void netSerializeContents(Packet& packet) override
    {
        // The base class's state goes first and the value after it; this order is the object's
        // layout in the packet.
        OxaBase::netSerializeContents(packet);
        packet.doInt(value);
    }

    void local_setValue(int32_t newValue) { value = newValue; }
    OXA_RPC(BenchThing, local_setValue, RPC::EVERY_PEER)

    int32_t value = 0;
};

namespace {

class BenchServer : public Server {
public:
    BenchServer() : Server(GAME_LAN, 4, u"Kestrov", 4.22, u"Host", NETWORK_TICK_PERIOD) {}

protected:
    RootObject* createRootObject() override { return new RootObject; }
};

template <class Role>
void connect(Role& role)
{
    role.connection = new NetConnection(NetAddress(LOCALHOST_IP, 0));
    // The flag gives the role the connection allocated above, which is why nothing in this
    // benchmark deletes it.
    role.bOwnsConnection = true;
}

int64_t bytesSent(const NetConnection& connection)
{
    NetConnection& counted = const_cast<NetConnection&>(connection);
    // A statement of its own, so that this call surely runs before statsTotal is read; within one
    // sum the order would be open.
    const int current = counted.getCurrentStats().bytesOut;
    return int64_t(counted.statsTotal.bytesOut) + current;
}

}  // namespace

OXA_REGISTER_CLASS_ID(BenchThing, 0x7E57B001, OxaBase);
OXA_REGISTER_RPC(BenchThing, local_setValue, 0x7E57B002);

// One network tick of a server with four clients over the emulated local
// host, 500 replicated objects each changing its state by a call. The
// clients' ticks are not timed.
static void BM_ServerNetworkTick(benchmark::State& state)
{
    constexpr int CLIENTS = 4;
    const int objects = int(state.range(0));
    RuntimeClassManager::getInstance()->buildClassArray();
    Oxa engine;
    auto server = std::make_unique<BenchServer>();
    connect(*server);
    server->start();
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < CLIENTS; ++i) {
        clients.push_back(
            std::make_unique<Client>(NetHost::GAME_LAN, u"Kestrov", 4.22, u"Pilot", NetRole::NETWORK_TICK_PERIOD));
        connect(*clients.back());
        // The clients aim at the address of the server's connection, so the server has to be
        // connected before this loop.
        clients.back()->start(server->connection->address);
    }
    std::vector<BenchThing*> things;
    THEROLE = server.get();
    for (int i = 0; i < objects; ++i) {
        auto* thing = new BenchThing;
        // The object is registered before it is passed as the argument of a call.
        server->registerObject(thing);
        server->root->rpc_local_addChild(thing);
        things.push_back(thing);
    }
    THEROLE = nullptr;

    double time = 0;
    const auto tickClients = [&] {
        for (auto& client : clients)
            client->tick(time, NetRole::NETWORK_TICK_PERIOD);
    };
    // Server and clients share one clock here, and the server ticks first in each step.
    for (int i = 0; i < 40; ++i) {
        time += NetRole::NETWORK_TICK_PERIOD;
        server->tick(time, NetRole::NETWORK_TICK_PERIOD);
        tickClients();
    }
    if (server->getNodeCount() != CLIENTS)
        state.SkipWithError("the clients did not join");

    // Read after the joining ticks, so their traffic stays out of bytesPerTick.
    const int64_t bytesBefore = bytesSent(*server->connection);
    int32_t round = 0;
    for (auto _ : state) {
        // A new number each round, so every object's value really changes: 1 in the first
        // iteration, 2 in the second.
        ++round;
        THEROLE = server.get();
        for (BenchThing* thing : things)
            thing->rpc_local_setValue(round);
        time += NetRole::NETWORK_TICK_PERIOD;
        server->tick(time, NetRole::NETWORK_TICK_PERIOD);
        state.PauseTiming();
        tickClients();
        state.ResumeTiming();
    }
    state.counters["bytesPerTick"] =
        benchmark::Counter(double(bytesSent(*server->connection) - bytesBefore) / double(state.iterations()));
    // Clients go first, then the server, both while the engine still exists.
    clients.clear();
    server.reset();
}
BENCHMARK(BM_ServerNetworkTick)->Arg(500)->Unit(benchmark::kMicrosecond);
