/*
 * Runs once a frame to turn pointer and key state into events. tick() picks the hover object,
 * settles the focus and only then sends the frame's click, move, drag and key events, so they
 * reach an object that was pressed in the same frame. setCapture() tells the old and the new
 * object about each change of focus.
 */
#include "engine/media/PointerEventDispatcher.h"

#include "engine/media/EngineMedia.h"
#include "engine/media/OxaInput.h"
#include "engine/media/PointerContact.h"
#include "engine/object/ObjectRegistry.h"

namespace {

constexpr int KEY_TAB = 15;
// A release closer than this to its press is a click.
constexpr float CLICK_DISTANCE = 2.0f;

}  // namespace

PointerEventDispatcher::PointerEventDispatcher() = default;

// An object counts as disabled when it or an ancestor is; links that are not OxaBase objects are
// passed over, and null gives false.
bool PointerEventDispatcher::isInputDisabled(const OxaBase* object)
{
    for (const BasicLink* link = object; link; link = link->parent) {
        const auto* engineObject = dynamic_cast<const OxaBase*>(link);
        if (engineObject && engineObject->bInputDisabled)
            return true;
    }
    return false;
}

void PointerEventDispatcher::tick(OxaBase* root)
{
    OxaInput& input = *OXA_MEDIA->input;
    int depth = input.isKeyDown(KEY_TAB) ? 1 : 0;
    hover.set(root ? root->pick(depth) : nullptr);

    if (focus.target && (focus.target->bInactive || isInputDisabled(focus.target)))
        setCapture(nullptr);

    const PointerContact* contact = input.getContact(0);
    if (contact && contact->pressed) {
        pressPosition = input.pointerPosition;
        // A press on empty space clears the focus, while a press on a disabled object leaves it
        // where it was.
        if (focus.target != hover.target && !(hover.target && isInputDisabled(hover.target)))
            setCapture(hover.target);
    }
    if (contact && contact->released) {
        const Vec3 moved = input.pointerPosition - pressPosition;
        const float limit = CLICK_DISTANCE;
        // Each axis is tested by itself: a move of 1.5 on both x and y is still a click.
        if (std::abs(moved.x) < limit && std::abs(moved.y) < limit && std::abs(moved.z) < limit)
            sendEvent(OxaEvent::CLICK, this, focus.target);
    }
    if (input.pointerDelta != Vec3()) {
        sendEvent(OxaEvent::POINTER_MOVE, this, focus.target);
        if (contact && contact->down)
            sendEvent(OxaEvent::DRAG, this, focus.target);
    }
    if (input.getRepeatedKey() != 0 || input.character != 0)
        sendEvent(OxaEvent::KEY, this, focus.target);
    THEROLE = nullptr;
}

void PointerEventDispatcher::setCapture(OxaBase* object)
{
    if (object == focus.target)
        return;
    // The old object hears of the loss before the focus changes, so its handler still finds itself
    // in focus.target and the newcomer in event.other.
    if (OxaBase* old = focus.target) {
        OxaEvent event;
        event.type = OxaEvent::FOCUS_LOST;
        event.other = object;
        deliver(event, old);
    }
    focus.set(object);
    if (object) {
        OxaEvent event;
        event.type = OxaEvent::FOCUS_GAINED;
        deliver(event, object);
    }
}

void PointerEventDispatcher::sendEvent(int type, OxaBase* source, OxaBase* target)
{
    OxaEvent event;
    event.type = type;
    event.source = source;
    deliver(event, target ? target : source);
}

void PointerEventDispatcher::deliver(OxaEvent& event, OxaBase* target)
{
    if (!event.source)
        event.source = this;
    event.dispatcher = this;
    event.target = target;
    deliverEvent(event);
}
