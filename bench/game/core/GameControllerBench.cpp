#include "support/ScratchGame.h"

#include <benchmark/benchmark.h>

namespace {

// The cost of one frame of a four-player game over the emulated local host:
// the host and the four clients each tick their game controller, with
// stand-in waves flying. A run is the first 100 s of a game: the chapter
// intro and the first waves, not the frames after the campaign's end.
void BM_FourPlayerFrame(benchmark::State& state)
{
    ScratchGame game({.kind = GameSetup::Kind::NETWORK, .players = 4});
    if (!game.join()) {
        state.SkipWithError("the players did not join");
        return;
    }
    for (auto _ : state)
        game.step();
}
BENCHMARK(BM_FourPlayerFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
