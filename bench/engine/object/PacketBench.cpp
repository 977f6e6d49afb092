#include "engine/object/Packet.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// One replicated object's worth of state as the command stream carries it:
// an id, a state, a position and speed as 16-bit floats, a few flags, a
// score, a colour and now and then a name.
struct Record {
    int32_t id = 0;
    int32_t state = 0;
    float x = 0, y = 0, speed = 0;
    bool bAlive = false, bFiring = false, bShielded = false;
    int32_t score = 0;
    uint32_t colour = 0;
    double time = 0;
    std::u16string name;

    void code(Packet& packet, bool bWithName)
    {
        packet.doUInt(id);
        packet.doInt(state);
        packet.doFloat16(x);
        packet.doFloat16(y);
        packet.doFloat16(speed);
        packet.doBool(bAlive);
        packet.doBool(bFiring);
        packet.doBool(bShielded);
        packet.doUInt(score);
        packet.doDWORD(colour);
        packet.doDoubleAsFloat(time);
        if (bWithName)
            packet.doUString(name, 32);
    }
};

std::vector<Record> makeRecords(int n)
{
    std::vector<Record> records(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Record& r = records[size_t(i)];
        r.id = 2 + i;
        r.state = i % 7 - 3;
        r.x = float(i % 800) - 400.5f;
        r.y = float(i % 480) * 0.75f;
        r.speed = 120.0f + float(i % 13);
        r.bAlive = i % 2;
        r.bFiring = i % 3 == 0;
        r.bShielded = i % 5 == 0;
        r.score = i * 250;
        r.colour = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        r.time = i * 0.05;
        r.name = u"Pilot " + std::u16string(1, char16_t(u'A' + i % 26));
    }
    return records;
}

constexpr int RECORDS = 1000;

void writeAll(Packet& packet, std::vector<Record>& records)
{
    packet.reset();
    for (size_t i = 0; i < records.size(); ++i)
        records[i].code(packet, i % 8 == 0);
}

void BM_PacketWrite(benchmark::State& state)
{
    std::vector<Record> records = makeRecords(RECORDS);
    Packet packet(Packet::FLAG_NETWORK);
    for (auto _ : state) {
        writeAll(packet, records);
        benchmark::DoNotOptimize(packet.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * packet.getLength());
    state.SetItemsProcessed(int64_t(state.iterations()) * RECORDS);
}
BENCHMARK(BM_PacketWrite);

void BM_PacketRead(benchmark::State& state)
{
    std::vector<Record> records = makeRecords(RECORDS);
    Packet packet(Packet::FLAG_NETWORK);
    writeAll(packet, records);
    packet.rewindToRead();
    const int length = packet.getLength();
    std::vector<Record> read(records.size());
    for (auto _ : state) {
        packet.reset();
        packet.setReceived(length);
        for (size_t i = 0; i < read.size(); ++i)
            read[i].code(packet, i % 8 == 0);
        benchmark::DoNotOptimize(read.data());
    }
    if (packet.isFailed() || read.back().score != records.back().score)
        state.SkipWithError("the read did not give back what was written");
    state.SetBytesProcessed(int64_t(state.iterations()) * length);
    state.SetItemsProcessed(int64_t(state.iterations()) * RECORDS);
}
BENCHMARK(BM_PacketRead);

}  // namespace
