#include "engine/app/DebugOverlay.h"

#include "engine/media/DrawingFixture.h"
#include "engine/media/FontGDI.h"
#include "engine/media/MemoryImageFile.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/OxaInput.h"
#include "engine/media/PointerContact.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t MEMORY_TOTAL_COLOR = 0xFF00FF00;
constexpr int MEGABYTE = 1024 * 1024;

class DebugOverlayTest : public DrawingFixture {
protected:
    DebugOverlayTest()
    {
        // The mixer's load moves with its own thread; the lines show 0
        // without an audio device.
        oxa.audio.reset();
        camera.tick(0, 0);
        visible = camera.getViewRect(0);
    }

    // Draws the overlay at a debug level and returns the device draws.
    std::vector<RecordingRenderDevice::Draw> drawAt(int level)
    {
        oxa.debugLevel = level;
        recorder->draws.clear();
        overlay.draw(camera, oxa.frameStatistics);
        return recorder->draws;
    }

    // Every resident counter of every frame in the history at one value.
    void fillMemoryHistory(int bytesPerCounter)
    {
        for (int counter = 0; counter < Oxa::MEMORY_COUNTERS; ++counter)
            oxa.frameHistory[size_t(1 + counter)].fill(bytesPerCounter);
    }

    // The default camera: (-400, 240) to (400, -240) at depth 0.
    Camera camera;
    Camera::ViewRect visible{};
    DebugOverlay overlay{oxa};
};

TEST_F(DebugOverlayTest, FrameLineShowsRatesAverageAccuracyAndAudio)
{
    // A 5 ms frame against a 1 ms period ends 4 ms late.
    oxa.timer->setPeriod(0.001);
    clock.advance(0.005);
    oxa.timer->wait();

    struct Case {
        double uncapped;
        double forced;
        double totalWork;
        int frames;
        std::u16string expected;
    };
    const Case cases[] = {
        {250, 60, 0.5, 100, u"frame: fps=250.0(forced=60.0), avg=5.0ms, accuracy=4.0ms, audio=0.00%"},
        {1234.56, 59.94, 1.0, 3, u"frame: fps=1234.6(forced=59.9), avg=333.3ms, accuracy=4.0ms, audio=0.00%"},
        // Before the first ticked frame there is no average to take.
        {0, 0, 0, 0, u"frame: fps=0.0(forced=0.0), avg=0.0ms, accuracy=4.0ms, audio=0.00%"},
    };
    for (const Case& c : cases) {
        oxa.uncappedFramesPerSecond = c.uncapped;
        oxa.framesPerSecond = c.forced;
        oxa.totalWorkTime = c.totalWork;
        oxa.frameNumber = c.frames;
        EXPECT_EQ(DebugOverlay::frameLine(oxa), c.expected);
    }
}

TEST_F(DebugOverlayTest, TimingsSplitCurrentAndPreviousFrame)
{
    // Every span is half a millisecond over its whole count, which the
    // line drops.
    const FrameTimings previous{10.0, 10.0025, 10.0040, 10.0105, 10.0130, 10.0165, 10.0180};
    const FrameTimings current{10.0205, 10.0260, 10.0275, 10.0340, 0, 0, 0};
    const FrameTimeSplit split = splitFrameTime(current, previous);
    // tick, console and render of this frame; hud, present and the wait of
    // the previous one; misc from the previous wait to this tick.
    EXPECT_EQ(split.tick, 5);
    EXPECT_EQ(split.console, 1);
    EXPECT_EQ(split.render, 6);
    EXPECT_EQ(split.hud, 2);
    EXPECT_EQ(split.present, 3);
    EXPECT_EQ(split.timerWait, 1);
    EXPECT_EQ(split.misc, 2);
    EXPECT_EQ(DebugOverlay::timingLine(split),
              u"tick( 5ms), console( 1ms), render( 6ms), hud( 2ms), present( 3ms), timerwait( 1ms), misc( 2ms)");

    // The first frame has no previous one: its spans stay printable.
    const FrameTimeSplit first = splitFrameTime({5e6, 5e6, 5e6, 5e6, 0, 0, 0}, {});
    EXPECT_EQ(first.hud, 0);
    EXPECT_EQ(first.misc, 1000000000);
}

TEST_F(DebugOverlayTest, BeginFrameKeepsTheLastFrameAsPrevious)
{
    overlay.current = {1, 2, 3, 4, 5, 6, 7};
    overlay.beginFrame();
    overlay.current.tickStart = 7.5;
    EXPECT_EQ(overlay.previous.waitEnd, 7);
    EXPECT_EQ(overlay.current.tickEnd, 0);
    EXPECT_EQ(splitFrameTime(overlay.current, overlay.previous).misc, 500);
}

TEST_F(DebugOverlayTest, DetailLinesShowCountersAndResidentMemory)
{
    Oxa::FrameStatistics afterRootDraw;
    afterRootDraw.renderablesConsidered = 40;
    afterRootDraw.renderablesDrawn = 31;
    afterRootDraw.verticesDrawn = 124;
    afterRootDraw.vertexBufferWrites = 9;
    afterRootDraw.visualUpdates = 35;
    afterRootDraw.inverseTransforms = 7;
    afterRootDraw.collisionTests = 12;
    EXPECT_EQ(DebugOverlay::countersLine(afterRootDraw),
              u"31/40 renderables, 124 vertices, 9 vbuffer writes, 35 update visuals, 7 invXforms, 12 collisions");

    oxa.residentMemory = {4 * MEGABYTE, 2048, 10240, 1023};
    // The texture counts are those of the frame so far; their pixels are
    // four bytes each, and a large count must not overflow.
    oxa.frameStatistics.texturesUsed = 3;
    oxa.frameStatistics.texturePixelsUsed = 600'000'000;
    EXPECT_EQ(DebugOverlay::residentLine(oxa, 5 * 1024),
              u"resident: 4096K textures (3 used: 2343750K), 2K memoryimagefiles, 10K sounds, 0K streams, "
              u"5K memoryfiles.");
}

TEST_F(DebugOverlayTest, TextLinesFollowTheDebugLevelBits)
{
    const auto lineCount = [this](int level) {
        oxa.debugLevel = level;
        return overlay.textLines(oxa.frameStatistics).size();
    };
    // Bit 2 without contacts: clock, timing, counters, resident, input mode,
    // four button lines and four joystick lines.
    EXPECT_EQ(lineCount(0), 0u);
    EXPECT_EQ(lineCount(4), 0u);
    EXPECT_EQ(lineCount(1), 1u);
    EXPECT_EQ(lineCount(2), 13u);
    EXPECT_EQ(lineCount(3), 14u);

    oxa.debugLevel = 3;
    const std::vector<std::u16string> lines = overlay.textLines(oxa.frameStatistics);
    EXPECT_EQ(lines[0].rfind(u"frame: ", 0), 0u);
    EXPECT_EQ(lines[1].rfind(u"global clock: ", 0), 0u);
    // A computer without a touch screen starts with the mouse.
    EXPECT_EQ(lines[5], u"inputMode 1. mouse: 400.000,240.000,0.000");
    EXPECT_EQ(lines[13], u"joystick 3: analogue=(0.000,0.000) pad=(0.000,0.000) buttonPresses: ");
}

TEST_F(DebugOverlayTest, ButtonLinesNameContactAndMouseStates)
{
    OxaInput& input = *oxa.input;
    struct Case {
        bool pressed, down, released;
        bool mouseNow, mouseBefore;
        std::u16string expected;
    };
    const Case cases[] = {
        {true, true, false, true, false, u"button: DOWN PRESSED  | MDOWN MPRESSED "},
        {false, true, false, true, true, u"button:  PRESSED  |  MPRESSED "},
        {false, false, true, false, true, u"button:   UP |   MUP"},
        {false, false, false, false, false, u"button:    |   "},
    };
    for (const Case& c : cases) {
        input.contacts.deleteAllChildren();
        auto* contact = new PointerContact(input);
        input.contacts.addChild(contact);
        contact->pressed = c.pressed;
        contact->down = c.down;
        contact->released = c.released;
        input.mouseButtonDownState[0] = c.mouseNow;
        input.previousMouseButtonDown[0] = c.mouseBefore;
        EXPECT_EQ(DebugOverlay::buttonLine(input, 0), c.expected);
        // The second contact and mouse button are untouched.
        EXPECT_EQ(DebugOverlay::buttonLine(input, 1), u"button:    |   ");
    }
    input.contacts.deleteAllChildren();
}

TEST_F(DebugOverlayTest, JoystickAndTouchLines)
{
    OxaInput& input = *oxa.input;
    input.keyState[size_t(OxaInput::joystickCode(1, OxaInput::JOYSTICK_BUTTON_OFFSET + 0))] = OxaInput::DOWN_BIT;
    input.keyState[size_t(OxaInput::joystickCode(1, OxaInput::JOYSTICK_BUTTON_OFFSET + 31))] = OxaInput::DOWN_BIT;
    EXPECT_EQ(DebugOverlay::joystickLine(input, 1),
              u"joystick 1: analogue=(0.000,0.000) pad=(0.000,0.000) buttonPresses: 0 31 ");

    PointerContact contact(input);
    contact.touchId = -1;
    contact.state = PointerContact::HELD;
    contact.virtualPosition = {120.4f, 33.5f, 0};
    contact.dragged = true;
    contact.role = 3;
    EXPECT_EQ(DebugOverlay::touchLine(2, contact),
              u"touch:2 tag:ffffffff state:2 pos:120.4, 33.5 DRAG usage:3 handled:0");
    contact.dragged = false;
    contact.touchId = 0x1A2B;
    EXPECT_EQ(DebugOverlay::touchLine(0, contact), u"touch:0 tag:00001a2b state:2 pos:120.4, 33.5  usage:3 handled:0");
}

TEST_F(DebugOverlayTest, NothingIsDrawnAtDebugLevelZero)
{
    fillMemoryHistory(MEGABYTE);
    EXPECT_TRUE(drawAt(0).empty());
    EXPECT_FALSE(drawAt(1).empty());
}

TEST_F(DebugOverlayTest, TextLinesStepDownOneFontHeightFromTheTopLeft)
{
    const std::vector<RecordingRenderDevice::Draw> draws = drawAt(2);
    std::vector<float> tops;
    for (const RecordingRenderDevice::Draw& draw : draws)
        for (size_t first = 0; first < draw.vertices.size(); first += 6) {
            float top = -1e9f;
            for (size_t i = first; i < first + 6 && i < draw.vertices.size(); ++i)
                top = std::max(top, draw.vertices[i].y);
            tops.push_back(top);
        }
    std::sort(tops.begin(), tops.end());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    ASSERT_EQ(tops.size(), 13u);
    EXPECT_FLOAT_EQ(tops.back(), visible.top);
    for (size_t i = 1; i < tops.size(); ++i)
        EXPECT_FLOAT_EQ(tops[i] - tops[i - 1], float(oxa.debugFont->fontHeight));
}

TEST_F(DebugOverlayTest, MemoryScaleHalvesUntilTheTotalFits)
{
    struct Case {
        double megabytes;
        float height;
        float scale;
    };
    const Case cases[] = {
        {0, 480, 16},   {29.9, 480, 16}, {30, 480, 8},
        {100, 480, 4},  {1000, 480, 0.25f},
        // A degenerate area keeps the plain scale instead of halving forever.
        {10, 0, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DebugOverlay::memoryScale(c.megabytes, c.height), c.scale) << c.megabytes;
}

TEST_F(DebugOverlayTest, MemoryGraphStaysInsideTheVisibleArea)
{
    // 4 x 25 MB: 100 MB at 16 units each would reach far above the top.
    fillMemoryHistory(25 * MEGABYTE);
    float highest = -1e9f;
    int totalVertices = 0;
    for (const RecordingRenderDevice::Draw& draw : drawAt(4)) {
        if (draw.factor != MEMORY_TOTAL_COLOR)
            continue;
        // In its own colour, whatever the labels drawn before it left.
        EXPECT_EQ(draw.colorOp, StageOp::Modulate);
        EXPECT_EQ(draw.alphaOp, StageOp::Modulate);
        for (const RenderVertex& vertex : draw.vertices) {
            highest = std::max(highest, vertex.y);
            ++totalVertices;
        }
    }
    ASSERT_GT(totalVertices, 0);
    EXPECT_FLOAT_EQ(highest, visible.bottom + 100 * 4);
}

TEST_F(DebugOverlayTest, WorkTimeGraphPutsTheNewestFrameAtTheRightEdge)
{
    oxa.frameNumber = 1000;
    oxa.frameHistory[0].fill(3);
    oxa.frameHistory[0][1000 % Oxa::FRAME_HISTORY] = 42;
    oxa.frameHistory[0][999 % Oxa::FRAME_HISTORY] = 17;
    oxa.timer->setPeriod(0.02);
    std::vector<RenderVertex> workTime;
    std::vector<RenderVertex> period;
    for (const RecordingRenderDevice::Draw& draw : drawAt(4)) {
        if (draw.texture == 0 && draw.factor == 0xFFFF0000)
            workTime.insert(workTime.end(), draw.vertices.begin(), draw.vertices.end());
        if (draw.texture == 0 && draw.factor == 0x80FF0000)
            period.insert(period.end(), draw.vertices.begin(), draw.vertices.end());
    }
    // The frame `age` frames before the newest stands `age` units left of
    // the right edge.
    const auto heightAt = [&](int age) {
        for (const RenderVertex& vertex : workTime)
            if (vertex.x == visible.right - float(age))
                return vertex.y;
        return -1e9f;
    };
    EXPECT_FLOAT_EQ(heightAt(0), visible.bottom + 42);
    EXPECT_FLOAT_EQ(heightAt(1), visible.bottom + 17);
    EXPECT_FLOAT_EQ(heightAt(511), visible.bottom + 3);
    ASSERT_EQ(period.size(), 2u);
    EXPECT_FLOAT_EQ(period[0].x, visible.right - 512);
    EXPECT_FLOAT_EQ(period[1].x, visible.right);
    EXPECT_FLOAT_EQ(period[0].y, visible.bottom + 20);
}

TEST_F(DebugOverlayTest, TheEnginesFrameDrawsItAndKeepsTheResidentMemory)
{
    const MemoryImageFile image(64, 64);
    oxa.debugLevel = DebugOverlay::SHOW_FRAME;
    recorder->draws.clear();
    oxa.frame(nullptr);
    EXPECT_GE(oxa.residentMemory[Oxa::MEMORY_IMAGES], 64 * 64 * 4);
    EXPECT_EQ(oxa.frameHistory[1 + Oxa::MEMORY_IMAGES][size_t(oxa.frameNumber % Oxa::FRAME_HISTORY)],
              oxa.residentMemory[Oxa::MEMORY_IMAGES]);
    EXPECT_FALSE(recorder->draws.empty());

    oxa.debugLevel = 0;
    recorder->draws.clear();
    oxa.frame(nullptr);
    EXPECT_TRUE(recorder->draws.empty());
}

}  // namespace
