#include "platform/SdlInputSource.h"

#include "platform/KeyCodes.h"
#include "platform/SdlJoystick.h"
#include "platform/SdlSubsystem.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

// The keyboard focus, the cursor and its position belong to the video
// subsystem. Without it there is no window to be in front, and SDL still
// holds the hooks of the video driver that last ran (X11's outlive its
// quit), so nothing of the cursor may be touched.
bool videoRunning()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool programInForeground()
{
    return videoRunning() && SDL_GetKeyboardFocus() != nullptr;
}

}  // namespace

SdlInputSource::~SdlInputSource()
{
    if (bJoysticksStarted)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

bool SdlInputSource::readKeyboard(std::span<uint8_t, 256> keys)
{
    if (!programInForeground())
        return false;
    int count = 0;
    const uint8_t* state = SDL_GetKeyboardState(&count);
    convertKeyboard({state, size_t(count)}, keys);
    return true;
}

void SdlInputSource::convertKeyboard(std::span<const uint8_t> scancodeState, std::span<uint8_t, 256> keys)
{
    std::fill(keys.begin(), keys.end(), uint8_t(0));
    for (size_t scancode = 0; scancode < scancodeState.size(); ++scancode) {
        if (!scancodeState[scancode])
            continue;
        // Two keys share a code on some layouts; either holds it down.
        if (const int code = keyCodeFromScancode(int(scancode)))
            keys[size_t(code)] = 0x80;
    }
}

std::optional<InputFailure> SdlInputSource::startJoysticks()
{
    if (!startSdlSubsystems(SDL_INIT_JOYSTICK))
        return InputFailure{"SDL_InitSubSystem(SDL_INIT_JOYSTICK)", SDL_GetError()};
    bJoysticksStarted = true;
    return std::nullopt;
}

std::vector<JoystickInstance> SdlInputSource::listJoysticks()
{
    std::vector<JoystickInstance> instances;
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        const char* name = SDL_JoystickNameForIndex(index);
        const std::string text = name ? name : "";
        instances.push_back({index, text, text});
    }
    return instances;
}

std::unique_ptr<JoystickDevice> SdlInputSource::openJoystick(const JoystickInstance& instance, InputFailure& failure)
{
    return SdlJoystick::open(instance.deviceIndex, programInForeground, failure);
}

bool SdlInputSource::hasTouchScreen()
{
    if (!videoRunning())
        return false;
    const int count = SDL_GetNumTouchDevices();
    for (int index = 0; index < count; ++index) {
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(index)) == SDL_TOUCH_DEVICE_DIRECT)
            return true;
    }
    return false;
}

void SdlInputSource::hideCursor()
{
    if (videoRunning())
        SDL_ShowCursor(SDL_DISABLE);
}

void SdlInputSource::warpCursor(int x, int y)
{
    if (!videoRunning())
        return;
    if (SDL_Window* window = SDL_GetKeyboardFocus())
        SDL_WarpMouseInWindow(window, x, y);
}

}  // namespace platform
