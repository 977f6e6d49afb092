#include "engine/app/Oxa.h"
#include "engine/net/NetHost.h"
#include "engine/net/Node.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<Packet> chunkOf(int32_t sequence, bool bMoreParts)
{
    auto chunk = std::make_unique<Packet>(Packet::FLAG_NETWORK, 16);
    chunk->setReceived(16);
    chunk->sequence = sequence;
    chunk->bMoreParts = bMoreParts;
    return chunk;
}

}  // namespace

// One chunk arriving in order while others wait at the far end of the window
// for a gap before them: a peer can keep that many waiting, and the chunks
// it sends in order must cost the same however many they are.
static void BM_InOrderChunkWhileOthersWait(benchmark::State& state)
{
    const int waiting = int(state.range(0));
    Oxa engine;
    NetHost host(NetHost::GAME_LAN, true, u"Kestrov", 4.22, u"Host");
    Node node(host);
    const int32_t firstWaiting = Node::ARRIVAL_WINDOW - waiting + 1;
    for (int32_t sequence = firstWaiting; sequence <= Node::ARRIVAL_WINDOW; ++sequence)
        node.newIncoming(chunkOf(sequence, false));
    for (auto _ : state) {
        if (node.sequenceIn + 1 == firstWaiting - 1) {
            state.PauseTiming();
            node.sequenceIn = 0;
            host.inQready.clear();
            state.ResumeTiming();
        }
        node.newIncoming(chunkOf(node.sequenceIn + 1, false));
    }
    if (int(node.inQarrived.size()) != waiting)
        state.SkipWithError("the waiting chunks moved");
}
BENCHMARK(BM_InOrderChunkWhileOthersWait)->Arg(0)->Arg(4000);

// One chunk of messages that are cut into that many chunks: joining a long
// message costs each of its chunks no more than a short one does.
static void BM_ChunkOfALongMessage(benchmark::State& state)
{
    const int chunksPerMessage = int(state.range(0));
    Oxa engine;
    NetHost host(NetHost::GAME_LAN, true, u"Kestrov", 4.22, u"Host");
    Node node(host);
    for (auto _ : state) {
        const bool bMore = (node.sequenceIn + 1) % chunksPerMessage != 0;
        node.newIncoming(chunkOf(node.sequenceIn + 1, bMore));
        host.inQready.clear();
    }
}
BENCHMARK(BM_ChunkOfALongMessage)->Arg(1)->Arg(512);
