/*
 * Merges polled keyboard and joystick state with mouse, touch and character events fed between
 * frames into one per-frame picture that callers query. The feed methods write latches, the
 * character queue and a list of contacts stamped with the next frame number. update then stores
 * the new number, saves the old button and key states, and reads the devices. Pressed and released
 * answers compare the saved copy with the current one, so update has to run once per frame, before
 * the queries. Pointer and mode methods convert between window pixels and the virtual screen
 * through the graphics device, which must exist by then, and a mode change is passed on to the
 * engine objects.
 */
#include "engine/media/OxaInput.h"

#include "engine/base/ErrorManager.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/StringUtil.h"
#include "engine/base/TimeKeeper.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/PointerContact.h"
#include "engine/media/PointerEventDispatcher.h"
#include "engine/object/ChildIterator.h"
#include "platform/SdlInputSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

OXA_REGISTER_CLASS_NO_FACTORY(OxaInput, OxaInput);

namespace {

constexpr const char16_t* kSection = u"OxaInput";
constexpr const char16_t* kStartUp = u"OxaInput::OxaInput";

// The caller passes its own function name and line, so the report points at the failing call and
// not at this helper.
[[noreturn]] void inputFailed(const platform::InputFailure& failure, const char* function, int line)
{
    assertionFailed(utf8ToWide(failure.reason), failure.statement.c_str(), function, __FILE__, line);
}

double applyDeadZone(double value, double deadZone)
{
    const double magnitude = std::abs(value);
    // A value exactly on the edge of the dead zone still counts as rest.
    if (magnitude <= deadZone)
        return 0;
    // Rescales what lies beyond the dead zone so that the output starts at 0 and not with a jump:
    // with a dead zone of 0.2, an input of 0.6 gives 0.4 / 0.8 = 0.5. A dead zone of 1 would
    // divide by zero, so it yields 0.
    const double fraction = deadZone == 1 ? 0 : (magnitude - deadZone) / (1 - deadZone);
    return std::clamp(value > 0 ? fraction : -fraction, -1.0, 1.0);
}

bool inRange(int32_t value, int32_t low, int32_t high)
{
    // Both ends belong to the range.
    return value >= low && value <= high;
}

// The first live contact that matches, or null.
template <class Match>
PointerContact* findContact(OxaBase& contacts, Match match)
{
    for (ChildIterator it(&contacts); !it.bDone; it.next()) {
        auto* contact = static_cast<PointerContact*>(it.current);
        if (match(*contact))
            return contact;
    }
    return nullptr;
}

OxaGraphics& graphics()
{
    // Pointer and coordinate methods come through here, so calling them before the graphics device
    // exists fails this assertion.
    OXA_ASSERT(OXA_MEDIA->pOxaGraphics != nullptr);
    return *OXA_MEDIA->pOxaGraphics;
}

}  // namespace

OxaInput::OxaInput(MemoryIniFile& settings, bool bReleaseMode, std::unique_ptr<platform::InputSource> source)
    : settings(settings), bReleaseMode(bReleaseMode), source(std::move(source))
{
    oxaLog(kStartUp, u"Starting...");
    // Gives all slots a placeholder, "(1) --" to "(4) --", which enumerateCallback overwrites for
    // the slots it fills.
    for (int slot = 0; slot < MAX_JOYSTICKS; ++slot)
        joystickName[size_t(slot)] = formatString(u"(%d) --", slot + 1);
    readSettings();
    // The keyboard needs no opening: the first update reads it.
    if (bTrackKeyboard)
        oxaLog(kStartUp, u"Grabbing keyboard.");
    if (bTrackJoystick) {
        // The constructor parameter has the same name as the member and was already moved from, so
        // the member has to be reached through this.
        if (const std::optional<platform::InputFailure> failure = this->source->startJoysticks())
            inputFailed(*failure, __PRETTY_FUNCTION__, __LINE__);
        takeJoysticks();
    }
    oxaLog(kStartUp, u"Started.");
}

OxaInput::~OxaInput() = default;

std::unique_ptr<platform::InputSource> OxaInput::defaultSource()
{
    return std::make_unique<platform::SdlInputSource>();
}

// The dead zone is a fraction of full stick travel, from 0 to 1. The two repeat times are in the
// unit of update's frameSeconds, because repeatTimer is counted down by that amount.
void OxaInput::readSettings()
{
    bTrackKeyboard = settings.readBool(kSection, u"bTrackKeyboard", true);
    bTrackJoystick = settings.readBool(kSection, u"bTrackJoystick", true);
    joystickDeadZone = settings.readDouble(kSection, u"joystickDeadZone", 0.2);
    repeatRate = settings.readDouble(kSection, u"repeatRate", 0.1);
    repeatDelay = settings.readDouble(kSection, u"repeatDelay", 0.25);
}

void OxaInput::takeJoysticks()
{
    for (const platform::JoystickInstance& instance : source->listJoysticks())
        enumerateCallback(instance);
    // The count is also 0 when controllers were listed but each was turned down for a missing
    // axis.
    if (numJoysticks == 0)
        oxaLog(kStartUp, u"Did not find any joysticks.");
}

// A controller that cannot be opened is fatal, while one that lacks axis 0 or 1 is only logged and
// dropped. A dropped one uses up no slot, so the slots in use stay contiguous from 0.
void OxaInput::enumerateCallback(const platform::JoystickInstance& instance)
{
    constexpr auto function = u"OxaInput::enumerateCallback";
    const std::u16string product = utf8ToWide(instance.productName);
    oxaLog(function, u"Enumerating joystick: %s (%s)", utf8ToWide(instance.instanceName), product);
    // Checked before opening, so a surplus controller is not opened and the slot arrays are not
    // written past their end.
    if (numJoysticks == MAX_JOYSTICKS) {
        oxaLog(function, u"Too many joysticks.");
        return;
    }
    platform::InputFailure failure;
    std::unique_ptr<platform::JoystickDevice> device = source->openJoystick(instance, failure);
    if (!device)
        inputFailed(failure, __PRETTY_FUNCTION__, __LINE__);
    // Both axes are tested before deciding, so the log names each one that is missing.
    const bool bRangeX = device->hasAxis(0);
    if (!bRangeX)
        oxaLog(function, u"Error: Can't set range X.");
    const bool bRangeY = device->hasAxis(1);
    if (!bRangeY)
        oxaLog(function, u"Error: Can't set range Y.");
    if (!bRangeX || !bRangeY) {
        oxaLog(function, u"Joystick initialization failed. Removing joystick...");
        // The local unique_ptr destroys the device on this return.
        return;
    }
    // This log line counts slots from 0 and the stored name from 1: the first controller is logged
    // as joystick 0 and named "(1) ...".
    oxaLog(function, u"Using '%s' as joystick %d.", product, numJoysticks);
    joystickName[size_t(numJoysticks)] = formatString(u"(%d) %s", numJoysticks + 1, product);
    joystickDevice[size_t(numJoysticks)] = std::move(device);
    // Raised last, because hasJoystick and readJoysticks take each slot below this count to have
    // an open device.
    ++numJoysticks;
}

void OxaInput::onOXAmodeChange(int oldMode, int newMode)
{
    if (oldMode != 3 || newMode != 2)
        return;
    // The contacts are deleted outright, without passing through a release.
    contacts.deleteAllChildren();
    mouseButtonDownState.fill(false);
    // Clearing the previous copy along with the current one keeps wasMouseButtonReleased from
    // reporting a release for a button that was held at the pause.
    previousMouseButtonDown.fill(false);
}

void OxaInput::attachWindow()
{
    const OxaGraphics& display = graphics();
    // While the mode is still INPUT_NONE this sets the pointer without moving the system cursor.
    setPointerPosition(float(display.virtualWidth / 2), float(display.virtualHeight / 2), 0);
    if (source->hasTouchScreen()) {
        setInputMode(INPUT_TOUCH);
        return;
    }
    // Without a touch screen nothing could ever leave touch mode but the
    // mouse, and a player on the keys would play with touch buttons and
    // touch tips. The mouse rests with the pointer in the middle until it
    // moves, and the cursor stays where the player left it.
    const Vec3 window = virtualToWindow(pointerPosition);
    // In mouse mode updatePointer derives the pointer from mousePosition, so without this the next
    // update would pull it from the middle to window position 0, 0.
    setMousePosition(int(window.x), int(window.y));
    enterInputMode(INPUT_MOUSE, false);
}

void OxaInput::update(int newFrameNumber, double frameSeconds)
{
    // Events fed since the last update stamped their contacts with the old number plus one.
    // Storing the new number first makes those stamps match the current frame while the contacts
    // tick.
    frameNumber = newFrameNumber;
    // The debug keys scale the clock by the previous frame's keys.
    if (repeatTimer <= 0)
        repeatTimer = repeatRate;
    // An expired timer is refilled at the start of the following update and not when it runs out,
    // so getRepeatedKey can see the value at or below 0 during the frame in between.
    repeatTimer -= scaleFrameDelta(frameSeconds);
    latchMouseButtons();
    // Joystick codes take their edges from this copy too, so it is made
    // whether or not the keyboard is tracked.
    previousKeyState = keyState;
    if (bTrackKeyboard)
        readKeyboard();
    // Comes before updatePointer, which copies the first contact's virtualPosition in touch mode.
    contacts.tick(0, 0);
    updatePointer();
    if (bTrackJoystick)
        readJoysticks();
}

double OxaInput::scaleFrameDelta(double frameSeconds) const
{
    if (bReleaseMode)
        return frameSeconds;
    // Tested before F10, so F11 wins when both are held. A frame of 0.02 seconds becomes 0.1 with
    // F11 and 0.002 with F10.
    if (isKeyDown(KEY_F11))
        return frameSeconds * 5;
    if (isKeyDown(KEY_F10))
        return frameSeconds / 10;
    return frameSeconds;
}

void OxaInput::latchMouseButtons()
{
    // Saved before the loop overwrites the state; the pressed and released queries compare the two
    // copies.
    previousMouseButtonDown = mouseButtonDownState;
    for (size_t button = 0; button < MOUSE_BUTTONS; ++button) {
        // Latch values 1 and 2 both read as down. They differ only in what follows: 1 stays until
        // the button goes up, 2 is cleared below after this one frame.
        mouseButtonDownState[button] = mouseButtonLatch[button] != 0;
        // A click between two updates is down for exactly one frame.
        if (mouseButtonLatch[button] == 2)
            mouseButtonLatch[button] = 0;
    }
}

void OxaInput::readKeyboard()
{
    std::array<uint8_t, KEYBOARD_CODE_COUNT> snapshot{};
    // Outside the foreground the keys stay as they were: nothing is pressed
    // or released meanwhile.
    const bool bRead = source->readKeyboard(snapshot);
    // The latch is emptied even when the read failed, so a key pressed while the keyboard could
    // not be read is dropped and does not turn up in a later frame.
    const std::array<bool, KEYBOARD_CODE_COUNT> pressed = std::exchange(keyPressLatch, {});
    if (!bRead)
        return;
    // A tap shorter than a frame counts: the key is down for this one
    // frame and up in the next.
    for (size_t code = 0; code < snapshot.size(); ++code) {
        if (pressed[code])
            snapshot[code] |= DOWN_BIT;
    }
    // Writes codes 0 to 255 only; the joystick codes that follow in keyState belong to
    // readJoysticks.
    std::copy(snapshot.begin(), snapshot.end(), keyState.begin());
    // Computed after the latched taps were merged in, so a briefly tapped modifier counts for this
    // frame too.
    modifierCode = computeModifierCode(keyState);
}

int OxaInput::computeModifierCode(const std::array<uint8_t, INPUT_CODE_COUNT>& keys)
{
    const auto held = [&keys](int left, int right) {
        // Combining the two bytes first lets either the left or the right key count as held.
        return ((keys[size_t(left)] | keys[size_t(right)]) & DOWN_BIT) != 0;
    };
    // Indexed by Shift + 2 Ctrl + 4 Alt.
    static constexpr int codes[8] = {0, 1, 2, 5, 3, 6, 4, 7};
    const int index = int(held(KEY_LSHIFT, KEY_RSHIFT)) + 2 * int(held(KEY_LCONTROL, KEY_RCONTROL)) +
                      4 * int(held(KEY_LMENU, KEY_RMENU));
    // Ctrl with Alt gives index 2 + 4 = 6 and so code 4; Shift with Ctrl gives index 3 and code 5.
    return codes[index];
}

void OxaInput::updatePointer()
{
    const Vec3 old = pointerPosition;
    // In touch mode without a contact, or before any mode is set, neither branch moves the
    // pointer, and the delta comes out as zero.
    if (inputMode == INPUT_MOUSE) {
        pointerPosition =
            windowToVirtual({float(mousePosition.x), float(mousePosition.y), float(mouseWheel)});
    } else if (inputMode == INPUT_TOUCH) {
        if (const PointerContact* first = getContact(0))
            pointerPosition = first->virtualPosition;
    }
    // Taken before the clamp below, so it measures from last frame's clamped position to the new
    // unclamped one.
    pointerDelta = pointerPosition - old;
    const OxaGraphics& display = graphics();
    // The upper bound is included, so x can equal virtualWidth itself. The z component is left
    // unclamped.
    pointerPosition.x = std::clamp(pointerPosition.x, 0.0f, float(display.virtualWidth));
    pointerPosition.y = std::clamp(pointerPosition.y, 0.0f, float(display.virtualHeight));
}

void OxaInput::readJoysticks()
{
    for (int slot = 0; slot < numJoysticks; ++slot) {
        platform::JoystickState& state = joystickState[size_t(slot)];
        // Copied before the read, so after a failed read the previous and current states are equal
        // and show no change.
        previousJoystickState[size_t(slot)] = state;
        // The device fills a scratch copy, so a failed read cannot leave the stored state half
        // updated. The slot's key codes then keep their values as well.
        platform::JoystickState reading = state;
        if (!joystickDevice[size_t(slot)]->read(reading))
            continue;
        // Has to be stored before the next call, because getJoystickDirection works from
        // joystickState and not from the local reading.
        state = reading;
        // Hat and stick are added, so either one can drive the four direction codes. Hat up with
        // the stick fully down sums to 0 and presses neither.
        const Vec3 direction = getJoystickDirection(slot);
        const auto set = [this, slot](int offset, bool bDown) {
            keyState[size_t(joystickCode(slot, offset))] = bDown ? DOWN_BIT : 0;
        };
        set(JOYSTICK_UP, direction.y > 0.5f);
        set(JOYSTICK_DOWN, direction.y < -0.5f);
        set(JOYSTICK_LEFT, direction.x < -0.5f);
        set(JOYSTICK_RIGHT, direction.x > 0.5f);
        // Button bytes are copied unchanged, and isKeyDown tests their DOWN_BIT. Button 5 of slot
        // 1 lands on code 256 + 48 + 16 + 5 = 325.
        for (int button = 0; button < platform::JoystickState::BUTTONS; ++button)
            keyState[size_t(joystickCode(slot, JOYSTICK_BUTTON_OFFSET + button))] = state.buttons[size_t(button)];
    }
}

int OxaInput::getRepeatedKey()
{
    // Starts at 1 because 0 is the answer for no key. A new press takes over the repeat even while
    // the earlier key is still held.
    for (int code = 1; code < INPUT_CODE_COUNT; ++code) {
        if (wasKeyPressed(code)) {
            repeatKey = code;
            repeatTimer = repeatDelay;
            return code;
        }
    }
    // With a delay of 0.25, a rate of 0.1 and frames of 0.04 seconds, the timer first drops below
    // 0 on the seventh frame after the press and then on every third one. Before any press
    // repeatKey is 0, so the result is 0 either way.
    if (isKeyDown(repeatKey) && repeatTimer <= 0)
        return repeatKey;
    return 0;
}

Vec3 OxaInput::getJoystickAxes(int slot) const
{
    if (!hasJoystick(slot))
        return {};
    // The dead zone applies to each axis separately. With a dead zone of 0.2, a reading of x 1000
    // and y 100 gives exactly 1 and 0, so a slightly slanted push becomes straight.
    const platform::JoystickState& state = joystickState[size_t(slot)];
    // The device's y grows downwards.
    return {float(applyDeadZone(state.x / 1000.0, joystickDeadZone)),
            float(applyDeadZone(-state.y / 1000.0, joystickDeadZone)), 0};
}

Vec3 OxaInput::getJoystickHat(int slot) const
{
    if (!hasJoystick(slot))
        return {};
    float x = 0;
    float y = 0;
    // Each direction covers the angles within 59.99 degrees of its own.
    for (const int32_t hat : joystickState[size_t(slot)].hats) {
        // Up is the only direction that wraps past 0, so it needs two ranges. A value outside all
        // ranges, such as -1, adds nothing.
        if (inRange(hat, 0, 5999) || inRange(hat, 30001, 41999))
            y += 1;
        if (inRange(hat, 12001, 23999))
            y -= 1;
        if (inRange(hat, 21001, 32999))
            x -= 1;
        // Neighbouring ranges overlap to form the diagonals: 4500 lies in both up and right and
        // gives 1, 1, while 3000 is still up alone.
        if (inRange(hat, 3001, 14999))
            x += 1;
    }
    // Several hats add up, so two pushed the same way would give 2 without the clamp, and two
    // opposite ones cancel out.
    return {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f), 0};
}

Vec3 OxaInput::getJoystickDirection(int slot) const
{
    // Both calls check the slot themselves and return zero for one without a joystick.
    const Vec3 sum = getJoystickHat(slot) + getJoystickAxes(slot);
    return {std::clamp(sum.x, -1.0f, 1.0f), std::clamp(sum.y, -1.0f, 1.0f), 0};
}

void OxaInput::setKeyNames(const Language& language)
{
    for (int code = 0; code < INPUT_CODE_COUNT; ++code)
        keyNames[size_t(code)] = language.getKeyName(code);
}

void OxaInput::setMousePosition(int x, int y)
{
    // Only stores the position; the pointer follows at the next update, and only in mouse mode.
    mousePosition = {x, y};
}

void OxaInput::mouseButtonDown(int button)
{
    if (button < 0 || button >= MOUSE_BUTTONS)
        return;
    mouseButtonLatch[size_t(button)] = 1;
    // Remembers the frame of the press so that mouseButtonUp can tell whether an update has seen
    // it yet.
    mouseButtonPressFrame[size_t(button)] = frameNumber;
}

void OxaInput::mouseButtonUp(int button)
{
    if (button < 0 || button >= MOUSE_BUTTONS)
        return;
    // Pressed and released both during frame 5, the latch becomes 2 and the button reads as down
    // in frame 6 and up in frame 7. Released during frame 6 instead, the update has already shown
    // the press, so 0 is enough.
    mouseButtonLatch[size_t(button)] = mouseButtonPressFrame[size_t(button)] == frameNumber ? 2 : 0;
}

void OxaInput::addWheelDelta(int delta)
{
    // updatePointer hands this running sum to windowToVirtual as the z value.
    mouseWheel += delta;
}

bool OxaInput::isMouseButtonDown(int button) const
{
    return button >= 0 && button < MOUSE_BUTTONS && mouseButtonDownState[size_t(button)];
}

bool OxaInput::wasMouseButtonPressed(int button) const
{
    // The range check inside isMouseButtonDown runs first and keeps the array access within
    // bounds.
    return isMouseButtonDown(button) && !previousMouseButtonDown[size_t(button)];
}

bool OxaInput::wasMouseButtonReleased(int button) const
{
    return button >= 0 && button < MOUSE_BUTTONS && !mouseButtonDownState[size_t(button)] &&
           previousMouseButtonDown[size_t(button)];
}

void OxaInput::feedCharacter(char16_t c)
{
    // If "abc" arrives within one frame, a is readable at once while b and c queue up in order for
    // the next two frames.
    if (character == 0)
        character = c;
    else
        waitingCharacters.push_back(c);
}

void OxaInput::feedKeyDown(int code)
{
    if (code > 0 && code < KEYBOARD_CODE_COUNT)
        keyPressLatch[size_t(code)] = true;
}

void OxaInput::takeNextCharacter()
{
    // Cleared first, so an empty queue leaves 0 and a character is not read again in the next
    // frame.
    character = 0;
    if (waitingCharacters.empty())
        return;
    character = waitingCharacters.front();
    waitingCharacters.pop_front();
}

void OxaInput::feedMouseButtonDown(int x, int y, int button)
{
    takeMouse(x, y);
    mouseButtonDown(button);
    // Other buttons change only their button state and create no contact.
    if (inputMode != INPUT_MOUSE || button != 0)
        return;
    // A new press replaces the old contact without a release.
    contacts.deleteAllChildren();
    // The list was just emptied, so this contact is number 0, which is how the move and button-up
    // handlers find it again.
    buildContact({float(x), float(y), 0}, 0);
}

void OxaInput::feedMouseButtonUp(int x, int y, int button)
{
    // Done before the mode check, so a button held while touch takes over is still let go.
    mouseButtonUp(button);
    // Any button ends the mouse contact.
    if (inputMode != INPUT_MOUSE)
        return;
    if (PointerContact* first = getContact(0))
        releaseContact(*first, {float(x), float(y), 0});
}

void OxaInput::feedMouseMove(int x, int y)
{
    takeMouse(x, y);
    setMousePosition(x, y);
    if (inputMode != INPUT_MOUSE)
        return;
    if (PointerContact* first = getContact(0))
        moveContact(*first, {float(x), float(y), 0});
}

// The mouse that takes over from touch, or from nothing at start-up, takes
// the pointer where the mouse is: the cursor is not thrown back to where the
// pointer was left, which would send the player's first click elsewhere.
void OxaInput::takeMouse(int x, int y)
{
    // In mouse mode a button press therefore leaves mousePosition alone; feedMouseMove is what
    // updates it.
    if (inputMode == INPUT_MOUSE)
        return;
    setMousePosition(x, y);
    // Must come before the mode change, which moves the system cursor to pointerPosition on
    // entering mouse mode.
    pointerPosition = windowToVirtual({float(x), float(y), float(mouseWheel)});
    setInputMode(INPUT_MOUSE);
}

void OxaInput::feedTouchDown(int touchId, int x, int y)
{
    if (PointerContact* old = findContactByTouchId(touchId)) {
        // A reused id ends the old contact in the next frame. Its position and times are kept,
        // since the new coordinates belong to the new touch. The id of -1 set next makes later
        // moves and releases find the new contact.
        old->releaseFrame = frameNumber + 1;
        old->touchId = -1;
    }
    setInputMode(INPUT_TOUCH);
    buildContact({float(x), float(y), 0}, touchId);
}

void OxaInput::feedTouchMove(int touchId, int x, int y)
{
    // Moves for an id without a live contact are ignored.
    if (PointerContact* contact = findContactByTouchId(touchId))
        moveContact(*contact, {float(x), float(y), 0});
}

void OxaInput::feedTouchUp(int touchId, int x, int y)
{
    if (PointerContact* contact = findContactByTouchId(touchId))
        releaseContact(*contact, {float(x), float(y), 0});
}

PointerContact* OxaInput::buildContact(const Vec3& at, int touchId)
{
    // Once added below, the contact belongs to the contacts list, and deleteAllChildren destroys
    // it; callers must not delete the returned pointer.
    auto* contact = new PointerContact(*this);
    contact->time = contact->previousTime = now();
    // Fed during frame 7, the press is dated 8, the frame of the next update.
    contact->pressFrame = frameNumber + 1;
    contact->touchId = touchId;
    // Positions are window pixels here. All three start out equal, so a new contact shows no
    // movement.
    contact->startPosition = contact->position = contact->previousPosition = at;
    contacts.addChild(contact);
    return contact;
}

void OxaInput::moveContact(PointerContact& contact, const Vec3& to)
{
    // The previous position is the one at the start of the frame, however
    // many moves arrive before it.
    if (contact.moveFrame != frameNumber + 1) {
        // Moves from 10 to 20 and then to 30 within one frame leave previousPosition at 10 and
        // position at 30.
        contact.previousPosition = contact.position;
        contact.previousTime = contact.time;
        contact.moveFrame = frameNumber + 1;
    }
    contact.time = now();
    contact.position = to;
}

void OxaInput::releaseContact(PointerContact& contact, const Vec3& at)
{
    contact.previousTime = contact.time;
    contact.time = now();
    // May equal pressFrame when the press and the release both arrive before the same update.
    contact.releaseFrame = frameNumber + 1;
    // Frees the id, so a later touch event with the same number cannot match this finished
    // contact.
    contact.touchId = -1;
    contact.position = at;
}

void OxaInput::setInputMode(int mode)
{
    enterInputMode(mode, true);
}

void OxaInput::enterInputMode(int mode, bool bPlaceCursor)
{
    // Asking for the current mode does nothing, so objects are notified only of real changes.
    if (mode == inputMode)
        return;
    oxaLog(u"OxaInput::setInputMode", u"Setting input mode to %d", mode);
    // Set before the pointer is placed, because setPointerPosition moves the system cursor only
    // when the mode is already INPUT_MOUSE.
    inputMode = mode;
    // The game draws its own pointer.
    if (bReleaseMode)
        source->hideCursor();
    if (bPlaceCursor)
        setPointerPosition(pointerPosition.x, pointerPosition.y, pointerPosition.z);
    // Comes last, so the notified objects see the new mode and the final pointer position.
    notifyInputModeChange();
}

void OxaInput::notifyInputModeChange()
{
    // The logged count includes the dead and inactive objects that the loop skips.
    oxaLog(u"OxaInput::setInputMode", u"Notifying %d objects.", OXA_MEDIA->engineObjects.countChildren());
    for (ChildIterator it(&OXA_MEDIA->engineObjects); !it.bDone; it.next()) {
        OxaBase* object = static_cast<EngineLink*>(it.current)->object;
        if (!object->bDead && !object->bInactive)
            object->onInputModeChange();
    }
}

void OxaInput::setPointerPosition(float x, float y, float z)
{
    pointerPosition = {x, y, z};
    // A placed pointer counts as a jump and not as movement.
    pointerDelta = {};
    if (inputMode != INPUT_MOUSE)
        return;
    const Vec3 window = virtualToWindow(pointerPosition);
    source->warpCursor(int(window.x), int(window.y));
}

PointerContact* OxaInput::getContact(int n) const
{
    if (n < 0)
        return nullptr;
    BasicLink* node = contacts.firstChild;
    // Contacts are numbered by their place in the list, so the numbers shift when an earlier one
    // is removed. An n past the end yields null.
    for (int i = 0; node && i < n; ++i)
        node = node->next;
    return static_cast<PointerContact*>(node);
}

PointerContact* OxaInput::findContactByTouchId(int touchId)
{
    return findContact(contacts,
                       [touchId](const PointerContact& contact) { return contact.touchId == touchId; });
}

int OxaInput::countRole3Contacts()
{
    int count = 0;
    for (ChildIterator it(&contacts); !it.bDone; it.next())
        count += static_cast<PointerContact*>(it.current)->role == 3;
    return count;
}

bool OxaInput::isContactPressed(int n) const
{
    // A number without a contact answers false, so callers need not check the count first.
    const PointerContact* contact = getContact(n);
    return contact && contact->pressed;
}

bool OxaInput::isContactReleased(int n) const
{
    const PointerContact* contact = getContact(n);
    return contact && contact->released;
}

bool OxaInput::isContactDown(int n) const
{
    const PointerContact* contact = getContact(n);
    return contact && contact->down;
}

bool OxaInput::anyContactPressed()
{
    return findContact(contacts, [](const PointerContact& c) { return c.pressed; });
}

bool OxaInput::anyContactReleased()
{
    return findContact(contacts, [](const PointerContact& c) { return c.released; });
}

OxaBase* OxaInput::getContactOwner(int) const
{
    const PointerContact* first = getContact(0);
    return first ? first->owner : nullptr;
}

void OxaInput::addTapContact()
{
    // Contacts store window pixels, so the pointer is converted back. The id of -1 keeps the tap
    // from being matched by a real touch.
    PointerContact* tap = buildContact(virtualToWindow(pointerPosition), -1);
    tap->releaseFrame = tap->pressFrame;
}

Vec3 OxaInput::windowToVirtual(const Vec3& window) const
{
    return graphics().windowToVirtual(window.x, window.y, window.z);
}

Vec3 OxaInput::virtualToWindow(const Vec3& point) const
{
    const OxaGraphics& display = graphics();
    const auto fraction = [](float value, int size) {
        // A virtual size of 0 would divide by zero and yields the left or bottom edge instead.
        return size == 0 ? 0.0f : std::clamp(value / float(size), 0.0f, 1.0f);
    };
    const float left = float(display.viewportLeft);
    const float bottom = float(display.viewportBottom);
    // With the viewport running from 100 to 900, x at a quarter of the virtual width lands on 300.
    // For y, virtual 0 maps to viewportBottom, so with bottom 600 and top 0 a quarter of the
    // height lands on 450 and the axis is flipped.
    return {left + (float(display.viewportRight) - left) * fraction(point.x, display.virtualWidth),
            bottom + (float(display.viewportTop) - bottom) * fraction(point.y, display.virtualHeight), point.z};
}

double OxaInput::now() const
{
    return OXA_MEDIA->timeKeeper->getTime();
}

bool ScreenInput::wasKeyPressed(int code)
{
    // The adapter stores only a reference, so its answers reflect the device's state at the moment
    // of the call and it must not outlive the device.
    return input.wasKeyPressed(code);
}

bool ScreenInput::anyContactPressed()
{
    return input.anyContactPressed();
}

bool ScreenInput::isContactDown(int n)
{
    return input.isContactDown(n);
}

Vec3 ScreenInput::pointerPosition()
{
    return input.pointerPosition;
}

int ScreenInput::inputMode()
{
    return input.inputMode;
}

void ScreenInput::releasePointerCapture()
{
    // Unlike the other adapter methods, this one goes past the input device to the dispatcher, and
    // does nothing while either pointer is null.
    if (OXA_MEDIA && OXA_MEDIA->pointerDispatcher)
        OXA_MEDIA->pointerDispatcher->setCapture(nullptr);
}
