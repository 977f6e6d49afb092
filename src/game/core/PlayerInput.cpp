#include "game/core/PlayerInput.h"

#include "engine/app/ContextBlender.h"
#include "engine/app/Oxa.h"
#include "engine/base/TimeKeeper.h"
#include "engine/media/Camera.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "engine/media/PointerContact.h"
#include "engine/net/NetRole.h"
#include "engine/net/Node.h"
#include "game/records/Global.h"
#include "game/core/ContextHUD.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/GameClient.h"

#include <algorithm>
#include <cmath>

namespace {

using Settings = GameConfigurationFields;

// The keyboard speed setting's range and what it gives.
constexpr float SLOWEST_ACCELERATION = 2048.0f;
constexpr float ACCELERATION_RANGE = 8192.0f;
constexpr float FASTEST_SETTING = 4.0f;
// Steering by keys or stick faster than this takes over from the pointer.
constexpr float POINTER_TAKEOVER_SPEED = 1.0f;
// The mouse takes the ship back when it moves further than this in a frame
// (squared, virtual-screen units): further than the rounding of a cursor
// put back in its place.
constexpr float MOUSE_TAKEOVER_SQUARED = 4.0f;
// The history keeps this long before the host's view of the input.
constexpr double HISTORY_SECONDS = 1.0;
// A steered position that moved less than this is still.
constexpr float STILL_DISTANCE_SQUARED = 1.0f;
// A finger this close to a HUD touch button presses it.
constexpr float TOUCH_BUTTON_REACH = 55.0f;
// The ship stays this far above the steering finger.
constexpr int32_t FINGER_CLEARANCE = 50;
// Screen units a second at which the ship follows the finger.
constexpr float FINGER_FOLLOW_SPEED = 1024.0f;
// How far the ship moves for the finger's movement, by the touch
// sensitivity setting.
constexpr std::array<float, 5> DRAG_FACTORS{0.75f, 1, 2, 3, 4};

// What a finger does for the rest of its touch; it takes its part when it
// lands.
enum TouchRole : int { TOUCH_FREE = 0, TOUCH_PAUSE = 1, TOUCH_MISSILE = 2, TOUCH_STEER = 3, TOUCH_FIRE = 4 };
// The touch firing modes: fire while steering, a fire button on one side
// or the other, or a second finger fires.
enum TouchFiring : int32_t { FIRE_WHILE_STEERING = 0, SECOND_FINGER_FIRES = 3 };

double ownerClock()
{
    return OXA->timeKeeper->getTime();
}

bool isBound(const OxaInput& input, int32_t code)
{
    return code > 0 && code < OxaInput::INPUT_CODE_COUNT && input.isKeyDown(code);
}

// A value from a peer: anything that is not a finite number is 0, and the
// rest stays inside the range.
float clampFromPeer(float value, float low, float high)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : 0.0f;
}

Vec3 clampToRect(const Vec3& point, const std::array<float, 4>& rect)
{
    return {clampFromPeer(point.x, rect[0], rect[2]), clampFromPeer(point.y, rect[3], rect[1]), point.z};
}

Vec3 lerp(const Vec3& a, const Vec3& b, double t)
{
    return a + (b - a) * float(t);
}

bool anyContactMoved(const OxaInput& input)
{
    for (const BasicLink* link = input.contacts.firstChild; link; link = link->next) {
        if (static_cast<const PointerContact*>(link)->moveFrame == input.getFrameNumber())
            return true;
    }
    return false;
}

// A mouse without a button down has no contact, yet moving it is the
// player reaching for it; the wheel moves nothing.
bool pointerMoved(const OxaInput& input)
{
    if (anyContactMoved(input))
        return true;
    const Vec3& delta = input.pointerDelta;
    return input.inputMode == OxaInput::INPUT_MOUSE && delta.x * delta.x + delta.y * delta.y > MOUSE_TAKEOVER_SQUARED;
}

}  // namespace

float keyAcceleration(int32_t setting)
{
    return float(setting) / FASTEST_SETTING * ACCELERATION_RANGE + SLOWEST_ACCELERATION;
}

Vec3 stepKeyVelocity(Vec3 velocity, const Vec3& push, float acceleration, float limit, float dt)
{
    const float step = acceleration * dt;
    const float friction = 0.5f * step;
    for (float* axis : {&velocity.x, &velocity.y}) {
        const float pushed = *axis + (axis == &velocity.x ? push.x : push.y) * step;
        if (pushed > 0)
            *axis = std::min(std::max(pushed - friction, 0.0f), limit);
        else if (pushed < 0)
            *axis = std::max(std::min(pushed + friction, 0.0f), -limit);
        else
            *axis = 0;
    }
    return velocity;
}

void PlayerInfo::tickOwner(double dt)
{
    const OxaInput* input = OXA_MEDIA->input.get();
    GameController* controller = GameController::current();
    if (!input || !controller)
        return;
    const auto* client = dynamic_cast<const GameClient*>(THEROLE);
    const bool bSecond = client && client->bSecondLocalPlayer;
    const InputDevices devices{*input, playerSettings(), bSecond ? 1 : 0, !bSecond};
    if (devices.bFirstLocalPlayer && input->inputMode == OxaInput::INPUT_MOUSE && controller->blenderContext)
        sampledTarget = controller->blenderContext->mousePosition;
    // An open chat line or overlay owns the keyboard: what the player types
    // there flies nothing.
    const auto* root = static_cast<const MyRootObject*>(THEROLE->root);
    if (!root->contextOverlay && !root->chatBar.input)
        sampleControls(devices, dt);
    steeredPosition = clampToRect(steeredPosition, controller->playRect);
    updateHostSeenPosition(dt);
    if (currentRoleTicked())
        sendInput();
}

bool PlayerInfo::currentRoleTicked()
{
    return static_cast<const NetRole*>(THEROLE)->bTicked;
}

void PlayerInfo::sampleControls(const InputDevices& devices, double dt)
{
    const OxaInput& input = devices.input;
    const Settings& settings = devices.settings;
    const size_t b = size_t(devices.bindingSet);
    const int slot = settings.controllerIndex[b];
    const Vec3 hat = input.getJoystickHat(slot);
    const auto keyDown = [&](int action) { return isBound(input, settings.keyBindings[size_t(action)][b]); };
    const Vec3 push{float(int(keyDown(Settings::MOVE_RIGHT) || hat.x > 0) - int(keyDown(Settings::MOVE_LEFT) || hat.x < 0)),
                    float(int(keyDown(Settings::MOVE_UP) || hat.y > 0) - int(keyDown(Settings::MOVE_DOWN) || hat.y < 0)),
                    0};
    const float acceleration = keyAcceleration(settings.steeringSensitivity);
    keyVelocity = stepKeyVelocity(keyVelocity, push, acceleration, maxKeySpeed, float(dt));
    const Vec3 stick = input.getJoystickAxes(slot) * maxKeySpeed;
    steeredPosition = steeredPosition + (keyVelocity + stick) * (float(dt) * viewScale());
    for (int button = 0; button < BUTTON_COUNT; ++button) {
        sampledButtons[size_t(button)] |= keyDown(Settings::PRIMARY_FIRE + button) ||
                                          isBound(input, settings.padBindings[size_t(button)][b]);
    }
    if (devices.bFirstLocalPlayer)
        samplePointer(devices, stick, dt);
    if (settings.bSatelliteAutoFire)
        sampledButtons[BUTTON_SATELLITE] |= sampledButtons[BUTTON_FIRE];
}

// The mouse or a finger steers until the keys or the stick move the ship,
// and again once the pointer moves.
void PlayerInfo::samplePointer(const InputDevices& devices, const Vec3& stick, double dt)
{
    const OxaInput& input = devices.input;
    if (bPointerControl && (keyVelocity.length() > POINTER_TAKEOVER_SPEED || stick.length() > POINTER_TAKEOVER_SPEED))
        bPointerControl = false;
    else if (!bPointerControl && pointerMoved(input))
        bPointerControl = true;
    const bool bTouch = input.inputMode == OxaInput::INPUT_TOUCH;
    if (bTouch)
        sampleTouch(devices);
    touchOffset = bTouch ? FINGER_CLEARANCE : 0;
    if (bPointerControl && (!bTouch || devices.settings.touchControlMethod == 0))
        steerTowardsPointer(bTouch, dt);
    if (bTouch)
        sampledButtons[BUTTON_SATELLITE] |= sampledButtons[BUTTON_FIRE];
    if (input.inputMode == OxaInput::INPUT_MOUSE) {
        for (int button = 0; button < BUTTON_COUNT; ++button) {
            const int32_t mouseButton = devices.settings.mouseButtons[size_t(button)];
            sampledButtons[size_t(button)] |= mouseButton >= 0 && mouseButton < OxaInput::MOUSE_BUTTONS &&
                                              input.isMouseButtonDown(mouseButton);
        }
    }
    for (int code = 1; code < OxaInput::INPUT_CODE_COUNT && sampledKey == 0; ++code) {
        if (input.wasKeyPressed(code))
            sampledKey = code;
    }
    if (sampledChar == 0)
        sampledChar = input.character;
}

namespace {

// A point of the virtual screen (from its lower left corner) as the
// screen's camera shows it, as the screen places its mouse pointer.
Vec3 viewPointOf(const Context& screen, const Vec3& virtualPoint)
{
    const Camera::ViewRect view = screen.camera->getViewRect(screen.camera->target.z);
    const float s = -screen.camera->position.z / (float(OXA_MEDIA->pOxaGraphics->virtualWidth) / 2);
    return {view.left + virtualPoint.x * s, view.bottom + virtualPoint.y * s, 0};
}

// The part of a finger landing at the point of the HUD, with that many
// fingers steering already.
int touchRoleAt(const Vec3& p, int32_t firing, int steering)
{
    const ContextHUD::TouchButtons& hud = ContextHUD::touchButtons();
    const auto near = [&p](const Vec3& centre) { return (p - centre).length() <= TOUCH_BUTTON_REACH; };
    if (near(hud.missile))
        return TOUCH_MISSILE;
    if (near(hud.pause))
        return TOUCH_PAUSE;
    if ((firing == 1 || firing == 2) && near(hud.fire))
        return TOUCH_FIRE;
    if (steering == 0)
        return TOUCH_STEER;
    if (steering == 1 && firing == SECOND_FINGER_FIRES)
        return TOUCH_FIRE;
    return TOUCH_FREE;
}

}  // namespace

// Fingers on the HUD's buttons pause or launch a missile, the buttons
// found where the HUD draws them whatever the field's camera shows; one
// finger steers and, by the firing mode, fires too or leaves firing to a
// button or to a second finger.
void PlayerInfo::sampleTouch(const InputDevices& devices)
{
    const GameController& controller = *GameController::current();
    const Context* field = controller.blenderContext;
    const Context* hud = controller.hud;
    if (!field || !hud)
        return;
    const int32_t firing = devices.settings.touchFiringMode;
    const auto fieldPoint = [field](const PointerContact& contact) { return viewPointOf(*field, contact.virtualPosition); };
    int steering = 0;
    for (const BasicLink* link = devices.input.contacts.firstChild; link; link = link->next)
        steering += static_cast<const PointerContact*>(link)->role == TOUCH_STEER ? 1 : 0;
    for (BasicLink* link = devices.input.contacts.firstChild; link; link = link->next) {
        auto& contact = *static_cast<PointerContact*>(link);
        if (contact.role != TOUCH_FREE)
            continue;
        contact.role = touchRoleAt(viewPointOf(*hud, contact.virtualPosition), firing, steering);
        steering += contact.role == TOUCH_STEER ? 1 : 0;
    }
    const float drag = DRAG_FACTORS[size_t(std::clamp(devices.settings.touchDragSensitivity, 0, 4))] * viewScale();
    for (const BasicLink* link = devices.input.contacts.firstChild; link; link = link->next) {
        const auto& contact = *static_cast<const PointerContact*>(link);
        switch (contact.role) {
            case TOUCH_PAUSE:
                if (contact.pressed)
                    sampledKey = MyRootObject::KEY_ESCAPE;
                break;
            case TOUCH_MISSILE:
                sampledButtons[BUTTON_MISSILE] |= contact.pressed;
                break;
            case TOUCH_FIRE:
                sampledButtons[BUTTON_FIRE] = true;
                break;
            case TOUCH_STEER:
                sampledTarget = fieldPoint(contact);
                if (devices.settings.touchControlMethod == 1)
                    steeredPosition = steeredPosition + (sampledTarget - viewPointOf(*field, contact.virtualPosition -
                                                                                     contact.delta)) * drag;
                if (firing == FIRE_WHILE_STEERING)
                    sampledButtons[BUTTON_FIRE] = true;
                break;
            default:
                break;
        }
    }
}

// The mouse puts the ship where it points; a finger draws the ship after it
// at a limited speed, the ship staying above the finger.
void PlayerInfo::steerTowardsPointer(bool bTouch, double dt)
{
    const float scale = viewScale();
    const Vec3 goal = Vec3{sampledTarget.x, sampledTarget.y + float(touchOffset), sampledTarget.z} * scale;
    const float reach = float(dt) * FINGER_FOLLOW_SPEED * scale;
    const Vec3 way = goal - steeredPosition;
    if (bTouch && way.length() > reach)
        steeredPosition = steeredPosition + way * (reach / way.length());
    else
        steeredPosition = goal;
}

void PlayerInfo::sendInput()
{
    inputHistory.addChild(new InputSample(ownerClock(), steeredPosition));
    rpc_server_setInput(sampledTarget.x, sampledTarget.y, Unsent(sampledTarget.z), steeredPosition.x, steeredPosition.y,
                        Unsent(steeredPosition.z), sampledButtons[BUTTON_FIRE], sampledButtons[BUTTON_SATELLITE],
                        sampledButtons[BUTTON_MISSILE], sampledKey, sampledChar);
    sampledButtons = {};
    sampledKey = 0;
    sampledChar = 0;
}

// The host applies the owner's input a round trip late: the owner shows its
// own ship where its history says the host has it now.
void PlayerInfo::updateHostSeenPosition(double dt)
{
    const auto* role = static_cast<const NetRole*>(THEROLE);
    const auto* host = static_cast<const Node*>(role->nodes.firstChild);
    if (!host)
        return;
    const double now = ownerClock();
    const double t = now - host->ping;
    while (inputHistory.firstChild && static_cast<InputSample*>(inputHistory.firstChild)->time < t - HISTORY_SECONDS)
        delete static_cast<InputSample*>(inputHistory.firstChild);
    if (!inputHistory.firstChild)
        return;
    Vec3 seen = static_cast<InputSample*>(inputHistory.firstChild)->position;
    for (BasicLink* link = inputHistory.lastChild; link; link = link->prev) {
        const auto* early = static_cast<InputSample*>(link);
        if (early->time >= t)
            continue;
        const auto* late = static_cast<InputSample*>(link->next);
        const double endTime = late ? late->time : now;
        const Vec3& end = late ? late->position : steeredPosition;
        const double span = endTime - early->time;
        const double share = span > 0 ? std::clamp((t - early->time) / span, 0.0, 1.0) : 0.0;
        seen = lerp(early->position, end, share);
        break;
    }
    hostSeenDelta = seen - hostSeenPosition;
    hostSeenPosition = seen;
    const auto speed = [this, dt](float delta) {
        return dt > 0 ? std::clamp((delta / float(dt) + maxKeySpeed) / (2 * maxKeySpeed), 0.0f, 1.0f) * 2 - 1 : 0.0f;
    };
    hostSeenSpeedX = speed(hostSeenDelta.x);
    hostSeenSpeedY = speed(hostSeenDelta.y);
}

// Everything a client sends is kept inside its range: positions inside the
// field, key codes and characters that exist.
void PlayerInfo::server_setInput(Half targetX, Half targetY, Unsent targetZ, Half positionX, Half positionY,
                                 Unsent positionZ, bool bFire, bool bSatelliteFire, bool bMissile, int32_t key,
                                 int32_t character)
{
    const GameController* controller = GameController::current();
    const int frame = OXA_CORE->frameNumber;
    const int32_t safeKey = key > 0 && key < OxaInput::INPUT_CODE_COUNT ? key : 0;
    const int32_t safeChar = character > 0 && character <= 0xFFFF ? character : 0;
    if (lastInputFrame < frame) {
        for (int button = 0; button < BUTTON_COUNT; ++button)
            previousHeld[size_t(button)] = buttons[size_t(button)].held;
        inputKey = safeKey;
        inputChar = safeChar;
    } else if (inputKey == 0) {
        inputKey = safeKey;
        inputChar = safeChar;
    }
    inputTarget = clampToRect({targetX, targetY, targetZ}, controller->viewRect);
    const Vec3 position = clampToRect({positionX, positionY, positionZ}, controller->playRect);
    bPointerStill = (position - inputPosition).lengthSquared() < STILL_DISTANCE_SQUARED;
    inputPosition = position;
    const std::array<bool, BUTTON_COUNT> held{bFire, bSatelliteFire, bMissile};
    for (int button = 0; button < BUTTON_COUNT; ++button) {
        ButtonEdges& edges = buttons[size_t(button)];
        edges.held = held[size_t(button)];
        edges.pressed = edges.held && !previousHeld[size_t(button)];
        edges.released = !edges.held && previousHeld[size_t(button)];
    }
    lastInputFrame = frame;
}

// Edges last for the frame in which their message arrived.
void PlayerInfo::tickInputEdges()
{
    if (!bDropInputEdges && lastInputFrame >= OXA_CORE->frameNumber)
        return;
    for (ButtonEdges& edges : buttons) {
        edges.pressed = false;
        edges.released = false;
    }
    inputKey = 0;
    inputChar = 0;
    bDropInputEdges = false;
}
