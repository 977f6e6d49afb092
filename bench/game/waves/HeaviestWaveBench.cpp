#include "engine/net/NetConnection.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "harness/Pilot.h"
#include "support/ScratchGame.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

namespace {

// The campaign's heaviest wave for a client: the dance round the
// checkerboard's squares, with up to 146 enemies and enemy shots alive at
// once. Surveyed over the first 20 s of all 120 waves with four pilots, a
// client's tick and draw took 249 us a frame on average there (977 us in its
// busiest second), against 211 us at most in any other wave; what a client
// receives per network tick differs little from wave to wave (125 to 153
// bytes, the most in the supernova's rocks).
constexpr int HEAVIEST_WAVE = 82;
// The longest wait, in frames from joining, for the wave's enemies to fly in.
constexpr int ARRIVAL_LIMIT = 1200;
// The frames measured from the moment the enemies fly in: the wave's
// busiest stretch, over before a solo pilot or four pilots clear it.
constexpr int MEASURED_FRAMES = 420;
// The lossy link's one-way delay: an ordinary Internet link.
constexpr double LOSSY_DELAY = 0.05;

// The processor time of this thread: the machine is shared, and the time
// other programs take from the core is not the game's.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double secondsSince(double& mark)
{
    const double now = threadSeconds();
    const double seconds = now - mark;
    mark = now;
    return seconds;
}

int32_t bytesReceived(const NetRole& role)
{
    return role.connection ? role.connection->statsTotal.bytesIn : 0;
}

int32_t bytesSent(const NetRole& role)
{
    return role.connection ? role.connection->statsTotal.bytesOut : 0;
}

int aliveInFight(HeadlessGame& game)
{
    const GameController* controller = HeadlessGame::rootOf(game.host())->gameController;
    return controller ? controller->enemies->countChildren() + controller->enemyShots->countChildren() : 0;
}

// The first client shows the game; every player flies a pilot and nothing
// hits the ships, so that the whole crowd stays on screen. The iteration
// time is the first client's tick and draw of one frame, the figure a
// player's computer must keep small; the host's tick, the client's parts,
// its draw calls and what every client receives and sends are counters,
// the latter in kilobits a second with the datagrams' IPv4 and UDP headers.
// Over a link that loses datagrams (half a round trip's delay, give or take
// a tenth of it), what goes again counts too.
void BM_HeaviestWave(benchmark::State& state, GameSetup::Kind kind, int players, double loss = 0)
{
    ScratchGame game({.kind = kind,
                      .players = players,
                      .loss = loss,
                      .delay = loss > 0 ? LOSSY_DELAY : 0,
                      .jitter = loss > 0 ? LOSSY_DELAY / 5 : 0,
                      .startWave = HEAVIEST_WAVE,
                      .bFirstClientShows = true});
    if (!game.join()) {
        state.SkipWithError("the players did not join");
        return;
    }
    game.shipsOnlyWatch();
    std::vector<Pilot> pilots;
    for (int player = 0; player < game.clientCount(); ++player)
        pilots.emplace_back(game, player);
    const auto fly = [&pilots] {
        for (Pilot& pilot : pilots)
            pilot.fly();
    };
    for (int arrival = 0; arrival < ARRIVAL_LIMIT && aliveInFight(game) == 0; ++arrival) {
        fly();
        game.step();
    }
    if (aliveInFight(game) == 0) {
        state.SkipWithError("the wave's enemies did not fly in");
        return;
    }

    std::vector<int32_t> bytesBefore;
    std::vector<int32_t> sentBefore;
    for (int index = 0; index < game.clientCount(); ++index) {
        bytesBefore.push_back(bytesReceived(game.client(index)));
        sentBefore.push_back(bytesSent(game.client(index)));
    }
    const int ticksBefore = game.hostTicks;
    double hostSeconds = 0;
    double tickSeconds = 0;
    double drawSeconds = 0;
    long drawCalls = 0;
    long alive = 0;
    for (auto _ : state) {
        fly();
        game.beginFrame();
        double mark = threadSeconds();
        game.tickHost();
        hostSeconds += secondsSince(mark);
        game.tickClient(0);
        const double tick = secondsSince(mark);
        drawCalls += game.drawClient(0);
        const double draw = secondsSince(mark);
        for (int index = 1; index < game.clientCount(); ++index)
            game.tickClient(index);
        tickSeconds += tick;
        drawSeconds += draw;
        alive += aliveInFight(game);
        state.SetIterationTime(tick + draw);
    }

    if (HeadlessGame::rootOf(game.host())->gameController->waveIndex != HEAVIEST_WAVE) {
        state.SkipWithError("the wave was over before the frames measured");
        return;
    }
    const double frames = double(state.iterations());
    const double gameSeconds = frames * HeadlessGame::FRAME;
    const double networkTicks = double(game.hostTicks - ticksBefore);
    double bytes = 0;
    double sent = 0;
    for (int index = 0; index < game.clientCount(); ++index) {
        bytes += double(bytesReceived(game.client(index)) - bytesBefore[size_t(index)]);
        sent += double(bytesSent(game.client(index)) - sentBefore[size_t(index)]);
    }
    const double bytesPerClient = bytes / game.clientCount();
    state.counters["host_tick_us"] = hostSeconds / frames * 1e6;
    state.counters["client_tick_us"] = tickSeconds / frames * 1e6;
    state.counters["client_draw_us"] = drawSeconds / frames * 1e6;
    state.counters["draws/frame"] = double(drawCalls) / frames;
    state.counters["alive/frame"] = double(alive) / frames;
    state.counters["client_bytes/s"] = bytesPerClient / gameSeconds;
    state.counters["client_bytes/tick"] = networkTicks > 0 ? bytesPerClient / networkTicks : 0;
    state.counters["client_kbit/s"] = 8 * (bytes + sent) / game.clientCount() / gameSeconds / 1000;
}

BENCHMARK_CAPTURE(BM_HeaviestWave, solo, GameSetup::Kind::SOLO, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES);
BENCHMARK_CAPTURE(BM_HeaviestWave, four_players, GameSetup::Kind::NETWORK, 4)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES);
BENCHMARK_CAPTURE(BM_HeaviestWave, four_players_10_percent_lost, GameSetup::Kind::NETWORK, 4, 0.1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES);

}  // namespace
