#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/net/Node.h"
#include "engine/net/OxaNetwork.h"
#include "game/core/GameServer.h"
#include "support/ScratchGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Where the forged requests seem to come from: one computer, port after port.
constexpr uint32_t ASKER_IP = 0x0A000007;

std::vector<uint8_t> connectRequest()
{
    Packet request(Packet::FLAG_NETWORK, 256);
    uint32_t marker = Node::CONTROL_MARKER;
    uint32_t type = NetHost::CONNECT_REQUEST;
    std::u16string game = u"Kestrov";
    float version = 4.22f;
    std::u16string name = u"Asker";
    request.doDWORD(marker);
    request.doDWORD(type);
    request.doUString(game, NetHost::MAX_NAME);
    request.doFloat(version);
    request.doUString(name, NetHost::MAX_NAME);
    return {request.data(), request.data() + request.getLength()};
}

// The host's frame of a two-player game over the emulated local host while
// connect requests come at the given rate (a second), each from a port of
// its own and none taking its accept, beside the same game without them. A
// run is 20 s of game time, so the askers' nodes time out and are made
// again several times. Only the host's tick is timed.
void BM_HostFrameUnderConnectFlood(benchmark::State& state)
{
    const int perSecond = int(state.range(0));
    ScratchGame game({.kind = GameSetup::Kind::NETWORK, .players = 2});
    if (!game.join()) {
        state.SkipWithError("the players did not join");
        return;
    }
    GameServer& host = game.host();
    const NetAddress hostAddress = host.connection->address;
    const std::vector<uint8_t> request = connectRequest();
    const int playersBefore = host.getNodeCount();
    int64_t asked = 0;
    int frames = 0;
    int mostNodes = 0;
    uint16_t port = 1024;
    for (auto _ : state) {
        state.PauseTiming();
        game.beginFrame();
        ++frames;
        for (; double(asked) < double(frames) * HeadlessGame::FRAME * perSecond; ++asked) {
            OXA->network->queueEmulatedPacket(request.data(), int(request.size()), NetAddress(ASKER_IP, port),
                                              hostAddress);
            port = uint16_t(port == 65535 ? 1024 : port + 1);
        }
        state.ResumeTiming();
        game.tickHost();
        state.PauseTiming();
        mostNodes = std::max(mostNodes, host.nodes.countChildren());
        for (BasicLink* link = OXA->network->emulatedQueue.firstChild; link;) {
            auto* datagram = static_cast<EmulatedPacket*>(link);
            link = link->next;
            if (datagram->to.getIP() == ASKER_IP)
                delete datagram;
        }
        for (int index = 0; index < game.clientCount(); ++index)
            game.tickClient(index);
        state.ResumeTiming();
    }
    if (host.getNodeCount() != playersBefore)
        state.SkipWithError("the askers changed the players");
    state.counters["mostNodes"] = mostNodes;
}
BENCHMARK(BM_HostFrameUnderConnectFlood)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace
