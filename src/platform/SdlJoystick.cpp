/*
 * Reads an SDL controller into a JoystickState. The object owns the handle from open until its
 * destructor closes it. Each read checks focus and attachment, refreshes SDL's state and then
 * converts axes, hats and buttons.
 */
#include "platform/SdlJoystick.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

std::unique_ptr<SdlJoystick> SdlJoystick::open(int deviceIndex, ForegroundTest inForeground, InputFailure& failure)
{
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick) {
        failure = {"SDL_JoystickOpen(instance.deviceIndex)", SDL_GetError()};
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<SdlJoystick>(new SdlJoystick(joystick, inForeground));
}

SdlJoystick::SdlJoystick(SDL_Joystick* joystick, ForegroundTest inForeground)
    : joystick(joystick), inForeground(inForeground)
{
}

SdlJoystick::~SdlJoystick()
{
    SDL_JoystickClose(joystick);
}

bool SdlJoystick::hasAxis(int axis) const
{
    return axis >= 0 && axis < SDL_JoystickNumAxes(joystick);
}

bool SdlJoystick::read(JoystickState& state)
{
    // On false the caller's state is left untouched.
    if (!inForeground() || !SDL_JoystickGetAttached(joystick))
        return false;
    // The getters below return stored values, so the update has to come first.
    SDL_JoystickUpdate();
    state.x = scaleAxis(SDL_JoystickGetAxis(joystick, 0));
    state.y = scaleAxis(SDL_JoystickGetAxis(joystick, 1));
    const int hats = SDL_JoystickNumHats(joystick);
    // Slots beyond the device's own hats are filled as centred, so no old value survives.
    for (int i = 0; i < JoystickState::HATS; ++i)
        state.hats[size_t(i)] = i < hats ? hatAngle(SDL_JoystickGetHat(joystick, i)) : JoystickState::HAT_CENTRED;
    const int buttons = SDL_JoystickNumButtons(joystick);
    for (int i = 0; i < JoystickState::BUTTONS; ++i)
        state.buttons[size_t(i)] = i < buttons && SDL_JoystickGetButton(joystick, i) ? 0x80 : 0;
    return true;
}

int32_t SdlJoystick::scaleAxis(int16_t value)
{
    // The full range maps linearly, so that both ends reach +-1000.
    const int32_t offset = int32_t(value) + 32768;
    // Adding half the divisor rounds to nearest, as the sum is never negative: -32768 gives -1000,
    // 0 gives 0 and 32767 gives 1000.
    return (offset * 2000 + 32767) / 65535 - 1000;
}

int32_t SdlJoystick::hatAngle(uint8_t hat)
{
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    // Combinations that form no direction also count as centred.
    default:
        return JoystickState::HAT_CENTRED;
    }
}

}  // namespace platform
