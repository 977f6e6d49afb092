#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/RecordingRenderDevice.h"
#include "engine/media/VertexBatch.h"
#include "game/app/GameGlobal.h"
#include "game/app/Loader.h"
#include "game/frontend/ContextMain.h"
#include "support/FakeClock.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

// Frames the menu plays before it is measured: its buttons have flown in and
// its glows are running.
constexpr int SETTLING_FRAMES = 300;
constexpr int MEASURED_FRAMES = 1000;

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The game loaded on the null display with a named player, its start-up
// screens skipped, so that the main menu is on top as a player leaves it.
class IdleMenu {
public:
    IdleMenu()
    {
        game->initPreLoader();
        Loader& loader = dynamic_cast<Loader&>(*game->contextManager->getTop());
        while (loader.stepCounter < loader.total)
            frame();
        ProfileManager& profiles = game->profileManager;
        while (profiles.countProfiles() > 0)
            profiles.deleteProfile(0);
        profiles.createProfile(u"Pilot");
        profiles.selectProfile(0);
        for (int guard = 0; guard < 100 && !onMainMenu(); ++guard) {
            if (Context* top = game->contextManager->getTop())
                top->bFinished = true;
            frame();
        }
        for (int settling = 0; settling < SETTLING_FRAMES; ++settling)
            frame();
    }

    // One frame of the main loop: tick, draw and the wait for the next
    // frame, which moves the stand-still clock on by a frame.
    void frame()
    {
        engine->frame(game->contextManager);
        if (auto* recorder = dynamic_cast<RecordingRenderDevice*>(&engine->pOxaGraphics->device()))
            recorder->calls.clear();
    }

    bool onMainMenu() const { return dynamic_cast<ContextMain*>(game->contextManager->getTop()) != nullptr; }

private:
    ScratchFolder folder;
    FakeClock clock;
    std::unique_ptr<Oxa> engine = std::make_unique<Oxa>(clock);
    // Goes before the engine.
    std::unique_ptr<GameGlobal> game = std::make_unique<GameGlobal>();
};

// One frame of the idle main menu as the main loop runs it (the logo, its
// glows, the starfield, the greeting and the buttons, drawn onto the null
// display's recording device), to set beside BM_HeaviestWave's client frame
// in the same run: the menu should cost no more than the busiest wave.
void BM_IdleMainMenu(benchmark::State& state)
{
    IdleMenu menu;
    if (!menu.onMainMenu()) {
        state.SkipWithError("the main menu did not come on top");
        return;
    }
    VertexBatch& batch = VertexBatch::instance();
    const int callsBefore = batch.drawCalls;
    for (auto _ : state) {
        const double start = threadSeconds();
        menu.frame();
        state.SetIterationTime(threadSeconds() - start);
    }
    if (!menu.onMainMenu())
        state.SkipWithError("the main menu left the top");
    state.counters["draws/frame"] = double(batch.drawCalls - callsBefore) / double(state.iterations());
}
BENCHMARK(BM_IdleMainMenu)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_FRAMES);

}  // namespace
