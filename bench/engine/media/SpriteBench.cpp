#include "engine/app/Oxa.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/media/Context.h"
#include "engine/media/GlTestDisplay.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Renderable.h"
#include "engine/media/Texture.h"
#include "engine/media/VertexBatch.h"
#include "engine/base/FileManager.h"
#include "engine/base/StringUtil.h"
#include "engine/media/RawSprites.h"
#include "support/ScratchFolder.h"
#include "support/SideBySide.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int SPRITES = 10000;
constexpr int SPRITE_SIZE = 16;

// Loaded textures may share a page of the atlas.
constexpr int TEXTURE_FLAGS = Texture::FLAG_PACK;

enum class Device { Null, OpenGL };

// How the sprites of several textures follow each other in the tree:
// grouped by kind (as a game's groups of bullets or enemies are), or
// alternating, the worst case for batching.
enum class Order { Grouped, Interleaved };

int textureOf(int sprite, int textureCount, Order order)
{
    return order == Order::Grouped ? sprite * textureCount / SPRITES : sprite % textureCount;
}

uint32_t colorOf(int texture)
{
    return 0xFF204060u + uint32_t(texture) * 0x300000u;
}

// Where sprite i stands in a frame.
float spriteX(int i, int frame)
{
    return float(int(i % 100) * 8 - 396) + float(frame % 64) * 0.125f;
}

float spriteY(int i)
{
    return float((i / 100) % 60) * 8 - 236;
}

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
        for (size_t i = 0; i < sprites.size(); ++i) {
            Renderable& sprite = *sprites[i];
            sprite.position.x = spriteX(int(i), number);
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

    // Each texture an image file of one colour, loaded as the game loads its
    // pictures.
    void build(int textureCount, Order order)
    {
        engine->fileManager->bDiskOverride = true;
        for (int t = 0; t < textureCount; ++t) {
            MemoryImageFile picture(SPRITE_SIZE, SPRITE_SIZE);
            for (uint32_t& pixel : picture.pixels)
                pixel = colorOf(t);
            const std::u16string file = utf8ToWide(scratch.path() + "/sprite" + std::to_string(t) + ".tga");
            picture.saveTGA(file);
            textures.push_back(std::make_unique<Texture>(TEXTURE_FLAGS, file));
        }
        screen = std::make_unique<Context>();
        for (int i = 0; i < SPRITES; ++i) {
            const int t = textureOf(i, textureCount, order);
            auto* sprite = new Renderable;
            sprite->pSkin = textures[size_t(t)]->skins[0];
            sprite->position = {0, spriteY(i), 0};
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

// The raw program's sprites: the same places and sizes, each texture a column
// of one strip texture, six vertices a sprite.
class RawScene {
public:
    RawScene(int textureCount, Order order)
        : order(order), textureCount(textureCount), program(strip(textureCount), SPRITE_SIZE * textureCount,
                                                             SPRITE_SIZE, GlTestDisplay::WIDTH, GlTestDisplay::HEIGHT)
    {
        program.vertices.resize(size_t(SPRITES) * 6);
    }

    void frame(int number)
    {
        constexpr float half = SPRITE_SIZE / 2.0f;
        RawSprites::Vertex* v = program.vertices.data();
        for (int i = 0; i < SPRITES; ++i, v += 6) {
            const float x = spriteX(i, number);
            const float y = spriteY(i);
            const float u0 = float(textureOf(i, textureCount, order)) / float(textureCount);
            const float u1 = u0 + 1.0f / float(textureCount);
            const RawSprites::Vertex topLeft{x - half, y + half, 0, 0xFFFFFFFF, u0, 0};
            const RawSprites::Vertex topRight{x + half, y + half, 0, 0xFFFFFFFF, u1, 0};
            const RawSprites::Vertex bottomLeft{x - half, y - half, 0, 0xFFFFFFFF, u0, 1};
            const RawSprites::Vertex bottomRight{x + half, y - half, 0, 0xFFFFFFFF, u1, 1};
            v[0] = topLeft;
            v[1] = topRight;
            v[2] = bottomLeft;
            v[3] = topRight;
            v[4] = bottomLeft;
            v[5] = bottomRight;
        }
        program.draw();
        benchmark::DoNotOptimize(program.last);
    }

private:
    static std::vector<uint32_t> strip(int textureCount)
    {
        std::vector<uint32_t> texels(size_t(SPRITE_SIZE * SPRITE_SIZE * textureCount));
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = colorOf(int(i % size_t(SPRITE_SIZE * textureCount)) / SPRITE_SIZE);
        return texels;
    }

    Order order;
    int textureCount;
    RawSprites program;
};

// The engine's frame and the raw program's, alternately in one loop on the
// processor clock of this thread; engine_over_raw is the engine's time over
// the raw program's. The raw program draws in one call; the engine's draw
// calls per frame are counted.
void BM_SpritesBesideRaw(benchmark::State& state, int textureCount, Order order)
{
    SpriteScene scene(Device::OpenGL, textureCount, order);
    if (!scene.ready()) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    RawScene raw(textureCount, order);
    scene.frame(0);
    const int callsBefore = VertexBatch::instance().drawCalls;
    SideBySide timing;
    int frames = 0;
    for (auto _ : state) {
        ++frames;
        timing.engine([&] { scene.frame(frames); });
        const RawSprites::Bindings engineBindings;
        timing.baseline([&] { raw.frame(frames); });
        engineBindings.restore();
    }
    timing.report(state, "engine", "raw", SPRITES);
    state.counters["engine_over_raw"] = state.counters["engine_ns"] / state.counters["raw_ns"];
    state.counters["draws/frame"] = double(VertexBatch::instance().drawCalls - callsBefore) / double(frames);
}

BENCHMARK_CAPTURE(BM_SpritesBesideRaw, gl_1_texture, 1, Order::Grouped)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpritesBesideRaw, gl_4_textures, 4, Order::Grouped)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpritesBesideRaw, gl_4_textures_interleaved, 4, Order::Interleaved)
    ->Unit(benchmark::kMillisecond);

}  // namespace
