/*
 * Turns the engine's counters, phase stamps and frame history into text lines and line graphs
 * drawn over the frame. beginFrame must run before a ticked frame's first stamp, because
 * splitFrameTime joins the phases this frame has already passed with the later ones of the
 * previous frame. draw sets the camera, writes the lines from textLines downwards and then draws
 * the graphs, which find their samples through historySlot. The current frame's history has to be
 * stored before draw, since it stands at the right edge and sets the memory scale.
 */
#include "engine/app/DebugOverlay.h"

#include "engine/base/FormatString.h"
#include "engine/base/OxaTimer.h"
#include "engine/media/FontGDI.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "engine/media/PointerContact.h"
#include "engine/media/VertexBatch.h"
#include "engine/media/VertexBuffer.h"
#include "engine/object/MemoryFile.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr uint32_t TEXT_COLOR = 0xFFFFFFFF;
constexpr uint32_t WORK_TIME_COLOR = 0xFFFF0000;
// The top byte is the alpha, here about half.
constexpr uint32_t PERIOD_COLOR = 0x80FF0000;
constexpr uint32_t MEMORY_COLOR = 0x8000FF00;
constexpr uint32_t MEMORY_TOTAL_COLOR = 0xFF00FF00;
constexpr double BYTES_PER_MEGABYTE = 1024.0 * 1024.0;
// Room between the memory labels and the graph's oldest frame.
constexpr float LABEL_GAP = 4;

// The memory graph's bands from the bottom up, with their labels.
struct MemoryBand {
    int counter;
    const char16_t* label;
};
// The order matters: each entry is stacked on those before it, and the last one is drawn in the
// total's colour.
constexpr MemoryBand MEMORY_BANDS[] = {
    {Oxa::MEMORY_TEXTURES, u"tex"},
    {Oxa::MEMORY_IMAGES, u"image"},
    {Oxa::MEMORY_STREAMS, u"stream"},
    {Oxa::MEMORY_SOUNDS, u"sfx"},
};

// A span of engine time in whole milliseconds; a span without a start stamp
// (the first frame) stays within what an int holds.
int milliseconds(double from, double to)
{
    // The clamp comes before the cast, as converting a double outside int's range is undefined.
    // The cast drops the fraction: 16.9 ms shows as 16.
    return int(std::clamp((to - from) * 1000, -1e9, 1e9));
}

int kilobytes(int64_t bytes)
{
    // Divides in 64 bits before narrowing, so byte counts beyond an int still fit. The remainder
    // is dropped: 1535 bytes give 1.
    return int(bytes / 1024);
}

const char16_t* word(bool bSet, const char16_t* text)
{
    return bSet ? text : u"";
}

// The vertices are in the visible area's own units; the text drawn in
// between leaves its transform behind.
void drawStrip(VertexBuffer& buffer)
{
    VertexBatch::instance().setWorld(Matrix::identity());
    buffer.draw(nullptr, VertexBuffer::LINE_STRIP, 0, -1);
}

}  // namespace

FrameTimeSplit splitFrameTime(const FrameTimings& current, const FrameTimings& previous)
{
    // misc bridges the two frames, from the end of the previous wait to this frame's tick start.
    // In the first frame the previous stamps are all 0, so misc covers the whole engine time up to
    // then.
    return {
        .tick = milliseconds(current.tickStart, current.tickEnd),
        .console = milliseconds(current.tickEnd, current.consoleTickEnd),
        .render = milliseconds(current.consoleTickEnd, current.renderEnd),
        .hud = milliseconds(previous.renderEnd, previous.endSceneEnd),
        .present = milliseconds(previous.endSceneEnd, previous.presentEnd),
        .timerWait = milliseconds(previous.presentEnd, previous.waitEnd),
        .misc = milliseconds(previous.waitEnd, current.tickStart),
    };
}

void DebugOverlay::beginFrame()
{
    // The copy must come before the reset, or the hud, present, wait and misc phases would lose
    // their stamps.
    previous = current;
    current = {};
}

void DebugOverlay::draw(Camera& camera, const Oxa::FrameStatistics& counters)
{
    // The graphs need the font too, for their labels, so without it nothing is drawn at any debug
    // level.
    if (engine.debugLevel == 0 || !engine.debugFont)
        return;
    // What was collected under the previous view goes out first.
    RenderDevice& device = engine.pOxaGraphics->device();
    VertexBatch::instance().flush(device);
    camera.render();
    const Camera::ViewRect visible = camera.getViewRect(0);
    FontGDI& font = *engine.debugFont;
    float y = visible.top;
    for (const std::u16string& line : textLines(counters)) {
        font.drawText(visible.left, y, 0, TEXT_COLOR, 0, line);
        // y grows upwards, so each line steps down by the font height: from a top of 300 with a
        // height of 12, the lines stand at 300, 288 and 276.
        y -= float(font.fontHeight);
    }
    if (engine.debugLevel & SHOW_GRAPHS)
        drawGraphs(visible, font);
    // Whatever is still batched goes out here, while this camera's view is in force.
    VertexBatch::instance().flush(device);
}

std::vector<std::u16string> DebugOverlay::textLines(const Oxa::FrameStatistics& counters) const
{
    std::vector<std::u16string> lines;
    if (engine.debugLevel & SHOW_FRAME)
        lines.push_back(frameLine(engine));
    // The bits are independent: level 2 gives the details without the frame line, and level 4
    // gives no text lines at all.
    if (!(engine.debugLevel & SHOW_DETAILS))
        return lines;
    lines.push_back(clockLine(engine));
    lines.push_back(timingLine(splitFrameTime(current, previous)));
    lines.push_back(countersLine(counters));
    lines.push_back(residentLine(engine, MemoryFile::residentFileBytes));
    if (!engine.input)
        return lines;
    const OxaInput& input = *engine.input;
    lines.push_back(inputModeLine(input));
    for (int n = 0; n < OxaInput::MOUSE_BUTTONS; ++n)
        lines.push_back(buttonLine(input, n));
    for (int slot = 0; slot < OxaInput::MAX_JOYSTICKS; ++slot)
        lines.push_back(joystickLine(input, slot));
    // The first null contact ends the list, so the number of touch lines varies from frame to
    // frame.
    for (int index = 0; const PointerContact* contact = input.getContact(index); ++index)
        lines.push_back(touchLine(index, *contact));
    return lines;
}

std::u16string DebugOverlay::frameLine(const Oxa& engine)
{
    // The work time is in seconds: 5 s over 1000 frames give 5.0 ms. Before the first ticked frame
    // the average is 0 instead of a division by zero.
    const double average = engine.frameNumber > 0 ? 1000 * engine.totalWorkTime / engine.frameNumber : 0;
    const double audio = engine.audio ? double(engine.audio->getCPU()) : 0;
    // The first rate counts the work alone, the forced one the whole period between frames: 4 ms
    // of work in a 20 ms period shows as fps=250.0(forced=50.0).
    return formatString(u"frame: fps=%.1lf(forced=%.1lf), avg=%.1lfms, accuracy=%.1lfms, audio=%.2lf%%",
                        engine.uncappedFramesPerSecond, engine.framesPerSecond, average,
                        1000 * engine.timer->getOvershoot(), audio);
}

std::u16string DebugOverlay::clockLine(const Oxa& engine)
{
    return formatString(u"global clock: %.3lf , delta %.3lf", engine.timer->getLastWaitEnd(), engine.getFrameDelta());
}

std::u16string DebugOverlay::timingLine(const FrameTimeSplit& split)
{
    return formatString(
        u"tick(%2dms), console(%2dms), render(%2dms), hud(%2dms), present(%2dms), timerwait(%2dms), misc(%2dms)",
        split.tick, split.console, split.render, split.hud, split.present, split.timerWait, split.misc);
}

std::u16string DebugOverlay::countersLine(const Oxa::FrameStatistics& counters)
{
    return formatString(u"%d/%d renderables, %d vertices, %d vbuffer writes, %d update visuals, %d invXforms, "
                        u"%d collisions",
                        counters.renderablesDrawn, counters.renderablesConsidered, counters.verticesDrawn,
                        counters.vertexBufferWrites, counters.visualUpdates, counters.inverseTransforms,
                        counters.collisionTests);
}

std::u16string DebugOverlay::residentLine(const Oxa& engine, int memoryFileBytes)
{
    // The textures of this frame so far, not as they stood after the root's
    // draw.
    const Oxa::FrameStatistics& now = engine.frameStatistics;
    const auto& resident = engine.residentMemory;
    // The used textures count as four bytes a pixel. The pixel count is widened before the
    // multiplication, because 600 million pixels already make more bytes than an int holds.
    return formatString(u"resident: %dK textures (%d used: %dK), %dK memoryimagefiles, %dK sounds, %dK streams, "
                        u"%dK memoryfiles.",
                        kilobytes(resident[Oxa::MEMORY_TEXTURES]), now.texturesUsed,
                        kilobytes(int64_t(now.texturePixelsUsed) * 4), kilobytes(resident[Oxa::MEMORY_IMAGES]),
                        kilobytes(resident[Oxa::MEMORY_SOUNDS]), kilobytes(resident[Oxa::MEMORY_STREAMS]),
                        kilobytes(memoryFileBytes));
}

std::u16string DebugOverlay::inputModeLine(const OxaInput& input)
{
    const Vec3& pointer = input.pointerPosition;
    return formatString(u"inputMode %d. mouse: %.3lf,%.3lf,%.3lf", input.inputMode, double(pointer.x),
                        double(pointer.y), double(pointer.z));
}

std::u16string DebugOverlay::buttonLine(const OxaInput& input, int n)
{
    // Left of the bar stands the pointer contact, right of it the mouse button of the same number.
    return formatString(u"button: %s %s %s | %s %s %s", word(input.isContactPressed(n), u"DOWN"),
                        word(input.isContactDown(n), u"PRESSED"), word(input.isContactReleased(n), u"UP"),
                        word(input.wasMouseButtonPressed(n), u"MDOWN"), word(input.isMouseButtonDown(n), u"MPRESSED"),
                        word(input.wasMouseButtonReleased(n), u"MUP"));
}

std::u16string DebugOverlay::joystickLine(const OxaInput& input, int slot)
{
    // Lists the numbers of the buttons held down, read through the input device's key codes: with
    // 0 and 3 held it ends in "0 3 ".
    std::u16string presses = u"buttonPresses: ";
    for (int button = 0; button < platform::JoystickState::BUTTONS; ++button)
        if (input.isKeyDown(OxaInput::joystickCode(slot, OxaInput::JOYSTICK_BUTTON_OFFSET + button)))
            presses += formatString(u"%d ", button);
    const Vec3 stick = input.getJoystickAxes(slot);
    const Vec3 hat = input.getJoystickHat(slot);
    return formatString(u"joystick %d: analogue=(%.3lf,%.3lf) pad=(%.3lf,%.3lf) %s", slot, double(stick.x),
                        double(stick.y), double(hat.x), double(hat.y), presses);
}

std::u16string DebugOverlay::touchLine(int index, const PointerContact& contact)
{
    // The owner shows as the low half of its address: 0 while unclaimed, and
    // different owners differ.
    const auto owner = uint32_t(reinterpret_cast<uintptr_t>(contact.owner));
    return formatString(u"touch:%d tag:%08x state:%d pos:%.1lf, %.1lf %s usage:%d handled:%x", index, contact.touchId,
                        contact.state, double(contact.virtualPosition.x), double(contact.virtualPosition.y),
                        word(contact.dragged, u"DRAG"), contact.role, owner);
}

float DebugOverlay::memoryScale(double totalMegabytes, float height)
{
    float scale = UNITS_PER_MEGABYTE;
    // With a height of 0 or less the halving below could never get under it and would not end.
    if (totalMegabytes <= 0 || height <= 0)
        return scale;
    // 100 MB in a height of 600 would reach 1600 at 16 units, 800 at 8 and 400 at 4, so the scale
    // becomes 4. A total that exactly meets the top is halved once more.
    while (totalMegabytes * scale >= height)
        scale /= 2;
    return scale;
}

void DebugOverlay::drawGraphs(const Camera::ViewRect& visible, FontGDI& font)
{
    drawWorkTime(visible, font);
    drawMemory(visible, font);
}

int DebugOverlay::historySlot(int age) const
{
    // Matches the slot the engine writes, frameNumber modulo the history length. In the first
    // frames the remainder can be negative: frame 3 at age 5 gives -2, which wraps to 510 in a
    // history of 512.
    const int slot = (engine.frameNumber - age) % Oxa::FRAME_HISTORY;
    return slot < 0 ? slot + Oxa::FRAME_HISTORY : slot;
}

void DebugOverlay::drawWorkTime(const Camera::ViewRect& visible, FontGDI& font)
{
    const auto& workTime = engine.frameHistory[0];
    VertexBuffer strip(Oxa::FRAME_HISTORY);
    // The newest frame stands at the right edge and each older one a unit further left. The height
    // is one unit per whole millisecond, so work under 1 ms lies on the bottom edge.
    for (int age = 0; age < Oxa::FRAME_HISTORY; ++age)
        strip[age] = {visible.right - float(age), visible.bottom + float(workTime[size_t(historySlot(age))]), 0,
                      WORK_TIME_COLOR, 0, 0};
    drawStrip(strip);

    // Uses the same scale as the work time, so a frame whose curve rises above this line worked
    // longer than the timer's period.
    const float periodHeight = visible.bottom + float(engine.timer->getPeriod() * 1000);
    VertexBuffer period(2);
    period[0] = {visible.right - float(Oxa::FRAME_HISTORY), periodHeight, 0, PERIOD_COLOR, 0, 0};
    period[1] = {visible.right, periodHeight, 0, PERIOD_COLOR, 0, 0};
    drawStrip(period);

    const int newest = workTime[size_t(historySlot(0))];
    font.drawText(visible.right, visible.bottom + float(newest), 0, TEXT_COLOR,
                  FontGDI::FLAG_RIGHT | FontGDI::FLAG_RAISE_LINE, formatString(u"%.0lfms", double(newest)));
}

void DebugOverlay::drawMemory(const Camera::ViewRect& visible, FontGDI& font)
{
    // Row 0 of the history holds the work time, so the memory counters start at row 1.
    const auto megabytes = [this](int counter, int age) {
        return double(engine.frameHistory[size_t(1 + counter)][size_t(historySlot(age))]) / BYTES_PER_MEGABYTE;
    };
    double newestTotal = 0;
    // Only the newest total sets the scale, so an older, higher peak can rise above the visible
    // area.
    for (const MemoryBand& band : MEMORY_BANDS)
        newestTotal += megabytes(band.counter, 0);
    const float scale = memoryScale(newestTotal, visible.top - visible.bottom);

    // Each band stands on the ones below it; the top one traces the total.
    std::vector<double> stacked(Oxa::FRAME_HISTORY, 0);
    const float labelX = visible.right - float(Oxa::FRAME_HISTORY) - LABEL_GAP;
    float labelY = visible.bottom;
    for (const MemoryBand& band : MEMORY_BANDS) {
        // Compares addresses, so the loop must take the bands by reference; a copy would never
        // match.
        const bool bTop = &band == &MEMORY_BANDS[std::size(MEMORY_BANDS) - 1];
        VertexBuffer strip(Oxa::FRAME_HISTORY);
        for (int age = 0; age < Oxa::FRAME_HISTORY; ++age) {
            // The sums carry over from band to band: 10, 5, 2 and 1 MB draw lines at 10, 15, 17
            // and 18 MB.
            stacked[size_t(age)] += megabytes(band.counter, age);
            strip[age] = {visible.right - float(age), visible.bottom + float(stacked[size_t(age)]) * scale, 0,
                          bTop ? MEMORY_TOTAL_COLOR : MEMORY_COLOR, 0, 0};
        }
        drawStrip(strip);
        // The labels climb in the order of the bands, but show each band's own size, not the
        // stacked one.
        labelY += float(font.fontHeight);
        font.drawText(labelX, labelY, 0, TEXT_COLOR, FontGDI::FLAG_RIGHT,
                      formatString(u"%s %.1lf", band.label, megabytes(band.counter, 0)));
    }
    labelY += float(font.fontHeight);
    font.drawText(labelX, labelY, 0, TEXT_COLOR, FontGDI::FLAG_RIGHT, formatString(u"%.1lfMB", newestTotal));
}
