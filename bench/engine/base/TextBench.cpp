/*
 * Times three helpers on their own: formatting a wide log line, converting text to UTF-8 and back,
 * and taking an MD5 digest. The last two take their input size from Arg and report a byte rate.
 * Every result passes through DoNotOptimize, so the compiler cannot drop the work.
 */
#include "engine/base/FormatString.h"
#include "engine/base/Md5.h"
#include "engine/base/StringUtil.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A typical log line: the function name, the message, a few numbers.
void BM_FormatLogLine(benchmark::State& state)
{
    const std::u16string function = u"Oxa::changeOXAmode";
    for (auto _ : state) {
        std::u16string line = formatString(u"%s(): Mode %d -> %d after %.3lf s (%s)", function, 2, 3, 12.5,
                                           u"Mode change complete");
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_FormatLogLine);

void BM_Utf8RoundTrip(benchmark::State& state)
{
    const std::u16string text(size_t(state.range(0)), u'\u00e9');
    for (auto _ : state) {
        std::u16string back = utf8ToWide(wideToUtf8(text));
        benchmark::DoNotOptimize(back);
    }
    // The character takes two bytes in UTF-16 and in UTF-8 alike, and the trip counts once:
    // Arg(64) adds 128 bytes per iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_Utf8RoundTrip)->Arg(64)->Arg(4096);

void BM_Md5(benchmark::State& state)
{
    const std::vector<uint8_t> bytes(size_t(state.range(0)), 0x5A);
    uint8_t digest[16];
    for (auto _ : state) {
        md5Digest(digest, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Md5)->Arg(1 << 10)->Arg(1 << 20);

}  // namespace
