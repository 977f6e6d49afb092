#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "game/app/GameGlobal.h"
#include "game/app/Loader.h"
#include "game/app/LoaderSteps.h"
#include "game/app/ResourceTable.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// The loader's steps by what they load, in step order.
struct Phase {
    std::string name;
    int steps;
};

std::vector<Phase> loadingPhases()
{
    int streams = 0;
    int textures = 0;
    int sounds = 0;
    for (const ResourceEntry& entry : resourceTable()) {
        if (entry.kind == ResourceEntry::Kind::Stream)
            ++streams;
        else if (entry.kind == ResourceEntry::Kind::Texture)
            textures += entry.bStartup ? 0 : 1;
        else
            ++sounds;
    }
    const int fonts = int(GAME_FONTS.size());
    // The settings and the start of the menu music come with the streams,
    // the choice and selection of the language with the font pages.
    return {{"ms_first_frame", 1}, {"ms_streams", streams + 2}, {"ms_textures", textures},
            {"ms_sounds", sounds},  {"ms_font_pages", 2 + fonts}, {"ms_fonts", fonts},
            {"ms_start_up_screens", 1}};
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The game's start-up on the null display: the engine and the game built,
// then every step of the loader run, with the time of each kind of step as
// a counter (milliseconds per start-up). Delayed loading is the engine's
// default, so sounds are checked rather than decoded and textures are
// uploaded at their first use; the font pages are decoded, as their source
// images stay in memory.
void BM_GameStartUp(benchmark::State& state)
{
    ScratchFolder scratch;
    const std::vector<Phase> phases = loadingPhases();
    std::vector<double> totals(phases.size());
    double engineTotal = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto engine = std::make_unique<Oxa>();
        auto game = std::make_unique<GameGlobal>();
        game->initPreLoader();
        engineTotal += millisecondsSince(start);
        Loader& loader = dynamic_cast<Loader&>(*game->contextManager->getTop());
        for (size_t i = 0; i < phases.size(); ++i) {
            start = std::chrono::steady_clock::now();
            for (int step = 0; step < phases[i].steps; ++step)
                loader.loadStuff(false);
            totals[i] += millisecondsSince(start);
        }
        state.PauseTiming();
        game.reset();
        engine.reset();
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["ms_engine_and_game"] = engineTotal / runs;
    for (size_t i = 0; i < phases.size(); ++i)
        state.counters[phases[i].name] = totals[i] / runs;
}
BENCHMARK(BM_GameStartUp)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
