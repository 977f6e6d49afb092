/*
 * Plays a test's script to the input device by two ways. Keys and joysticks are state that Source
 * and Device read from the script when the device asks for it. Mouse, touch, wheel, tapped keys
 * and typed text are queued as functions, which runFrame() calls on the attached device before it
 * updates it. Source and Device hold references into the script and own nothing of it, so a change
 * a test makes shows at the next read.
 */
#include "support/ScriptedInput.h"

#include "engine/media/OxaInput.h"
#include "support/FakeClock.h"

#include <algorithm>

class ScriptedInput::Device : public platform::JoystickDevice {
public:
    Device(const ScriptedInput& script, const ScriptedJoystick& joystick) : script(script), joystick(joystick) {}

    bool hasAxis(int axis) const override { return axis >= 0 && axis < joystick.axes; }
    bool read(platform::JoystickState& state) override
    {
        if (!script.bForeground)
            return false;
        state = joystick.state;
        return true;
    }

private:
    // The joystick reference stays good when more controllers are added, because a deque does not
    // move its elements when it grows at the end.
    const ScriptedInput& script;
    const ScriptedJoystick& joystick;
};

class ScriptedInput::Source : public platform::InputSource {
public:
    explicit Source(ScriptedInput& script) : script(script) {}

    bool readKeyboard(std::span<uint8_t, 256> keys) override
    {
        if (!script.bForeground)
            return false;
        std::copy(script.keys.begin(), script.keys.end(), keys.begin());
        return true;
    }

    std::optional<platform::InputFailure> startJoysticks() override { return script.joystickStartFailure; }

    std::vector<platform::JoystickInstance> listJoysticks() override
    {
        std::vector<platform::JoystickInstance> instances;
        // The device index is the position in script.joysticks, and openJoystick() uses it to find
        // the entry again.
        for (size_t i = 0; i < script.joysticks.size(); ++i)
            instances.push_back({int(i), script.joysticks[i].name, script.joysticks[i].name});
        return instances;
    }

    std::unique_ptr<platform::JoystickDevice> openJoystick(const platform::JoystickInstance& instance,
                                                           platform::InputFailure& failure) override
    {
        const ScriptedJoystick& joystick = script.joysticks[size_t(instance.deviceIndex)];
        if (!joystick.openFailure.empty()) {
            failure = {"openJoystick(instance)", joystick.openFailure};
            return nullptr;
        }
        return std::make_unique<Device>(script, joystick);
    }

    bool hasTouchScreen() override { return script.bTouchScreen; }
    void hideCursor() override { script.bCursorHidden = true; }
    void warpCursor(int x, int y) override { script.cursorWarps.push_back({x, y}); }

private:
    ScriptedInput& script;
};

ScriptedInput::ScriptedInput(const FakeClock& clock, double frameSeconds) : frameSeconds(frameSeconds), clock(clock)
{
}

std::unique_ptr<platform::InputSource> ScriptedInput::makeSource()
{
    return std::make_unique<Source>(*this);
}

void ScriptedInput::holdKey(int code)
{
    // The code is used as an index without a check, so it must lie within the 256 entries.
    keys[size_t(code)] = 0x80;
}

void ScriptedInput::releaseKey(int code)
{
    keys[size_t(code)] = 0;
}

ScriptedJoystick& ScriptedInput::addJoystick(const std::string& name, int axes)
{
    ScriptedJoystick& joystick = joysticks.emplace_back();
    joystick.name = name;
    joystick.axes = axes;
    return joystick;
}

void ScriptedInput::mouseDown(int x, int y, int button)
{
    // The event runs later, in runFrame(), so the lambda captures its arguments by value.
    queue([=](OxaInput& input) { input.feedMouseButtonDown(x, y, button); });
}

void ScriptedInput::mouseUp(int x, int y, int button)
{
    queue([=](OxaInput& input) { input.feedMouseButtonUp(x, y, button); });
}

void ScriptedInput::mouseMove(int x, int y)
{
    queue([=](OxaInput& input) { input.feedMouseMove(x, y); });
}

void ScriptedInput::wheel(int delta)
{
    queue([=](OxaInput& input) { input.addWheelDelta(delta); });
}

void ScriptedInput::touchDown(int touchId, int x, int y)
{
    queue([=](OxaInput& input) { input.feedTouchDown(touchId, x, y); });
}

void ScriptedInput::touchMove(int touchId, int x, int y)
{
    queue([=](OxaInput& input) { input.feedTouchMove(touchId, x, y); });
}

void ScriptedInput::touchUp(int touchId, int x, int y)
{
    queue([=](OxaInput& input) { input.feedTouchUp(touchId, x, y); });
}

void ScriptedInput::tapKey(int code)
{
    // The held keys stay untouched, so readKeyboard() does not show the tap.
    queue([=](OxaInput& input) { input.feedKeyDown(code); });
}

void ScriptedInput::type(char16_t unit)
{
    queue([=](OxaInput& input) { input.feedCharacter(unit); });
}

void ScriptedInput::queue(std::function<void(OxaInput&)> event)
{
    pending.push_back(std::move(event));
}

void ScriptedInput::runFrame()
{
    // attach() must have been called, as target is null until then. The old character is taken
    // before the events run, so that it is not one typed for this frame that is lost.
    target->takeNextCharacter();
    for (const auto& event : pending)
        event(*target);
    pending.clear();
    // The clock moves before the update, so the device sees the new time. The first frame has
    // number 1.
    clock.advance(frameSeconds);
    target->update(++frameNumber, frameSeconds);
}

void ScriptedInput::runFrames(int count)
{
    for (int i = 0; i < count; ++i)
        runFrame();
}
