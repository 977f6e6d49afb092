#pragma once

#include "engine/base/Vec3.h"
#include "engine/media/ContextInput.h"
#include "engine/object/OxaBase.h"
#include "engine/object/RuntimeClass.h"
#include "platform/InputSource.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class Language;
class MemoryIniFile;
class PointerContact;

// The engine's input device. Keys, joystick directions and joystick buttons
// share one space of input codes, which is what key bindings store:
//
//   0          no input
//   1-255      keyboard keys (the stored key codes of platform/KeyCodes.h)
//   256-447    joysticks 1-4, 48 codes each: up, down, left, right, twelve
//              unused codes, then buttons 0-31
//   448-455    mouse directions and buttons 0-3, which have names only
//
// Keys and joysticks are polled once per ticked frame; the window's event
// pump feeds the typed character, the keys that went down, the mouse and
// touch between frames, and the
// pointer contacts follow each press from its press to its release. The
// pointer is a position on the virtual screen that follows the mouse in mouse
// mode and the first contact in touch mode.
//
// Its settings live in the section "OxaInput" of the user settings.
class OxaInput;

// What the screens ask of the input device.
class ScreenInput : public ContextInput {
public:
    explicit ScreenInput(OxaInput& input) : input(input) {}
    bool wasKeyPressed(int code) override;
    bool anyContactPressed() override;
    bool isContactDown(int n) override;
    Vec3 pointerPosition() override;
    int inputMode() override;
    void releasePointerCapture() override;

private:
    OxaInput& input;
};

class OxaInput : public RuntimeObject {
public:
    static constexpr int INPUT_CODE_COUNT = 456;
    static constexpr int KEYBOARD_CODE_COUNT = 256;
    static constexpr int MAX_JOYSTICKS = 4;
    static constexpr int FIRST_JOYSTICK_CODE = 256;
    static constexpr int JOYSTICK_CODE_STRIDE = 48;
    enum JoystickCode { JOYSTICK_UP = 0, JOYSTICK_DOWN = 1, JOYSTICK_LEFT = 2, JOYSTICK_RIGHT = 3 };
    static constexpr int JOYSTICK_BUTTON_OFFSET = 16;
    static constexpr int MOUSE_BUTTONS = 4;
    static constexpr uint8_t DOWN_BIT = 0x80;

    enum InputMode { INPUT_NONE = 0, INPUT_MOUSE = 1, INPUT_TOUCH = 2 };

    // Keys with a meaning of their own to the engine.
    enum Key {
        KEY_TAB = 15,
        KEY_LCONTROL = 29,
        KEY_LSHIFT = 42,
        KEY_RSHIFT = 54,
        KEY_LMENU = 56,
        KEY_F10 = 68,
        KEY_F11 = 87,
        KEY_RCONTROL = 157,
        KEY_RMENU = 184,
    };

    // The input code at an offset into a joystick's block: the directions at
    // 0-3, button n at JOYSTICK_BUTTON_OFFSET + n.
    static constexpr int joystickCode(int slot, int offset)
    {
        return FIRST_JOYSTICK_CODE + JOYSTICK_CODE_STRIDE * slot + offset;
    }

    // Reads the settings and opens the keyboard and every attached joystick;
    // fatal when the joysticks cannot be started. In release mode the system
    // cursor is hidden from the first change of the input mode on.
    OxaInput(MemoryIniFile& settings, bool bReleaseMode,
             std::unique_ptr<platform::InputSource> source = defaultSource());
    ~OxaInput() override;
    OxaInput(const OxaInput&) = delete;
    OxaInput& operator=(const OxaInput&) = delete;

    OXA_DECLARE_CLASS()

    // Drops the contacts and lets go of the mouse buttons when the engine
    // goes from running (3) to paused (2).
    virtual void onOXAmodeChange(int oldMode, int newMode);

    // Once the graphics device exists: the pointer in the middle of the
    // virtual screen, touch mode on a computer with a touch screen, else
    // mouse mode.
    void attachWindow();
    // One ticked frame, right after the engine advanced its frame number.
    // frameSeconds is the length of the previous frame before the debug keys
    // scale it.
    void update(int frameNumber, double frameSeconds);
    // Outside release mode F11 runs the clock five times faster, else F10 ten
    // times slower, by this frame's keys.
    double scaleFrameDelta(double frameSeconds) const;
    int getFrameNumber() const { return frameNumber; }

    // Codes 0-455; not checked.
    bool isKeyDown(int code) const { return keyState[size_t(code)] & DOWN_BIT; }
    bool wasKeyPressed(int code) const { return isKeyDown(code) && !(previousKeyState[size_t(code)] & DOWN_BIT); }
    bool wasKeyReleased(int code) const { return !isKeyDown(code) && (previousKeyState[size_t(code)] & DOWN_BIT); }
    // The code to act on in this frame for typing and menus: the lowest code
    // pressed in this frame, which restarts the repeat delay, else the key
    // last returned while it is held and the repeat clock has run out; else 0.
    int getRepeatedKey();

    // The stick after the dead zone, x right and y up, each -1 to 1; zero for
    // a slot without a joystick.
    Vec3 getJoystickAxes(int slot) const;
    // The hats, each direction within 60 degrees of its own, x and y -1 to 1.
    Vec3 getJoystickHat(int slot) const;
    // Hat plus stick, each -1 to 1.
    Vec3 getJoystickDirection(int slot) const;

    // Takes the localised names of all input codes from the current language.
    void setKeyNames(const Language& language);

    // Mouse buttons 0 left, 1 right, 2 middle, 3; others are ignored.
    void setMousePosition(int x, int y);
    void mouseButtonDown(int button);
    void mouseButtonUp(int button);
    void addWheelDelta(int delta);
    bool isMouseButtonDown(int button) const;
    bool wasMouseButtonPressed(int button) const;
    bool wasMouseButtonReleased(int button) const;

    // What the window's mouse and touch events do, in window client pixels.
    // They take effect in the next frame.
    // A character typed in the window. Screens read one character a frame,
    // so those typed faster wait for the following frames instead of
    // overwriting each other.
    void feedCharacter(char16_t c);
    // A key that went down, by stored key code (1-255; others are ignored):
    // it is down in the next frame even when it is up again by then.
    void feedKeyDown(int code);
    // At the end of a frame: the next waiting character, or none.
    void takeNextCharacter();
    void feedMouseButtonDown(int x, int y, int button);
    void feedMouseButtonUp(int x, int y, int button);
    void feedMouseMove(int x, int y);
    void feedTouchDown(int touchId, int x, int y);
    void feedTouchMove(int touchId, int x, int y);
    void feedTouchUp(int touchId, int x, int y);

    // A change tells every live, active engine object.
    void setInputMode(int mode);
    // Puts the pointer at a virtual-screen position; in mouse mode the system
    // cursor follows.
    void setPointerPosition(float x, float y, float z);

    PointerContact* getContact(int n) const;
    PointerContact* findContactByTouchId(int touchId);
    int countRole3Contacts();
    bool isContactPressed(int n) const;
    bool isContactReleased(int n) const;
    bool isContactDown(int n) const;
    bool anyContactPressed();
    bool anyContactReleased();
    // The owner of the first contact, whatever n is.
    OxaBase* getContactOwner(int n) const;
    // A tap at the pointer: pressed in the next frame, released and clicked in
    // the one after.
    void addTapContact();

    // Window client pixels to the virtual screen and back, through the
    // graphics device's viewport; points outside land on its edge.
    Vec3 windowToVirtual(const Vec3& window) const;
    Vec3 virtualToWindow(const Vec3& point) const;

    std::array<std::u16string, INPUT_CODE_COUNT> keyNames;
    int inputMode = INPUT_NONE;
    // 0 none, 1 Shift, 2 Ctrl, 3 Alt, 4 Ctrl+Alt, 5 Ctrl+Shift, 6 Alt+Shift,
    // 7 all three.
    int modifierCode = 0;
    // The UTF-16 unit typed since the end of the previous frame, or 0; the
    // main loop clears it at the end of every frame.
    char16_t character = 0;
    std::deque<char16_t> waitingCharacters;
    // The answers the screens take from this device.
    ScreenInput screenInput{*this};
    // Holds the pointer contacts; in no object tree.
    OxaBase contacts;
    Vec3 pointerPosition;
    Vec3 pointerDelta;
    bool bTrackKeyboard = true;
    std::array<uint8_t, INPUT_CODE_COUNT> keyState{};
    std::array<uint8_t, INPUT_CODE_COUNT> previousKeyState{};
    // Keys that went down since the last reading of the keyboard.
    std::array<bool, KEYBOARD_CODE_COUNT> keyPressLatch{};
    double repeatRate = 0;
    double repeatDelay = 0;
    double repeatTimer = 0;
    int repeatKey = 0;
    bool bTrackJoystick = true;
    // Slots in use, filled from 0.
    int numJoysticks = 0;
    double joystickDeadZone = 0;
    std::array<platform::JoystickState, MAX_JOYSTICKS> joystickState{};
    std::array<platform::JoystickState, MAX_JOYSTICKS> previousJoystickState{};
    std::array<std::u16string, MAX_JOYSTICKS> joystickName;
    std::array<bool, MOUSE_BUTTONS> mouseButtonDownState{};
    std::array<bool, MOUSE_BUTTONS> previousMouseButtonDown{};
    // 0 idle, 1 held, 2 pressed and released before the next update.
    std::array<int, MOUSE_BUTTONS> mouseButtonLatch{};
    std::array<int, MOUSE_BUTTONS> mouseButtonPressFrame{-1, -1, -1, -1};
    // Window client pixels.
    struct MousePoint {
        int x = 0;
        int y = 0;
    };
    MousePoint mousePosition;
    // The sum of all wheel deltas (120 per notch); never reset.
    int mouseWheel = 0;

private:
    static std::unique_ptr<platform::InputSource> defaultSource();

    void readSettings();
    void takeJoysticks();
    // Takes one controller into the next free slot.
    void enumerateCallback(const platform::JoystickInstance& instance);

    void latchMouseButtons();
    void readKeyboard();
    void updatePointer();
    void readJoysticks();
    static int computeModifierCode(const std::array<uint8_t, INPUT_CODE_COUNT>& keys);
    bool hasJoystick(int slot) const { return slot >= 0 && slot < numJoysticks; }
    double now() const;

    PointerContact* buildContact(const Vec3& at, int touchId);
    void moveContact(PointerContact& contact, const Vec3& to);
    void releaseContact(PointerContact& contact, const Vec3& at);
    void notifyInputModeChange();
    void takeMouse(int x, int y);
    // The mode change, placing the system cursor at the pointer when asked.
    void enterInputMode(int mode, bool bPlaceCursor);

    MemoryIniFile& settings;
    const bool bReleaseMode;
    std::unique_ptr<platform::InputSource> source;
    // Declared after the source: the devices close before it.
    std::array<std::unique_ptr<platform::JoystickDevice>, MAX_JOYSTICKS> joystickDevice;
    int frameNumber = 0;
};
