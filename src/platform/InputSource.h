#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// One reading of a game controller, on the scales that stored bindings and
// dead zones assume: the stick's X and Y from -1000 to 1000 (Y grows
// downwards), four point-of-view hats in hundredths of a degree clockwise from
// straight up (-1 when centred or absent), and 32 buttons with bit 7 set while
// pressed.
struct JoystickState {
    static constexpr int HATS = 4;
    static constexpr int BUTTONS = 32;
    static constexpr int32_t HAT_CENTRED = -1;

    int32_t x = 0;
    int32_t y = 0;
    std::array<int32_t, HATS> hats{HAT_CENTRED, HAT_CENTRED, HAT_CENTRED, HAT_CENTRED};
    std::array<uint8_t, BUTTONS> buttons{};
};

// An attached game controller, as the enumeration reports it.
struct JoystickInstance {
    int deviceIndex = 0;
    std::string instanceName;  // UTF-8
    std::string productName;   // UTF-8
};

// A platform call that failed: the call as written and the system's reason.
struct InputFailure {
    std::string statement;
    std::string reason;
};

// An opened game controller.
class JoystickDevice {
public:
    virtual ~JoystickDevice() = default;
    // Whether the stick axis (0 X, 1 Y) exists and reads on the -1000..1000
    // scale.
    virtual bool hasAxis(int axis) const = 0;
    // False while the program's window is in the background or the device is
    // gone; the state is then left as it was.
    virtual bool read(JoystickState& state) = 0;
};

// Where the input device gets its polled input: the keyboard, the game
// controllers and the system cursor. Mouse, touch and typed text arrive as
// events from the window instead.
class InputSource {
public:
    virtual ~InputSource() = default;

    // The held keys by stored key code (1-255), bit 7 set for a held key.
    // False while the program's window is in the background; the snapshot is
    // then left as it was.
    virtual bool readKeyboard(std::span<uint8_t, 256> keys) = 0;

    virtual std::optional<InputFailure> startJoysticks() = 0;
    // The attached game controllers, in the system's order.
    virtual std::vector<JoystickInstance> listJoysticks() = 0;
    // Null with the failure filled in when the controller cannot be opened.
    virtual std::unique_ptr<JoystickDevice> openJoystick(const JoystickInstance& instance,
                                                         InputFailure& failure) = 0;

    // Whether the system has a touch screen, whose fingers arrive as touch
    // events of their own.
    virtual bool hasTouchScreen() = 0;

    virtual void hideCursor() = 0;
    // Moves the system cursor to a point of the program window, in window
    // client pixels.
    virtual void warpCursor(int x, int y) = 0;
};

}  // namespace platform
