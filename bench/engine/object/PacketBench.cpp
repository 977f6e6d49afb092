#include "PlainCoder.h"
#include "engine/object/Packet.h"
#include "support/SideBySide.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

namespace {

// One replicated object's worth of state as the command stream carries it:
// an id, a state, a position and speed as 16-bit floats, a few flags, a
// score, a colour and now and then a name. Its coding runs through one
// cursor of its direction, as a record's coding does in the engine. Both
// coders' record functions go inline into their loops, each loop a function
// of its own: left to itself the compiler inlines the plain coder's smaller
// ones and not the packet's, and would time a call per record against none.
struct Record {
    int32_t id = 0;
    int32_t state = 0;
    float x = 0, y = 0, speed = 0;
    bool bAlive = false, bFiring = false, bShielded = false;
    int32_t score = 0;
    uint32_t colour = 0;
    double time = 0;
    std::u16string name;

    [[gnu::always_inline]] void code(Packet& packet, bool bWithName)
    {
        packet.codeRecord([&](auto& cursor) [[gnu::always_inline]] {
            cursor.doUInt(id);
            cursor.doInt(state);
            cursor.doFloat16(x);
            cursor.doFloat16(y);
            cursor.doFloat16(speed);
            cursor.doBool(bAlive);
            cursor.doBool(bFiring);
            cursor.doBool(bShielded);
            cursor.doUInt(score);
            cursor.doDWORD(colour);
            cursor.doDoubleAsFloat(time);
            if (bWithName)
                cursor.doUString(name, 32);
        });
    }

    [[gnu::always_inline]] void write(plain::Writer& out, bool bWithName) const
    {
        out.uint(uint32_t(id));
        out.sint(state);
        out.half(x);
        out.half(y);
        out.half(speed);
        out.bit(bAlive);
        out.bit(bFiring);
        out.bit(bShielded);
        out.uint(uint32_t(score));
        out.dword(colour);
        out.dword(std::bit_cast<uint32_t>(float(time)));
        if (bWithName)
            out.text(name);
    }

    [[gnu::always_inline]] void read(plain::Reader& in, bool bWithName)
    {
        id = int32_t(in.uint());
        state = in.sint();
        x = in.half();
        y = in.half();
        speed = in.half();
        bAlive = in.bit();
        bFiring = in.bit();
        bShielded = in.bit();
        score = int32_t(in.uint());
        colour = in.dword();
        time = double(std::bit_cast<float>(in.dword()));
        if (bWithName)
            in.text(name, 32);
    }

    bool operator==(const Record&) const = default;

    // What a reader gets back: positions and speed narrowed to 16 bits.
    Record asSent() const
    {
        Record sent = *this;
        for (float* v : {&sent.x, &sent.y, &sent.speed})
            *v = plain::fromHalf(plain::toHalf(*v));
        return sent;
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

[[gnu::noinline]] void writeAll(Packet& packet, std::vector<Record>& records)
{
    packet.reset();
    for (size_t i = 0; i < records.size(); ++i)
        records[i].code(packet, i % 8 == 0);
}

[[gnu::noinline]] size_t writeAllPlain(std::vector<uint8_t>& buffer, const std::vector<Record>& records)
{
    plain::Writer out(buffer.data(), buffer.size());
    for (size_t i = 0; i < records.size(); ++i)
        records[i].write(out, i % 8 == 0);
    return out.size();
}

[[gnu::noinline]] bool readAll(Packet& packet, int length, std::vector<Record>& records)
{
    packet.reset();
    packet.setReceived(length);
    for (size_t i = 0; i < records.size(); ++i)
        records[i].code(packet, i % 8 == 0);
    return !packet.isFailed();
}

[[gnu::noinline]] bool readAllPlain(const std::vector<uint8_t>& buffer, size_t length, std::vector<Record>& records)
{
    plain::Reader in(buffer.data(), length);
    for (size_t i = 0; i < records.size(); ++i)
        records[i].read(in, i % 8 == 0);
    return !in.failed();
}

// Both coders write the same records; their bytes must agree before either is
// timed.
struct Written {
    explicit Written(std::vector<Record>& records)
        : packet(Packet::FLAG_NETWORK), plainBytes(size_t(Packet::DEFAULT_CAPACITY))
    {
        writeAll(packet, records);
        plainLength = writeAllPlain(plainBytes, records);
    }

    bool agree() const
    {
        return size_t(packet.getLength()) == plainLength &&
               std::equal(plainBytes.begin(), plainBytes.begin() + std::ptrdiff_t(plainLength), packet.data());
    }

    Packet packet;
    std::vector<uint8_t> plainBytes;
    size_t plainLength = 0;
};

// The packet's and the plain coder's time per record, alternated in each
// iteration, and the plain coder's time over the packet's.
void BM_PacketWrite(benchmark::State& state)
{
    std::vector<Record> records = makeRecords(RECORDS);
    Written written(records);
    if (!written.agree())
        state.SkipWithError("the packet and the plain coder wrote different bytes");
    SideBySide timing;
    for (auto _ : state) {
        timing.engine([&] {
            writeAll(written.packet, records);
            benchmark::DoNotOptimize(written.packet.data());
        });
        timing.baseline([&] {
            benchmark::DoNotOptimize(writeAllPlain(written.plainBytes, records));
            benchmark::ClobberMemory();
        });
    }
    timing.report(state, "packet", "plain", RECORDS);
    state.SetBytesProcessed(int64_t(state.iterations()) * written.packet.getLength());
}
BENCHMARK(BM_PacketWrite);

void BM_PacketRead(benchmark::State& state)
{
    std::vector<Record> source = makeRecords(RECORDS);
    Written written(source);
    if (!written.agree())
        state.SkipWithError("the packet and the plain coder wrote different bytes");
    const int length = written.packet.getLength();
    std::vector<Record> expected;
    for (size_t i = 0; i < source.size(); ++i) {
        expected.push_back(source[i].asSent());
        if (i % 8 != 0)
            expected.back().name.clear();
    }
    std::vector<Record> read(source.size());
    std::vector<Record> plainRead(source.size());
    bool bReadBack = true;
    SideBySide timing;
    for (auto _ : state) {
        timing.engine([&] {
            bReadBack &= readAll(written.packet, length, read);
            benchmark::DoNotOptimize(read.data());
        });
        timing.baseline([&] {
            bReadBack &= readAllPlain(written.plainBytes, written.plainLength, plainRead);
            benchmark::DoNotOptimize(plainRead.data());
        });
    }
    if (!bReadBack || read != expected || plainRead != expected)
        state.SkipWithError("a read did not give back what was written");
    timing.report(state, "packet", "plain", RECORDS);
    state.SetBytesProcessed(int64_t(state.iterations()) * length);
}
BENCHMARK(BM_PacketRead);

}  // namespace
