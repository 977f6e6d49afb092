/*
 * Lets keys and pads work a menu by moving the mouse pointer from anchor to anchor, so that
 * widgets handle just one kind of click. In a tick, navigateByKeys samples the keys,
 * findNearestAnchor scores the anchors of the registered widgets, and the pointer jumps to the
 * winner or a tap is added where it stands. Anchors, pointer and remembered selection are in
 * virtual-screen units, so world points go through worldToVirtual first. The navigation mode and
 * the frame of its last change are static and so shared by all menus; leave saves the pointer and
 * enter restores it in key mode.
 */
#include "game/menu/ContextMenu.h"

#include "engine/app/Oxa.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/media/Camera.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "game/menu/MenuLayoutDirection.h"
#include "game/menu/MenuWidget.h"

#include <algorithm>
#include <array>
#include <cmath>

OXA_REGISTER_CLASS_ID(ContextMenu, 0x4229753a, Context);

int ContextMenu::menuNavigationMode = ContextMenu::POINTER_NAVIGATION;
int ContextMenu::menuNavigationModeFrame = -1;

namespace {

// Input codes: keyboard scan codes, then the pads' directions and buttons.
constexpr int KEY_UP = 200;
constexpr int KEY_DOWN = 208;
constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_RETURN = 28;
constexpr int PAD_CONFIRM = OxaInput::JOYSTICK_BUTTON_OFFSET;
constexpr int PAD_BACK = OxaInput::JOYSTICK_BUTTON_OFFSET + 1;
// The first two pads steer the menus.
constexpr int MENU_PADS = 2;

constexpr float NEAREST_SCORE = 256;
// An anchor this close is never a step away.
constexpr float LEAST_STEP = 4;
// A pointer that moves further than this in a frame (squared) takes over
// from the keys.
constexpr float POINTER_TAKEOVER_SQUARED = 4;
constexpr float MARKER_HALF_SIZE = 5;
constexpr uint32_t MARKER_BLACK = 0xFF000000;
constexpr uint32_t MARKER_MAGENTA = 0xFFFF00FF;
constexpr double MARKER_BLINKS_PER_SECOND = 5;

OxaInput& input()
{
    return *OXA->input;
}

// The key, or a pad's code at the offset, pressed (or released) in this frame.
bool codePressed(int key, int padOffset, bool bRelease = false)
{
    const auto edge = [bRelease](int code) {
        return bRelease ? input().wasKeyReleased(code) : input().wasKeyPressed(code);
    };
    // Key 0 stands for no keyboard key, so that just the pads are asked.
    if (key != 0 && edge(key))
        return true;
    for (int pad = 0; pad < MENU_PADS; ++pad) {
        if (edge(OxaInput::joystickCode(pad, padOffset)))
            return true;
    }
    return false;
}

Vec3 directionVector(int direction)
{
    // In the order of the Direction enum, with y upwards. NEAREST (4) has no entry, so scoreAnchor
    // deals with it before it asks for a vector.
    static constexpr std::array<Vec3, 4> vectors = {Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(-1, 0, 0), Vec3(1, 0, 0)};
    return vectors[size_t(direction)];
}

bool isOnScreen(const Vec3& anchor)
{
    const OxaGraphics& graphics = *OXA->pOxaGraphics;
    return anchor.x >= 0 && anchor.x < float(graphics.virtualWidth) && anchor.y > 0
           && anchor.y <= float(graphics.virtualHeight);
}

}  // namespace

ContextMenu::ContextMenu()
{
    const OxaGraphics& graphics = *OXA->pOxaGraphics;
    // Taken from the default spacing and margins; changing those fields later does not move the
    // layout. A virtual width of 800 gives 400 + 25 - 40 = 385.
    layoutRight = graphics.virtualWidth / 2 + itemSpacing / 2 - marginX;
    layoutTop = graphics.virtualHeight / 2 - marginY;
    selection = worldToVirtual(*this, Vec3(0, float(graphics.virtualHeight / 2), 0));
    MenuLayoutDirection::set(OXA->language->isRightToLeft() ? 1 : 0);
}

Vec3 ContextMenu::worldToVirtual(const Context& screen, const Vec3& world)
{
    const Camera& camera = *screen.camera;
    const Camera::ViewRect view = camera.getViewRect(camera.target.z);
    // World units per virtual unit at the point's depth: 1 at a distance of half the virtual
    // width, 2 at twice that. The depth must differ from the camera's, as the scale is a divisor.
    // Since z passes through unchanged, virtualToWorld finds the same scale and undoes this.
    const float s = (world.z - camera.position.z) / (float(OXA->pOxaGraphics->virtualWidth) / 2);
    return {(world.x - view.left) / s, (world.y - view.bottom) / s, world.z};
}

Vec3 ContextMenu::virtualToWorld(const Context& screen, const Vec3& point)
{
    const Camera& camera = *screen.camera;
    const Camera::ViewRect view = camera.getViewRect(camera.target.z);
    const float s = (point.z - camera.position.z) / (float(OXA->pOxaGraphics->virtualWidth) / 2);
    return {view.left + s * point.x, view.bottom + s * point.y, point.z};
}

void ContextMenu::addItem(MenuWidget* widget, bool bInitialSelection)
{
    addChild(widget);
    (navigationOwner ? navigationOwner : this)->addNavigationTarget(widget);
    if (bInitialSelection) {
        const Vec3 anchor = widget->getAnchor(0);
        if (anchor != MenuWidget::NO_ANCHOR)
            selection = anchor;
    }
}

void ContextMenu::addNavigationTarget(MenuWidget* widget)
{
    // The reference lives on the heap, so its address holds while the vector grows or drops
    // entries.
    auto reference = std::make_unique<OxaBaseRef>();
    reference->set(widget);
    navigationTargets.push_back(std::move(reference));
}

// Rates a step by its alignment with the direction divided by its length. Going right, an anchor
// 100 straight ahead scores 256 * 1 / 100 = 2.56, while one at (30, 40) scores 256 * 0.6 / 50 =
// 3.07 and wins by being nearer. Sideways gives 0 and backwards a negative score, which
// findNearestAnchor rejects.
float ContextMenu::scoreAnchor(const Vec3& from, const Vec3& to, int direction)
{
    const Vec3 d = to - from;
    const float dist = d.length();
    if (direction == NEAREST)
        return NEAREST_SCORE / std::max(dist, 1.0f);
    // Also keeps a distance of zero out of the divisions below.
    if (dist < LEAST_STEP)
        return -1;
    const Vec3 v = directionVector(direction);
    const float cosine = (d.x * v.x + d.y * v.y + d.z * v.z) / dist;
    return NEAREST_SCORE * cosine / dist;
}

Vec3 ContextMenu::findNearestAnchor(const Vec3& from, int direction)
{
    // Dead references must go first, because the loop uses each target without a null test.
    std::erase_if(navigationTargets, [](const auto& reference) { return reference->target == nullptr; });
    bool bFound = false;
    Vec3 best = from;
    float bestScore = 0;
    for (const auto& reference : navigationTargets) {
        auto* widget = static_cast<MenuWidget*>(reference->target);
        if (widget->bHidden)
            continue;
        for (int index = 0;; ++index) {
            const Vec3 anchor = widget->getAnchor(index);
            if (anchor == MenuWidget::NO_ANCHOR)
                break;
            if (!isOnScreen(anchor))
                continue;
            const float score = scoreAnchor(from, anchor, direction);
            // On equal scores the widget registered earlier keeps its place.
            if (score > 0 && (!bFound || score > bestScore)) {
                bFound = true;
                best = anchor;
                bestScore = score;
            }
        }
    }
    return best;
}

void ContextMenu::setMenuNavigationMode(int mode)
{
    // Returning early leaves the frame of the last change alone; otherwise each key step would
    // make tickContents ignore the keys in the next frame.
    if (mode == menuNavigationMode)
        return;
    oxaLog(u"ContextMenu::setMenuNavigationMode", u"Setting menu navigation mode to %d", mode);
    menuNavigationMode = mode;
    menuNavigationModeFrame = OXA->frameNumber;
}

void ContextMenu::onInputModeChange()
{
    // Mouse mode is not taken as a sign of pointer use, since key steps set INPUT_MOUSE
    // themselves.
    if (input().inputMode == OxaInput::INPUT_TOUCH)
        setMenuNavigationMode(POINTER_NAVIGATION);
}

void ContextMenu::enter(bool)
{
    // A confirm key pressed in another screen and released in this one must not click here.
    bClickArmed = false;
    const OxaGraphics& graphics = *OXA->pOxaGraphics;
    if (menuNavigationMode == POINTER_NAVIGATION) {
        if (input().inputMode == OxaInput::INPUT_TOUCH) {
            const Vec3 topCentre = worldToVirtual(*this, Vec3(0, float(graphics.virtualHeight / 2), 0));
            input().setPointerPosition(topCentre.x, topCentre.y, topCentre.z);
        }
        return;
    }
    // The search below starts from the pointer, so the remembered selection is put there first and
    // then snapped to the nearest anchor, which may have moved or gone since.
    input().setPointerPosition(selection.x, selection.y, selection.z);
    updateMousePosition();
    const Vec3 snapped = findNearestAnchor(input().pointerPosition, NEAREST);
    input().setInputMode(OxaInput::INPUT_MOUSE);
    input().setPointerPosition(snapped.x, snapped.y, snapped.z);
}

void ContextMenu::leave(bool)
{
    selection = worldToVirtual(*this, mousePosition);
}

void ContextMenu::tickContents(double time, double dt)
{
    OxaBase::tick(time, dt);
    // After a mode change in frame 10 the keys are ignored in frame 11 and work again from frame
    // 12.
    if (bKeyboardNavigation && menuNavigationModeFrame < OXA->frameNumber - 1)
        navigateByKeys();
    if (menuNavigationMode == KEY_NAVIGATION && input().pointerDelta.lengthSquared() > POINTER_TAKEOVER_SQUARED)
        setMenuNavigationMode(POINTER_NAVIGATION);
}

void ContextMenu::navigateByKeys()
{
    const std::array<bool, 4> pressed = {
        codePressed(KEY_UP, OxaInput::JOYSTICK_UP), codePressed(KEY_DOWN, OxaInput::JOYSTICK_DOWN),
        codePressed(KEY_LEFT, OxaInput::JOYSTICK_LEFT), codePressed(KEY_RIGHT, OxaInput::JOYSTICK_RIGHT)};
    const bool bConfirmPressed = codePressed(KEY_RETURN, PAD_CONFIRM);
    const bool bConfirmReleased = codePressed(KEY_RETURN, PAD_CONFIRM, true);
    if (bEscapeCloses && !bEscapeConfirms && codePressed(0, PAD_BACK))
        bFinished = true;
    if (bConfirmPressed)
        bClickArmed = true;
    const bool bMoved = std::find(pressed.begin(), pressed.end(), true) != pressed.end();
    if (!bMoved && !bConfirmReleased)
        return;
    setMenuNavigationMode(KEY_NAVIGATION);
    const Vec3 pointer = input().pointerPosition;
    Vec3 target = pointer;
    // Each pressed direction searches from the same starting point and replaces the result before
    // it, so with up and right together, right decides.
    for (int direction = UP; direction <= RIGHT; ++direction) {
        if (pressed[size_t(direction)])
            target = findNearestAnchor(pointer, direction);
    }
    input().setInputMode(OxaInput::INPUT_MOUSE);
    input().setPointerPosition(target.x, target.y, target.z);
    // The pointer has been placed by now, so a move and a confirm in one frame click at the new
    // anchor.
    if (bConfirmReleased && bClickArmed)
        input().addTapContact();
}

void ContextMenu::drawContents()
{
    OxaBase::render();
    if (!OXA->bReleaseMode)
        drawAnchorMarkers();
}

void ContextMenu::drawAnchorMarkers()
{
    // The colour changes every 0.2 seconds: at time 0.3 the product is 1.5, cut to 1, which is odd
    // and gives magenta.
    const bool bBlinkOn = menuNavigationMode == KEY_NAVIGATION && int(time * MARKER_BLINKS_PER_SECOND) % 2 == 1;
    const uint32_t colour = bBlinkOn ? MARKER_MAGENTA : MARKER_BLACK;
    for (const auto& reference : navigationTargets) {
        auto* widget = static_cast<MenuWidget*>(reference->target);
        if (!widget || widget->bHidden)
            continue;
        for (int index = 0;; ++index) {
            const Vec3 anchor = widget->getAnchor(index);
            if (anchor == MenuWidget::NO_ANCHOR)
                break;
            const Vec3 at = virtualToWorld(*this, anchor);
            const float square[4] = {at.x - MARKER_HALF_SIZE, at.y - MARKER_HALF_SIZE, at.x + MARKER_HALF_SIZE,
                                     at.y + MARKER_HALF_SIZE};
            drawRectOutline(square, colour);
        }
    }
}
