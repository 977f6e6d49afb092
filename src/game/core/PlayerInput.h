#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"

#include <array>
#include <cstdint>

class OxaInput;
struct GameConfigurationFields;

// The three buttons of a player, in the order the input message carries
// them.
enum PlayerButton : int {
    BUTTON_FIRE = 0,
    BUTTON_SATELLITE = 1,
    BUTTON_MISSILE = 2,
    BUTTON_COUNT = 3,
};

// A button as the host sees it: held, and whether it went down or up in
// the frame of the last message.
struct ButtonEdges {
    bool held = false;
    bool pressed = false;
    bool released = false;
};

// What the owner of a player reads its controls from: the input device, the
// settings with the key bindings, and which of the two binding sets is its
// own.
struct InputDevices {
    const OxaInput& input;
    const GameConfigurationFields& settings;
    int bindingSet = 0;
    // Only the first player of a computer steers with the pointer and types.
    bool bFirstLocalPlayer = true;
};

// A steered position the owner sent, with the time it went.
class InputSample : public OxaBase {
public:
    InputSample(double time, const Vec3& position) : time(time), position(position) {}

    double time;
    Vec3 position;
};

// Keys push the velocity by the acceleration, friction of half of it pulls
// it back to rest, and each axis stays within the limit.
Vec3 stepKeyVelocity(Vec3 velocity, const Vec3& push, float acceleration, float limit, float dt);
// The keyboard speed setting 0 to 4 as units per second squared.
float keyAcceleration(int32_t setting);
