#include "engine/app/Oxa.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/media/Context.h"
#include "engine/media/GlTestDisplay.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Renderable.h"
#include "engine/media/Texture.h"
#include "engine/media/VertexBatch.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int SPRITES = 10000;

enum class Device { Null, OpenGL };

// How the sprites of several textures follow each other in the tree:
// grouped by kind (as a game's groups of bullets or enemies are), or
// alternating, the worst case for batching.
enum class Order { Grouped, Interleaved };

// An engine with a graphics device, in a user folder of its own so that the
// player's log stays untouched.
class SpriteScene {
public:
    SpriteScene(Device kind, int textureCount, Order order)
    {
        // The engine opens its sound device; the measurement needs no sound.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine = std::make_unique<Oxa>();
        if (!openGraphics(kind))
            return;
        build(textureCount, order);
    }

    ~SpriteScene()
    {
        screen.reset();
        textures.clear();
        engine.reset();
    }

    bool ready() const { return graphics != nullptr; }
    const std::string& error() const { return reason; }

    // One frame: every sprite moves, then the screen is drawn; with OpenGL
    // the frame waits until the device has drawn it.
    void frame(int number)
    {
        ++engine->frameNumber;
        const float shift = float(number % 64);
        for (size_t i = 0; i < sprites.size(); ++i) {
            Renderable& sprite = *sprites[i];
            sprite.position.x = float(int(i % 100) * 8 - 396) + shift * 0.125f;
            sprite.updateVisuals();
        }
        graphics->beginFrame();
        screen->render();
        uint32_t pixel = 0;
        graphics->device().readBackBuffer(&pixel, 1, 1);
        benchmark::DoNotOptimize(pixel);
        // The null device's journal would otherwise grow with every frame.
        if (recorder)
            recorder->calls.clear();
    }

private:
    bool openGraphics(Device kind)
    {
        std::unique_ptr<NullDisplay> display;
        if (kind == Device::OpenGL) {
            display = GlTestDisplay::open(reason);
            if (!display)
                return false;
        } else {
            display = std::make_unique<NullDisplay>();
            display->modes = {{800, 480, 22, 60}};
            recorder = &display->recorder;
        }
        settings.setInt(800, u"OxaGraphics", u"videoModeWidth");
        settings.setInt(480, u"OxaGraphics", u"videoModeHeight");
        settings.setBool(false, u"OxaGraphics", u"bFullScreen");
        engine->pOxaGraphics = std::make_unique<OxaGraphics>(settings, std::move(display), true);
        graphics = engine->pOxaGraphics.get();
        return true;
    }

    void build(int textureCount, Order order)
    {
        for (int t = 0; t < textureCount; ++t) {
            auto& texture = textures.emplace_back(std::make_unique<Texture>(16, 16, Texture::FLAG_KEEP_SOURCE));
            MemoryImageFile& picture = *texture->getSavedSourceData();
            for (uint32_t& pixel : picture.pixels)
                pixel = 0xFF204060u + uint32_t(t) * 0x300000u;
            texture->copyImageData(picture, nullptr, nullptr);
        }
        screen = std::make_unique<Context>();
        for (int i = 0; i < SPRITES; ++i) {
            const int t = order == Order::Grouped ? i * textureCount / SPRITES : i % textureCount;
            auto* sprite = new Renderable;
            sprite->pSkin = textures[size_t(t)]->skins[0];
            sprite->position = {0, float((i / 100) % 60) * 8 - 236, 0};
            screen->addChild(sprite);
            sprites.push_back(sprite);
        }
    }

    ScratchFolder scratch;
    std::string reason;
    // The device's settings outlive the engine, which owns the device.
    MemoryBuffer empty;
    MemoryIniFile settings{empty};
    std::unique_ptr<Oxa> engine;
    OxaGraphics* graphics = nullptr;
    std::vector<std::unique_ptr<Texture>> textures;
    std::unique_ptr<Context> screen;
    std::vector<Renderable*> sprites;
    RecordingRenderDevice* recorder = nullptr;
};

// Reports frames per second (of wall time) and device draw calls per frame;
// the CPU column is the CPU time of one frame.
void BM_DrawSprites(benchmark::State& state, Device device, int textureCount, Order order)
{
    SpriteScene scene(device, textureCount, order);
    if (!scene.ready()) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    scene.frame(0);
    const int callsBefore = VertexBatch::instance().drawCalls;
    int frames = 0;
    for (auto _ : state)
        scene.frame(++frames);
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["draws/frame"] = double(VertexBatch::instance().drawCalls - callsBefore) / double(frames);
}

BENCHMARK_CAPTURE(BM_DrawSprites, null_1_texture, Device::Null, 1, Order::Grouped)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawSprites, null_4_textures, Device::Null, 4, Order::Grouped)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawSprites, null_4_textures_interleaved, Device::Null, 4, Order::Interleaved)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawSprites, gl_1_texture, Device::OpenGL, 1, Order::Grouped)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawSprites, gl_4_textures, Device::OpenGL, 4, Order::Grouped)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DrawSprites, gl_4_textures_interleaved, Device::OpenGL, 4, Order::Interleaved)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
