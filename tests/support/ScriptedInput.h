#pragma once

#include "platform/InputSource.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FakeClock;
class OxaInput;

// A game controller whose state a test sets.
struct ScriptedJoystick {
    void pressButton(int button) { state.buttons[size_t(button)] = 0x80; }
    void releaseButton(int button) { state.buttons[size_t(button)] = 0; }

    std::string name;
    int axes = 2;
    platform::JoystickState state;
    // Opening it fails with this reason when it is not empty.
    std::string openFailure;
};

// Input without devices or a display: keys and joysticks that a test holds,
// and mouse, touch, wheel and typed text that reach the input device between
// frames, as the window's event pump delivers them. A test scripts what
// happens before a frame and then runs it:
//
//     input.holdKey(28);
//     input.mouseDown(100, 200);
//     input.runFrame();  // Return pressed, the contact pressed
//
// The source that makeSource() hands to the OxaInput reads this script,
// which must therefore outlive the input device. The frames advance the fake
// clock by the frame length. The pointer and the contacts map window pixels
// through the engine's graphics device, which a NullDisplay can stand for.
class ScriptedInput {
public:
    explicit ScriptedInput(const FakeClock& clock, double frameSeconds = 0.015625);
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // A source to hand to the OxaInput that the frames then drive.
    std::unique_ptr<platform::InputSource> makeSource();
    void attach(OxaInput& input) { target = &input; }

    // Keys stay held until released; codes 1-255.
    void holdKey(int code);
    void releaseKey(int code);
    // A key pressed and released again before the next frame: only the
    // window's key event tells of it.
    void tapKey(int code);
    // Keyboard and joysticks read nothing while the window is in the
    // background.
    bool bForeground = true;

    // A controller attached before the input device starts; a controller with
    // fewer than two axes is refused by it.
    ScriptedJoystick& addJoystick(const std::string& name, int axes = 2);

    // A computer with a touch screen; without one, a desktop's mouse.
    bool bTouchScreen = false;

    // Events delivered before the next frame, in window client pixels.
    void mouseDown(int x, int y, int button = 0);
    void mouseUp(int x, int y, int button = 0);
    void mouseMove(int x, int y);
    void wheel(int delta);
    void touchDown(int touchId, int x, int y);
    void touchMove(int touchId, int x, int y);
    void touchUp(int touchId, int x, int y);
    void type(char16_t unit);

    // Moves on from the previous frame's typed character, as the end of every
    // engine frame does, delivers the pending events, lets the frame's time
    // pass and updates the input device, as a ticked frame does.
    void runFrame();
    void runFrames(int count);

    int frameNumber = 0;
    double frameSeconds;

    // What the input device did to the system cursor.
    bool bCursorHidden = false;
    std::vector<std::array<int, 2>> cursorWarps;

    // Starting the controllers fails with this when it is set.
    std::optional<platform::InputFailure> joystickStartFailure;

    std::array<uint8_t, 256> keys{};
    // Stable: the opened devices keep pointers to them.
    std::deque<ScriptedJoystick> joysticks;

private:
    class Source;
    class Device;

    void queue(std::function<void(OxaInput&)> event);

    const FakeClock& clock;
    OxaInput* target = nullptr;
    std::vector<std::function<void(OxaInput&)>> pending;
};
