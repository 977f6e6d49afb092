/*
 * Checks how the input device turns scripted keyboard, joystick and mouse input into the state of
 * a frame: codes that are down, edges that last one frame, key repeats, the pointer and the input
 * mode. A test changes the script, runs a frame and only then questions the device, because the
 * script's input takes effect when a frame runs. Keys and joystick directions and buttons share
 * one range of codes, with the joysticks from 256 on in blocks of 48, so the same queries serve
 * both. Settings and joysticks must be in place before start, which reads them while building the
 * device.
 */
#include "InputFixture.h"

#include "engine/base/Language.h"

#include <string>
#include <vector>

namespace {

// An engine object that counts the announcements of input-mode changes.
class ModeListener : public OxaBase {
public:
    // Reached through the base class alone: the test creates a listener and never registers it.
    void onInputModeChange() override { ++changes; }
    int changes = 0;
};

// The order of the two codes matters: the test of keys pressed together expects the lower one,
// this one, to repeat.
constexpr int kKeyA = 30;
constexpr int kKeyS = 31;

TEST_F(InputTest, MissingSettingsAreWrittenWithTheirDefaultsAndPresentOnesAreKept)
{
    // Two values that differ from the defaults are stored first, so overwriting them at the start
    // would show below.
    settings.setDouble(u"OxaInput", u"repeatRate", 0.5);
    settings.setBool(false, u"OxaInput", u"bTrackJoystick");
    const OxaInput& in = start();

    EXPECT_EQ(settings.getString(u"OxaInput", u"bTrackKeyboard"), u"Yes");
    EXPECT_EQ(settings.getString(u"OxaInput", u"bTrackJoystick"), u"No");
    // Numbers are written with eight decimals, whatever their value.
    EXPECT_EQ(settings.getString(u"OxaInput", u"joystickDeadZone"), u"0.20000000");
    EXPECT_EQ(settings.getString(u"OxaInput", u"repeatRate"), u"0.50000000");
    EXPECT_EQ(settings.getString(u"OxaInput", u"repeatDelay"), u"0.25000000");
    EXPECT_TRUE(in.bTrackKeyboard);
    EXPECT_FALSE(in.bTrackJoystick);
    EXPECT_DOUBLE_EQ(in.joystickDeadZone, 0.2);
    EXPECT_DOUBLE_EQ(in.repeatRate, 0.5);
    EXPECT_DOUBLE_EQ(in.repeatDelay, 0.25);
    EXPECT_EQ(in.inputMode, OxaInput::INPUT_NONE);
    // -1 marks a button that has not been pressed yet.
    EXPECT_EQ(in.mouseButtonPressFrame[0], -1);
}

TEST_F(InputTest, KeysArePressedAndReleasedInOneFrameEach)
{
    OxaInput& in = start();
    // The key stays held in the script until it is released, so the second frame sees it down
    // again and reports no new press.
    script.holdKey(kKeyA);
    script.runFrame();
    EXPECT_TRUE(in.isKeyDown(kKeyA));
    EXPECT_TRUE(in.wasKeyPressed(kKeyA));
    script.runFrame();
    EXPECT_TRUE(in.isKeyDown(kKeyA));
    EXPECT_FALSE(in.wasKeyPressed(kKeyA));
    script.releaseKey(kKeyA);
    script.runFrame();
    EXPECT_FALSE(in.isKeyDown(kKeyA));
    EXPECT_TRUE(in.wasKeyReleased(kKeyA));
    script.runFrame();
    EXPECT_FALSE(in.wasKeyReleased(kKeyA));
}

// A key pressed and released between two polls is down for the one frame
// after it, as a held key would be; in the background it is lost with the
// rest of the keyboard.
TEST_F(InputTest, AKeyTappedBetweenTwoFramesIsDownForOneFrame)
{
    OxaInput& in = start();
    script.tapKey(kKeyA);
    script.runFrame();
    EXPECT_TRUE(in.wasKeyPressed(kKeyA));
    // A tap counts as a first key repeat as well, so text fields and menus that use repeats do not
    // miss it.
    EXPECT_EQ(in.getRepeatedKey(), kKeyA);
    script.runFrame();
    EXPECT_TRUE(in.wasKeyReleased(kKeyA));
    script.runFrame();
    EXPECT_FALSE(in.isKeyDown(kKeyA) || in.wasKeyReleased(kKeyA));

    script.holdKey(kKeyA);
    // The end of the tap must not be taken for a release of the key that is held at the same time.
    script.tapKey(kKeyA);
    script.runFrames(2);
    EXPECT_TRUE(in.isKeyDown(kKeyA)) << "a tap leaves a held key held";
    script.releaseKey(kKeyA);

    script.bForeground = false;
    // The tap is dropped, not kept for later: the frame after the return to the foreground shows
    // neither the key nor an edge.
    script.tapKey(kKeyA);
    script.runFrame();
    script.bForeground = true;
    script.runFrame();
    EXPECT_FALSE(in.isKeyDown(kKeyA) || in.wasKeyPressed(kKeyA));

    // These codes lie just outside the keyboard's range, and 256 is already the first joystick's
    // up direction. Feeding them must do no harm, and code 0 must stay up.
    for (const int code : {0, -1, 256})
        in.feedKeyDown(code);
    script.runFrame();
    EXPECT_FALSE(in.isKeyDown(0));
}

TEST_F(InputTest, InTheBackgroundHeldKeysStayDownWithoutEdges)
{
    OxaInput& in = start();
    script.holdKey(kKeyA);
    script.runFrame();
    script.bForeground = false;
    // Both changes happen unseen. The state stays frozen for three frames, and the first frame in
    // the foreground compares the real keyboard with it, which gives the release of one key and
    // the press of the other.
    script.releaseKey(kKeyA);
    script.holdKey(kKeyS);
    script.runFrames(3);
    EXPECT_TRUE(in.isKeyDown(kKeyA));
    EXPECT_FALSE(in.isKeyDown(kKeyS));
    EXPECT_FALSE(in.wasKeyPressed(kKeyA));
    script.bForeground = true;
    script.runFrame();
    EXPECT_TRUE(in.wasKeyReleased(kKeyA));
    EXPECT_TRUE(in.wasKeyPressed(kKeyS));
}

TEST_F(InputTest, ModifierCodeCombinesShiftCtrlAndAltFromEitherSide)
{
    struct Case {
        std::vector<int> keys;
        int code;
    };
    // The code is a list of combinations and not a sum of bits: Alt alone is 3, Ctrl with Alt is
    // 4, and Shift adds to the pairs up to 7 for all three. Other keys held at the same time do
    // not change it.
    const Case cases[] = {
        {{}, 0},
        {{OxaInput::KEY_LSHIFT}, 1},
        {{OxaInput::KEY_RSHIFT}, 1},
        {{OxaInput::KEY_LCONTROL}, 2},
        {{OxaInput::KEY_RCONTROL}, 2},
        {{OxaInput::KEY_LMENU}, 3},
        {{OxaInput::KEY_RMENU}, 3},
        {{OxaInput::KEY_LCONTROL, OxaInput::KEY_RMENU}, 4},
        {{OxaInput::KEY_RCONTROL, OxaInput::KEY_LSHIFT}, 5},
        {{OxaInput::KEY_LMENU, OxaInput::KEY_RSHIFT}, 6},
        {{OxaInput::KEY_LCONTROL, OxaInput::KEY_LMENU, OxaInput::KEY_LSHIFT, kKeyA}, 7},
    };
    OxaInput& in = start();
    for (const Case& c : cases) {
        // Lets go of the previous row's keys, which would otherwise join this row's combination.
        script.keys = {};
        for (const int key : c.keys)
            script.holdKey(key);
        script.runFrame();
        EXPECT_EQ(in.modifierCode, c.code) << "case with code " << c.code;
    }
}

TEST_F(InputTest, AHeldKeyRepeatsAfterTheDelayAndThenAtTheRate)
{
    // Frames of 1/64 s count the delay of 0.25 s and the rate of 0.125 s out
    // exactly.
    settings.setDouble(u"OxaInput", u"repeatRate", 0.125);
    OxaInput& in = start();
    std::vector<int> repeats;
    for (int frame = 1; frame <= 40; ++frame) {
        if (frame == 1)
            script.holdKey(kKeyA);
        if (frame == 34)
            script.releaseKey(kKeyA);
        script.runFrame();
        // 0 means that no key repeats in this frame.
        if (const int code = in.getRepeatedKey()) {
            EXPECT_EQ(code, kKeyA);
            repeats.push_back(frame);
        }
    }
    // The press itself counts in frame 1. The delay is 0.25 x 64 = 16 frames, which gives 17, and
    // the rate is 0.125 x 64 = 8 frames, which gives 25 and 33.
    EXPECT_EQ(repeats, (std::vector<int>{1, 17, 25, 33}));
}

TEST_F(InputTest, KeysPressedTogetherRepeatOnlyTheLowestButAllArePressed)
{
    OxaInput& in = start();
    // The higher code is held first, so the result shows that the code decides and not the order
    // of the calls.
    script.holdKey(kKeyS);
    script.holdKey(kKeyA);
    script.runFrame();
    EXPECT_EQ(in.getRepeatedKey(), kKeyA);
    EXPECT_TRUE(in.wasKeyPressed(kKeyA));
    EXPECT_TRUE(in.wasKeyPressed(kKeyS));
    script.runFrame();
    // Both keys are still held, but the delay has not run out after one frame.
    EXPECT_EQ(in.getRepeatedKey(), 0);
}

TEST_F(InputTest, DebugKeysScaleTheFrameTimeOutsideReleaseModeOnly)
{
    struct Case {
        bool bReleaseMode;
        std::vector<int> keys;
        double scaled;
    };
    // F11 multiplies the time by 5 and F10 by 0.1; with both held F11 wins. In release mode
    // neither has an effect.
    const Case cases[] = {
        {false, {}, 1.0},
        {false, {OxaInput::KEY_F11}, 5.0},
        {false, {OxaInput::KEY_F10}, 0.1},
        {false, {OxaInput::KEY_F10, OxaInput::KEY_F11}, 5.0},
        {true, {OxaInput::KEY_F11}, 1.0},
        {true, {OxaInput::KEY_F10}, 1.0},
    };
    for (const Case& c : cases) {
        // The previous device goes before start builds the next one, since the assignment in start
        // would otherwise keep both alive for a moment.
        input.reset();
        script.keys = {};
        OxaInput& in = start(c.bReleaseMode);
        for (const int key : c.keys)
            script.holdKey(key);
        script.runFrame();
        EXPECT_DOUBLE_EQ(in.scaleFrameDelta(1.0), c.scaled) << c.bReleaseMode << " " << c.keys.size();
    }
}

TEST_F(InputTest, KeyNamesComeFromTheCurrentLanguage)
{
    OxaInput& in = start();
    // The names stay empty until a language is handed over; the device does not fetch them itself.
    EXPECT_TRUE(in.keyNames[1].empty());
    Language language;
    language.setLanguage(Language::ENGLISH);
    in.setKeyNames(language);
    // A sample from the parts of the code range: 256 and 272 are the first joystick's first
    // direction and first button, and 448 = 256 + 4 x 48 is the first code after the fourth
    // joystick.
    for (const int code : {0, 1, 84, 256, 272, 448, 455})
        EXPECT_EQ(in.keyNames[size_t(code)], language.getKeyName(code)) << code;
    EXPECT_FALSE(in.keyNames[1].empty());
}

TEST_F(InputTest, JoysticksFillTheSlotsInOrderAndSkipRefusedAndSurplusOnes)
{
    script.addJoystick("Pad A");
    // The extra argument makes setting an axis range fail: X is still accepted and Y is refused,
    // as the log lines below show.
    script.addJoystick("Wheel", 1);
    for (const char* name : {"Pad B", "Pad C", "Pad D", "Pad E"})
        script.addJoystick(name);
    const OxaInput& in = start();

    // Six are plugged in. The wheel is refused and takes no slot, pads A to D fill the four slots,
    // and pad E is one too many.
    EXPECT_EQ(in.numJoysticks, 4);
    EXPECT_EQ(in.joystickName[0], u"(1) Pad A");
    EXPECT_EQ(in.joystickName[1], u"(2) Pad B");
    EXPECT_EQ(in.joystickName[3], u"(4) Pad D");
    const std::string text = log();
    EXPECT_NE(text.find("OxaInput::enumerateCallback(): Enumerating joystick: Wheel (Wheel)"), std::string::npos);
    EXPECT_EQ(text.find("Can't set range X."), std::string::npos);
    EXPECT_NE(text.find("OxaInput::enumerateCallback(): Error: Can't set range Y."), std::string::npos);
    EXPECT_NE(text.find("Joystick initialization failed. Removing joystick..."), std::string::npos);
    // The log counts slots from 0 while the displayed names count from 1, so Pad B is joystick 1
    // here and (2) above.
    EXPECT_NE(text.find("Using 'Pad B' as joystick 1."), std::string::npos);
    EXPECT_NE(text.find("OxaInput::enumerateCallback(): Too many joysticks."), std::string::npos);
    EXPECT_EQ(text.find("Did not find any joysticks."), std::string::npos);
}

TEST_F(InputTest, WithoutJoysticksTheSlotsKeepTheirEmptyNamesAndReadZero)
{
    const OxaInput& in = start();
    EXPECT_EQ(in.numJoysticks, 0);
    EXPECT_EQ(in.joystickName[0], u"(1) --");
    EXPECT_EQ(in.joystickName[3], u"(4) --");
    EXPECT_EQ(in.getJoystickDirection(0), Vec3());
    // An index outside the slots gives a zero vector, just like a slot without a joystick.
    EXPECT_EQ(in.getJoystickHat(-1), Vec3());
    const std::string text = log();
    EXPECT_NE(text.find("OxaInput::OxaInput(): Grabbing keyboard."), std::string::npos);
    EXPECT_NE(text.find("OxaInput::OxaInput(): Did not find any joysticks."), std::string::npos);
    EXPECT_NE(text.find("OxaInput::OxaInput(): Started."), std::string::npos);
}

TEST_F(InputTest, ControllersThatCannotStartOrOpenAreFatal)
{
    // Builds a device without storing it in the fixture. The fatal exits take place in a child
    // process, so the script and settings here stay as they are.
    const auto build = [this] { OxaInput(settings, true, script.makeSource()); };
    script.joystickStartFailure = platform::InputFailure{"startJoysticks()", "no joystick support"};
    EXPECT_EXIT(build(), ::testing::ExitedWithCode(255),
                "Error: no joystick support\n Statement: startJoysticks.*\n Function: OxaInput::OxaInput");
    // The first failure is cleared, or the start would end there and never get as far as opening
    // the pad.
    script.joystickStartFailure.reset();
    script.addJoystick("Pad").openFailure = "busy";
    EXPECT_EXIT(build(), ::testing::ExitedWithCode(255),
                "Error: busy\n Statement: openJoystick.instance.\n Function: OxaInput::enumerateCallback");
    // Without joystick tracking the controllers are never started.
    settings.setBool(false, u"OxaInput", u"bTrackJoystick");
    script.joystickStartFailure = platform::InputFailure{"startJoysticks()", "no joystick support"};
    // Both failures are still set in the script, so a count of 0 without an exit shows that the
    // joysticks were not touched.
    EXPECT_EQ(start().numJoysticks, 0);
}

TEST_F(InputTest, TheDeadZoneRescalesTheStickAndDirectionsNeedMoreThanHalf)
{
    struct Case {
        double deadZone;
        int32_t x, y;
        float axisX, axisY;
        bool right, left, up;
    };
    // The range beyond the dead zone is stretched to 0 to 1. With 0.2, a reading of 600 gives (0.6
    // - 0.2) / 0.8 = 0.5, which is not yet a direction, while 700 gives 0.625 and is one. A
    // reading of 200 lies on the edge and gives 0. The y axis is flipped: -800 gives 0.75, which
    // is up. A dead zone of 1 leaves no range to divide by, and the axes must read 0.
    const Case cases[] = {
        {0.2, 600, 0, 0.5f, 0, false, false, false},
        {0.2, 700, 0, 0.625f, 0, true, false, false},
        {0.2, 200, -200, 0, 0, false, false, false},
        {0.2, -1000, -800, -1, 0.75f, false, true, true},
        {0.0, -300, 300, -0.3f, -0.3f, false, false, false},
        {1.0, 1000, -1000, 0, 0, false, false, false},
    };
    ScriptedJoystick& pad = script.addJoystick("Pad");
    OxaInput& in = start();
    for (const Case& c : cases) {
        // Changed on the running device, so the zone has to be looked up anew and not fixed at the
        // start.
        in.joystickDeadZone = c.deadZone;
        pad.state.x = c.x;
        pad.state.y = c.y;
        script.runFrame();
        const Vec3 axes = in.getJoystickAxes(0);
        EXPECT_NEAR(axes.x, c.axisX, 1e-6) << c.deadZone << " " << c.x;
        EXPECT_NEAR(axes.y, c.axisY, 1e-6) << c.deadZone << " " << c.y;
        EXPECT_EQ(in.isKeyDown(OxaInput::joystickCode(0, OxaInput::JOYSTICK_RIGHT)), c.right) << c.x;
        EXPECT_EQ(in.isKeyDown(OxaInput::joystickCode(0, OxaInput::JOYSTICK_LEFT)), c.left) << c.x;
        EXPECT_EQ(in.isKeyDown(OxaInput::joystickCode(0, OxaInput::JOYSTICK_UP)), c.up) << c.y;
    }
}

TEST_F(InputTest, HatsCoverSixtyDegreesEitherSideOfEachDirection)
{
    struct Case {
        int32_t angle;
        float x, y;
    };
    // Angles are hundredths of a degree clockwise from up, and -1 is a centred hat. The ends of a
    // direction's range do not belong to it: 3000 is up alone, because right begins after 30
    // degrees; 3001 is both; at 6000 up has ended. 42000 is no valid angle and gives nothing,
    // although a full turn less would be 6000.
    const Case cases[] = {
        {-1, 0, 0},      {0, 0, 1},      {3000, 0, 1},    {3001, 1, 1},    {4500, 1, 1},
        {6000, 1, 0},    {9000, 1, 0},   {13500, 1, -1},  {18000, 0, -1},  {21000, 0, -1},
        {27000, -1, 0},  {31500, -1, 1}, {35999, 0, 1},   {42000, 0, 0},
    };
    ScriptedJoystick& pad = script.addJoystick("Pad");
    // A dead zone of 1 silences the stick, which is held fully right, so the direction must equal
    // the hat alone.
    settings.setDouble(u"OxaInput", u"joystickDeadZone", 1.0);
    pad.state.x = 1000;
    OxaInput& in = start();
    for (const Case& c : cases) {
        pad.state.hats[0] = c.angle;
        script.runFrame();
        EXPECT_EQ(in.getJoystickHat(0), Vec3(c.x, c.y, 0)) << c.angle;
        EXPECT_EQ(in.getJoystickDirection(0), Vec3(c.x, c.y, 0)) << c.angle;
    }
    // Two hats the same way still give one unit; with the stick the sum is
    // clamped too.
    pad.state.hats = {0, 4500, -1, -1};
    // The stick now counts again.
    in.joystickDeadZone = 0;
    script.runFrame();
    // The hats alone add up to (0, 1) + (1, 1) = (1, 2), which is clamped to (1, 1); the stick
    // adds one more to x before the second clamp.
    EXPECT_EQ(in.getJoystickHat(0), Vec3(1, 1, 0));
    EXPECT_EQ(in.getJoystickDirection(0), Vec3(1, 1, 0));
}

TEST_F(InputTest, JoystickEdgesWorkWithTheKeyboardUntracked)
{
    settings.setBool(false, u"OxaInput", u"bTrackKeyboard");
    // The reference is used again after the second pad is added, so the script must not move its
    // joysticks when their number grows.
    ScriptedJoystick& pad = script.addJoystick("Pad");
    script.addJoystick("Second pad");
    OxaInput& in = start();
    const int fire = OxaInput::joystickCode(1, OxaInput::JOYSTICK_BUTTON_OFFSET + 3);
    const int right = OxaInput::joystickCode(0, OxaInput::JOYSTICK_RIGHT);
    // The second joystick's block starts at 256 + 48 = 304, and its buttons follow after 16 codes,
    // so button 3 is 16 + 3 = 19 further on.
    EXPECT_EQ(fire, 304 + 19);

    script.joysticks[1].pressButton(3);
    pad.state.x = 1000;
    script.holdKey(kKeyA);
    script.runFrame();
    EXPECT_TRUE(in.wasKeyPressed(fire));
    EXPECT_TRUE(in.wasKeyPressed(right));
    // The key is held in the script, but an untracked keyboard is not read.
    EXPECT_FALSE(in.isKeyDown(kKeyA));
    script.runFrame();
    EXPECT_TRUE(in.isKeyDown(fire));
    EXPECT_FALSE(in.wasKeyPressed(fire));
    EXPECT_FALSE(in.wasKeyPressed(right));
    script.joysticks[1].releaseButton(3);
    script.runFrame();
    EXPECT_TRUE(in.wasKeyReleased(fire));
    script.runFrame();
    EXPECT_FALSE(in.wasKeyReleased(fire));
}

TEST_F(InputTest, OnlyDirectionsAndButtonsOfAJoystickAreEverDown)
{
    ScriptedJoystick& pad = script.addJoystick("Pad");
    OxaInput& in = start();
    // Full left and full up: the raw y is negative upwards.
    pad.state.x = -1000;
    pad.state.y = -1000;
    for (int button = 0; button < platform::JoystickState::BUTTONS; ++button)
        pad.pressButton(button);
    script.runFrame();
    // Up and left, then every button.
    for (int code = 256; code < 304; ++code)
        EXPECT_EQ(in.isKeyDown(code), code == 256 || code == 258 || code >= 272) << code;
    // With a single joystick the blocks of the others and the codes behind them must stay up, even
    // with all its buttons pressed.
    for (int code = 304; code < OxaInput::INPUT_CODE_COUNT; ++code)
        EXPECT_FALSE(in.isKeyDown(code)) << code;

    // In the background the reading and the codes stay as they were.
    script.bForeground = false;
    // The pad lets go of everything in the background, and the device must not notice.
    pad.state = {};
    script.runFrame();
    EXPECT_TRUE(in.isKeyDown(256 + 16));
    EXPECT_EQ(in.joystickState[0].x, -1000);
    EXPECT_FALSE(in.wasKeyPressed(256 + 16));
}

TEST_F(InputTest, AClickBetweenTwoFramesHoldsTheButtonForOneFrame)
{
    OxaInput& in = start();
    // Press and release both arrive before the next frame. The button must still read as down for
    // that frame, and its release moves to the frame after.
    script.mouseDown(10, 10, 1);
    script.mouseUp(10, 10, 1);
    script.runFrame();
    EXPECT_TRUE(in.isMouseButtonDown(1));
    EXPECT_TRUE(in.wasMouseButtonPressed(1));
    script.runFrame();
    EXPECT_FALSE(in.isMouseButtonDown(1));
    EXPECT_TRUE(in.wasMouseButtonReleased(1));

    script.mouseDown(10, 10, 2);
    // The press shows as an edge in the first of the three frames only, while the button stays
    // down.
    script.runFrames(3);
    EXPECT_TRUE(in.isMouseButtonDown(2));
    EXPECT_FALSE(in.wasMouseButtonPressed(2));
    script.mouseUp(10, 10, 2);
    script.runFrame();
    EXPECT_TRUE(in.wasMouseButtonReleased(2));

    script.mouseDown(10, 10, 4);
    script.runFrame();
    // Both numbers are out of range, although a press of button 4 was really delivered. The
    // queries must answer false and not read past the buttons.
    for (const int button : {-1, 4})
        EXPECT_FALSE(in.isMouseButtonDown(button) || in.wasMouseButtonPressed(button) ||
                     in.wasMouseButtonReleased(button));
}

// A computer with a touch screen starts in touch mode, any other with the
// mouse: a player on the keys never sees touch controls. Either way the
// pointer rests in the middle until the first input, and the system cursor
// stays where it is.
TEST_F(InputTest, AttachingCentresThePointerInTouchModeOnlyOnATouchScreen)
{
    const struct {
        bool bTouchScreen;
        int mode;
    } cases[] = {{true, OxaInput::INPUT_TOUCH}, {false, OxaInput::INPUT_MOUSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bTouchScreen);
        input.reset();
        // The script outlives the device, so the warps of the previous round are dropped.
        script.cursorWarps.clear();
        script.bTouchScreen = c.bTouchScreen;
        OxaInput& in = start();
        in.attachWindow();
        EXPECT_EQ(in.inputMode, c.mode);
        EXPECT_EQ(in.pointerPosition, Vec3(400, 240, 0));
        // The log is read from where this device's own start began, so a line of the previous
        // round cannot satisfy the check.
        EXPECT_NE(log().find("OxaInput::setInputMode(): Setting input mode to " + std::to_string(c.mode)),
                  std::string::npos);
        script.runFrames(2);
        EXPECT_EQ(in.pointerPosition, Vec3(400, 240, 0));
        EXPECT_EQ(in.pointerDelta, Vec3());
        EXPECT_TRUE(script.cursorWarps.empty());
    }
}

TEST_F(InputTest, AChangeOfInputModeTellsEveryLiveActiveObjectOnce)
{
    // Touch mode first, which the mouse takes over from.
    script.bTouchScreen = true;
    OxaInput& in = start();
    ModeListener active;
    ModeListener inactive;
    // Still alive, but skipped when the change is announced.
    inactive.bInactive = true;
    in.attachWindow();
    script.mouseMove(100, 100);
    script.mouseMove(120, 100);
    script.runFrame();
    // Attaching announces touch mode and the first movement announces the mouse; the second
    // movement changes nothing and must not be announced again.
    EXPECT_EQ(active.changes, 2);
    EXPECT_EQ(inactive.changes, 0);
    EXPECT_EQ(in.inputMode, OxaInput::INPUT_MOUSE);
}

TEST_F(InputTest, ReleaseModeHidesTheSystemCursorOnModeChanges)
{
    for (const bool bReleaseMode : {false, true}) {
        input.reset();
        // Undoes what the previous round may have hidden, so the result belongs to this device
        // alone.
        script.bCursorHidden = false;
        OxaInput& in = start(bReleaseMode);
        in.attachWindow();
        EXPECT_EQ(script.bCursorHidden, bReleaseMode);
    }
}

TEST_F(InputTest, TheMousePointerFollowsTheMouseWithTheWheelAsDepth)
{
    // Touch mode first, which the mouse takes over from.
    script.bTouchScreen = true;
    OxaInput& in = start();
    in.attachWindow();
    script.mouseMove(200, 160);
    script.wheel(240);
    script.runFrame();
    // Window point (200, 160) lies at (200 / 2, 480 - 160 / 2) = (100, 400).
    EXPECT_EQ(in.pointerPosition, Vec3(100, 400, 240));
    EXPECT_EQ(in.pointerDelta, Vec3(0, 0, 240)) << "the mouse took the pointer where it was";
    script.mouseMove(-40, 2000);
    script.wheel(-120);
    script.runFrame();
    // The mouse is outside the window: -40 is held at 0, and 2000 would give 480 - 1000, also held
    // at 0. The wheel adds up, 240 - 120 = 120.
    EXPECT_EQ(in.pointerPosition, Vec3(0, 0, 120));
    // The movement is measured between the clamped positions, not from the raw mouse coordinates.
    EXPECT_EQ(in.pointerDelta, Vec3(-100, -400, -120));
}

// The mouse that takes over, after a screen placed the pointer for touch or
// at the start on a touch screen, takes the pointer where the mouse is, moved
// or pressed; the cursor stays where the player put it.
TEST_F(InputTest, TheMouseTakesOverWhereItIs)
{
    script.bTouchScreen = true;
    for (const bool bPress : {false, true}) {
        SCOPED_TRACE(bPress);
        input.reset();
        script.cursorWarps.clear();
        OxaInput& in = start();
        in.attachWindow();
        // A place far from the mouse, so a pointer that stayed here would fail the check below.
        in.setPointerPosition(700, 50, 0);
        if (bPress)
            script.mouseDown(600, 200);
        else
            script.mouseMove(600, 200);
        script.runFrame();
        EXPECT_EQ(in.inputMode, OxaInput::INPUT_MOUSE);
        EXPECT_EQ(in.pointerPosition, in.windowToVirtual({600, 200, 0}));
        // The device may warp the cursor or leave it alone, but a warp must lead to where the
        // mouse already is.
        for (const auto& warp : script.cursorWarps)
            EXPECT_EQ(warp, (std::array<int, 2>{600, 200})) << "the cursor stays";
    }
}

TEST_F(InputTest, PlacingThePointerMovesTheSystemCursorInMouseModeOnly)
{
    // Touch mode first, which the mouse takes over from.
    script.bTouchScreen = true;
    OxaInput& in = start();
    in.attachWindow();
    in.setPointerPosition(100, 400, 0);
    EXPECT_TRUE(script.cursorWarps.empty());
    script.mouseMove(0, 0);
    script.runFrame();
    // A warp made while the mouse took over is not the subject here.
    script.cursorWarps.clear();
    in.setPointerPosition(100.7f, 400, 0);
    // The way back to the window is (100.7 x 2, (480 - 400) x 2) = (201.4, 160), cut to whole
    // pixels. The pointer itself keeps its exact 100.7 and does not take over the rounded value.
    EXPECT_EQ(script.cursorWarps, (std::vector<std::array<int, 2>>{{201, 160}}));
    EXPECT_EQ(in.pointerPosition, Vec3(100.7f, 400, 0));
    // A pointer that was placed has not been moved by the player, so it reports no movement.
    EXPECT_EQ(in.pointerDelta, Vec3());
    // Still the value of the last mouse event; placing the pointer does not pretend that the mouse
    // moved.
    EXPECT_EQ(in.mousePosition.x, 0);
}

TEST_F(InputTest, PausingDropsTheContactsAndLetsGoOfTheButtons)
{
    OxaInput& in = start();
    script.mouseDown(10, 10);
    script.runFrame();
    // This step must leave the contact alone; it is the step from 3 to 2 that drops it.
    in.onOXAmodeChange(2, 1);
    EXPECT_NE(in.getContact(0), nullptr);
    in.onOXAmodeChange(3, 2);
    EXPECT_EQ(in.getContact(0), nullptr);
    EXPECT_FALSE(in.isMouseButtonDown(0));
    // The button goes up without a release edge, so pausing in the middle of a click does not
    // complete the click.
    EXPECT_FALSE(in.wasMouseButtonReleased(0));
    EXPECT_EQ(in.mouseButtonLatch[0], 1);
}

// A fast typist's letters can reach the window within one frame: none is
// lost, each lasts one frame, in the order typed.
TEST_F(InputTest, CharactersTypedWithinOneFrameArriveOneAFrameInOrder)
{
    OxaInput& in = start();
    script.type(u'a');
    script.type(u'\u00e9');
    script.type(u'z');
    std::u16string seen;
    // One frame more than there are characters: the dash at the end shows that the last one is not
    // delivered twice.
    for (int frame = 0; frame < 4; ++frame) {
        script.runFrame();
        seen += in.character ? std::u16string(1, in.character) : u"-";
    }
    EXPECT_EQ(seen, u"a\u00e9z-");
}

}  // namespace
