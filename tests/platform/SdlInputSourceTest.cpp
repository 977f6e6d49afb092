/*
 * Checks how raw SDL readings become the program's own joystick and keyboard values, and what the
 * input source does once video has ended. The first three tests call the static conversions
 * directly, with no device. The controller test takes the whole path: start joysticks, attach a
 * virtual pad, list, open, set values, read. The last one creates and destroys a real window
 * before it asks the source for anything.
 */
#include "platform/SdlInputSource.h"
#include "platform/GlWindow.h"
#include "platform/SdlJoystick.h"

#include <SDL.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(SdlJoystick, AxesSpanPlusMinusAThousand)
{
    // 32767 has to reach a full 1000: dividing by 32768 and truncating would give 999. -1 has to
    // come out as 0, which rules out rounding downwards.
    const std::pair<int16_t, int32_t> cases[] = {
        {-32768, -1000}, {32767, 1000}, {0, 0}, {-1, 0}, {16384, 500}, {-16384, -500}, {3277, 100},
    };
    for (const auto& [raw, scaled] : cases)
        EXPECT_EQ(platform::SdlJoystick::scaleAxis(raw), scaled) << raw;
}

TEST(SdlJoystick, HatsAreHundredthsOfADegreeClockwiseFromUp)
{
    // -1 stands for no direction. Up and down together point nowhere, so that pair gives -1 as
    // well.
    const std::pair<uint8_t, int32_t> cases[] = {
        {SDL_HAT_CENTERED, -1}, {SDL_HAT_UP, 0},        {SDL_HAT_RIGHTUP, 4500},    {SDL_HAT_RIGHT, 9000},
        {SDL_HAT_RIGHTDOWN, 13500}, {SDL_HAT_DOWN, 18000}, {SDL_HAT_LEFTDOWN, 22500}, {SDL_HAT_LEFT, 27000},
        {SDL_HAT_LEFTUP, 31500}, {SDL_HAT_UP | SDL_HAT_DOWN, -1},
    };
    for (const auto& [hat, angle] : cases)
        EXPECT_EQ(platform::SdlJoystick::hatAngle(hat), angle) << int(hat);
}

TEST(SdlInputSource, HeldScancodesBecomeStoredKeyCodes)
{
    std::vector<uint8_t> scancodes(SDL_NUM_SCANCODES);
    scancodes[SDL_SCANCODE_A] = 1;
    scancodes[SDL_SCANCODE_RCTRL] = 1;
    scancodes[SDL_SCANCODE_NONUSHASH] = 1;
    // Held, but with no stored code: the loop below expects only 30, 157 and 43 to be set.
    scancodes[SDL_SCANCODE_F24] = 1;
    std::array<uint8_t, 256> keys;
    // Starts with each key pressed, so that the conversion must also clear those not held.
    keys.fill(0x80);
    platform::SdlInputSource::convertKeyboard(scancodes, keys);
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(keys[size_t(code)], code == 30 || code == 157 || code == 43 ? 0x80 : 0) << code;
}

// A virtual controller stands in for a real one: SDL reads it as it reads a
// device.
TEST(SdlInputSource, ReadsAControllerOnTheInputDeviceScales)
{
    platform::SdlInputSource source;
    ASSERT_FALSE(source.startJoysticks().has_value());
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 2;
    // More buttons and hats than the 32 and 4 checked below, so the surplus, such as button 35 and
    // hat 4, must not show up in the state.
    desc.nbuttons = 40;
    desc.nhats = 5;
    desc.name = "Test Pad";
    const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(deviceIndex, 0) << SDL_GetError();

    const std::vector<platform::JoystickInstance> instances = source.listJoysticks();
    ASSERT_GT(int(instances.size()), deviceIndex);
    EXPECT_EQ(instances[size_t(deviceIndex)].productName, "Test Pad");

    platform::InputFailure failure;
    auto opened = platform::SdlJoystick::open(deviceIndex, [] { return true; }, failure);
    ASSERT_NE(opened, nullptr) << failure.reason;
    EXPECT_TRUE(opened->hasAxis(1));
    EXPECT_FALSE(opened->hasAxis(2));

    // SDL finds a handle by instance ID only for a joystick that is already open, so this has to
    // follow open().
    SDL_Joystick* handle = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex));
    SDL_JoystickSetVirtualAxis(handle, 0, 32767);
    SDL_JoystickSetVirtualAxis(handle, 1, -32768);
    SDL_JoystickSetVirtualHat(handle, 0, SDL_HAT_LEFTUP);
    SDL_JoystickSetVirtualHat(handle, 4, SDL_HAT_DOWN);
    SDL_JoystickSetVirtualButton(handle, 31, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(handle, 35, SDL_PRESSED);
    platform::JoystickState state;
    ASSERT_TRUE(opened->read(state));
    EXPECT_EQ(state.x, 1000);
    EXPECT_EQ(state.y, -1000);
    EXPECT_EQ(state.hats, (std::array<int32_t, 4>{31500, -1, -1, -1}));
    for (int button = 0; button < 32; ++button)
        EXPECT_EQ(state.buttons[size_t(button)], button == 31 ? 0x80 : 0) << button;

    // Without a window in front nothing is read.
    auto background = platform::SdlJoystick::open(deviceIndex, [] { return false; }, failure);
    platform::JoystickState untouched;
    untouched.x = 7;
    EXPECT_FALSE(background->read(untouched));
    EXPECT_EQ(untouched.x, 7);

    opened.reset();
    background.reset();
    SDL_JoystickDetachVirtual(deviceIndex);
}

// Once the last window has gone, SDL still holds the hooks of the video
// driver it ran (X11's outlive its quit): the source must leave the cursor
// and the focus alone rather than call into a driver that is gone.
TEST(SdlInputSource, WithoutTheVideoSubsystemTheCursorIsLeftAloneAndNothingIsInFront)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    auto window = platform::GlWindow::create("test", 64, 64, true, error);
    // SDL picks its driver when video starts, which create() brings about, so the variable can
    // change back at once. Doing so before the assertion keeps later tests on the dummy driver
    // even when no window came up.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_NE(window, nullptr) << error;
    window.reset();
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

    platform::SdlInputSource source;
    // Neither call has a result to check; getting past them without a crash is the test.
    source.hideCursor();
    source.warpCursor(10, 10);
    std::array<uint8_t, 256> keys{};
    EXPECT_FALSE(source.readKeyboard(keys));
}

}  // namespace
