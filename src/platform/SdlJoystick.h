#pragma once

#include "platform/InputSource.h"

#include <cstdint>

struct _SDL_Joystick;

namespace platform {

// A game controller opened through SDL, read on the scales of JoystickState.
class SdlJoystick : public JoystickDevice {
public:
    // Whether the program's window is in the foreground; input is read only
    // then.
    using ForegroundTest = bool (*)();

    // Null with the failure filled in when SDL cannot open the device.
    static std::unique_ptr<SdlJoystick> open(int deviceIndex, ForegroundTest inForeground, InputFailure& failure);
    ~SdlJoystick() override;
    SdlJoystick(const SdlJoystick&) = delete;
    SdlJoystick& operator=(const SdlJoystick&) = delete;

    bool hasAxis(int axis) const override;
    bool read(JoystickState& state) override;

    // SDL's -32768..32767 on the -1000..1000 scale, rounded.
    static int32_t scaleAxis(int16_t value);
    // SDL's hat bits as hundredths of a degree clockwise from up; -1 when
    // centred.
    static int32_t hatAngle(uint8_t hat);

private:
    SdlJoystick(_SDL_Joystick* joystick, ForegroundTest inForeground);

    _SDL_Joystick* joystick;
    ForegroundTest inForeground;
};

}  // namespace platform
