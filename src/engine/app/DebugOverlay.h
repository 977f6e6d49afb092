#pragma once

#include "engine/app/Oxa.h"
#include "engine/media/Camera.h"

#include <cstdint>
#include <string>
#include <vector>

class FontGDI;
class OxaInput;
class PointerContact;

// The engine times (seconds) at which one frame passed its phases.
struct FrameTimings {
    // After the audio update.
    double tickStart = 0;
    // After the root's tick and the pointer dispatch.
    double tickEnd = 0;
    double consoleTickEnd = 0;
    double renderEnd = 0;
    double endSceneEnd = 0;
    double presentEnd = 0;
    double waitEnd = 0;
};

// The phases of the timing line in whole milliseconds.
struct FrameTimeSplit {
    int tick = 0;
    int console = 0;
    int render = 0;
    int hud = 0;
    int present = 0;
    int timerWait = 0;
    int misc = 0;
};

// The line is drawn before this frame reaches its end of scene, so the phases
// after the root's draw come from the previous frame.
FrameTimeSplit splitFrameTime(const FrameTimings& current, const FrameTimings& previous);

// The developers' view of the engine, drawn over everything while the
// engine's debugLevel is not 0: bit 1 the frame rates, bit 2 the frame's
// timings, counters, resident memory and input, bit 4 graphs of the last 512
// frames' work time and resident memory.
class DebugOverlay {
public:
    static constexpr int SHOW_FRAME = 1;
    static constexpr int SHOW_DETAILS = 2;
    static constexpr int SHOW_GRAPHS = 4;

    // The memory graph's height of one megabyte before it is halved to fit.
    static constexpr float UNITS_PER_MEGABYTE = 16;

    explicit DebugOverlay(Oxa& engine) : engine(engine) {}

    // The previous frame's stamps move aside for this frame's.
    void beginFrame();
    // Draws through the camera (the console's) over the rectangle it shows
    // at depth 0. counters: the engine's frame statistics as they stood right
    // after the root's draw.
    void draw(Camera& camera, const Oxa::FrameStatistics& counters);

    // The text lines of the debug level's bits 1 and 2, top to bottom.
    std::vector<std::u16string> textLines(const Oxa::FrameStatistics& counters) const;

    static std::u16string frameLine(const Oxa& engine);
    static std::u16string clockLine(const Oxa& engine);
    static std::u16string timingLine(const FrameTimeSplit& split);
    static std::u16string countersLine(const Oxa::FrameStatistics& counters);
    // memoryFileBytes: the bytes of whole files held in memory.
    static std::u16string residentLine(const Oxa& engine, int memoryFileBytes);
    static std::u16string inputModeLine(const OxaInput& input);
    // Contact n's and mouse button n's edges and state.
    static std::u16string buttonLine(const OxaInput& input, int n);
    static std::u16string joystickLine(const OxaInput& input, int slot);
    static std::u16string touchLine(int index, const PointerContact& contact);

    // Megabytes-to-units of the memory graph: halved until the stacked total
    // stays below the top of an area of that height.
    static float memoryScale(double totalMegabytes, float height);

    FrameTimings current;
    FrameTimings previous;

private:
    void drawGraphs(const Camera::ViewRect& visible, FontGDI& font);
    void drawWorkTime(const Camera::ViewRect& visible, FontGDI& font);
    void drawMemory(const Camera::ViewRect& visible, FontGDI& font);
    // The history slot of the frame `age` frames before the newest.
    int historySlot(int age) const;

    Oxa& engine;
};
