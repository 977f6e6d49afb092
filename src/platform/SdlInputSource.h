#pragma once

#include "platform/InputSource.h"

#include <cstdint>
#include <span>

namespace platform {

// The keyboard, game controllers and cursor through SDL. Input is read only
// while a window of the program has the keyboard focus.
class SdlInputSource : public InputSource {
public:
    SdlInputSource() = default;
    // Closes the joystick subsystem when this source started it.
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    bool readKeyboard(std::span<uint8_t, 256> keys) override;
    std::optional<InputFailure> startJoysticks() override;
    std::vector<JoystickInstance> listJoysticks() override;
    std::unique_ptr<JoystickDevice> openJoystick(const JoystickInstance& instance, InputFailure& failure) override;
    // A touch pad or a pen moves the pointer as a mouse does: only a screen
    // touched where it shows counts.
    bool hasTouchScreen() override;
    void hideCursor() override;
    void warpCursor(int x, int y) override;

    // SDL's held scancodes as stored key codes, bit 7 set for a held key.
    static void convertKeyboard(std::span<const uint8_t> scancodeState, std::span<uint8_t, 256> keys);

private:
    bool bJoysticksStarted = false;
};

}  // namespace platform
