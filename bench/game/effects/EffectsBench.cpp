/*
 * Measures the CPU cost of ticking and drawing effects, with the device's calls recorded instead
 * of shown. A benchmark builds an EffectScene, fills it with particles or beams and hands it to
 * runFrames, which plays one frame untimed and then times the rest. The frame number drives both
 * the game time and the beams' length. The draw counter belongs to a shared VertexBatch and runs
 * on from scene to scene, so only its difference is reported.
 */
#include "engine/app/Oxa.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/media/Context.h"
#include "engine/media/NullDisplay.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/RecordingRenderDevice.h"
#include "engine/media/VertexBatch.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/ArcBeams.h"
#include "game/effects/CrazyBeam.h"
#include "game/effects/FramedTextures.h"
#include "game/effects/ParticleBurst.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int BURSTS = 25;
constexpr int PARTICLES_PER_BURST = 200;
constexpr int BEAMS = 64;
constexpr double FRAME = 1.0 / 60;
constexpr float TWO_PI = 6.2831855f;

// An engine on the recording device with the effects' pictures registered,
// in a user folder of its own so that the player's log stays untouched.
class EffectScene {
public:
    EffectScene()
    {
        // Set before the engine is built, so that SDL finds the dummy driver if it opens audio;
        // the final 0 keeps a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine = std::make_unique<Oxa>();
        auto display = std::make_unique<NullDisplay>();
        display->modes = {{800, 480, 22, 60}};
        // Taken before the display is moved away. The move hands over only the pointer, so the
        // recorder inside the display keeps its address.
        recorder = &display->recorder;
        settings.setInt(800, u"OxaGraphics", u"videoModeWidth");
        settings.setInt(480, u"OxaGraphics", u"videoModeHeight");
        settings.setBool(false, u"OxaGraphics", u"bFullScreen");
        engine->pOxaGraphics = std::make_unique<OxaGraphics>(settings, std::move(display), true);
        graphics = engine->pOxaGraphics.get();
        addTexture(u"explosion", 16, 64, 64);
        addTexture(u"lightning", 1, 256, 32);
        addTexture(u"crazyBeam", 1, 128, 32);
        screen = std::make_unique<Context>();
    }

    ~EffectScene()
    {
        // The screen with its effects goes first, then the textures while the engine's resource
        // manager still exists, and the engine last.
        screen.reset();
        textures.clear();
        engine.reset();
    }

    // The particles live far longer than a run.
    void addParticles()
    {
        // 25 bursts of 200 make the 5000 particles, spread from x = -360 to 360 in steps of 30.
        for (int i = 0; i < BURSTS; ++i)
            screen->addChild(new ExplosionBurst(PARTICLES_PER_BURST, {float(i * 30 - 360), 0, 0},
                                                {20, 200, 0, TWO_PI}, 0.5f, 1.5f, 0xFFFFC080, 0.001, 0.002));
    }

    // Grouped: the crazy beams, then the bolts; else one of each in turn,
    // the worst case for batching.
    void addBeams(bool bGrouped)
    {
        std::vector<WeaponBeam*> crazy;
        std::vector<WeaponBeam*> bolts;
        for (int i = 0; i < BEAMS; ++i) {
            const float y = float(i * 7 - 224);
            crazy.push_back(new CrazyBeam);
            crazy.back()->position = {-350, y, 0};
            bolts.push_back(new LightningBeam);
            bolts.back()->position = {20, y, 0};
        }
        // Interleaved, the order is crazy 0, bolt 0, crazy 1, bolt 1 and so on; grouped, the loop
        // adds only the crazy beams and the bolts follow in one block.
        for (int i = 0; i < BEAMS; ++i) {
            beams.push_back(crazy[size_t(i)]);
            if (!bGrouped)
                beams.push_back(bolts[size_t(i)]);
        }
        if (bGrouped)
            beams.insert(beams.end(), bolts.begin(), bolts.end());
        for (WeaponBeam* beam : beams)
            screen->addChild(beam);
    }

    // One frame: the outlets reshape their beams, everything ticks, then the
    // screen is drawn.
    void frame(int number)
    {
        ++engine->frameNumber;
        // The length cycles through 300 to 307, so it differs from the frame before every time.
        for (WeaponBeam* beam : beams)
            beam->setLength(300 + float(number % 8), 0.5f, false);
        screen->tick(number * FRAME, FRAME);
        graphics->beginFrame();
        screen->render();
        // Flushed within the frame, so that geometry still waiting in the batch counts towards
        // this frame's time and draws.
        VertexBatch::instance().flush(graphics->device());
        // Emptied every frame, or the recorded calls would pile up over the run.
        recorder->calls.clear();
    }

private:
    void addTexture(const std::u16string& name, int frames, int width, int height)
    {
        textures.add(*engine->resourceManager, name, frames, width, height);
    }

    // Members are built in this order and destroyed in reverse: the folder outlasts the engine,
    // and empty must exist before settings, which is built from it.
    ScratchFolder scratch;
    MemoryBuffer empty;
    MemoryIniFile settings{empty};
    std::unique_ptr<Oxa> engine;
    OxaGraphics* graphics = nullptr;
    RecordingRenderDevice* recorder = nullptr;
    FramedTextures textures;
    std::unique_ptr<Context> screen;
    std::vector<WeaponBeam*> beams;
};

// The CPU column is the time of one frame's tick and draw; draws/frame
// counts the device draw calls.
void runFrames(benchmark::State& state, EffectScene& scene)
{
    // Frame 0 keeps first-time work out of the timing and the draw count; the timed frames start
    // at 1.
    scene.frame(0);
    const int callsBefore = VertexBatch::instance().drawCalls;
    int frames = 0;
    for (auto _ : state)
        scene.frame(++frames);
    state.counters["draws/frame"] = double(VertexBatch::instance().drawCalls - callsBefore) / double(frames);
}

void BM_Particles5000(benchmark::State& state)
{
    EffectScene scene;
    scene.addParticles();
    runFrames(state, scene);
}

void BM_Beams64AndArcs64(benchmark::State& state, bool bGrouped)
{
    EffectScene scene;
    scene.addBeams(bGrouped);
    runFrames(state, scene);
}

BENCHMARK(BM_Particles5000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Beams64AndArcs64, grouped, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Beams64AndArcs64, interleaved, false)->Unit(benchmark::kMillisecond);

}  // namespace
