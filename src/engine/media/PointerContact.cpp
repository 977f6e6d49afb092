#include "engine/media/PointerContact.h"

#include "engine/media/OxaInput.h"

namespace {

// Shared by every contact of the program run.
int nextContactId = 0;

// Slower than this (virtual units per second) counts as standing still.
constexpr float kMinimumSpeed = 10;
// A contact not moved for longer than this many frames stands still.
constexpr int kStillFrames = 10;

}  // namespace

PointerContact::PointerContact(const OxaInput& input) : contactId(nextContactId++), input(input) {}

void PointerContact::tick(double time, double dt)
{
    OxaBase::tick(time, dt);
    const int frame = input.getFrameNumber();
    const Vec3 mapped = input.windowToVirtual(position);
    delta = mapped - virtualPosition;
    virtualPosition = mapped;
    updateVelocity(frame);

    switch (state) {
    case NEW:
        if (pressFrame >= 0 && pressFrame <= frame)
            gotoState(PRESSED, 0);
        break;
    case PRESSED:
        gotoState(isReleaseDue(frame) ? RELEASED : HELD, 0);
        break;
    case HELD:
        if (!dragged && startPosition.distance(position) > DRAG_DISTANCE)
            dragged = true;
        if (isReleaseDue(frame))
            gotoState(RELEASED, 0);
        break;
    case RELEASED:
        // The container destroys it right after this tick.
        bDead = true;
        break;
    }
}

void PointerContact::updateVelocity(int frame)
{
    // The frames of the press and of the release keep the last velocity.
    const double elapsed = time - previousTime;
    if (moveFrame == frame && releaseFrame != frame && pressFrame != frame && elapsed > 0) {
        const Vec3 moved = virtualPosition - input.windowToVirtual(previousPosition);
        const float seconds = float(elapsed);
        velocity = {moved.x / seconds, moved.y / seconds, moved.z / seconds};
        if (velocity.length() < kMinimumSpeed)
            velocity = {};
    }
    if (moveFrame + kStillFrames < frame)
        velocity = {};
}

void PointerContact::onStateChange()
{
    pressed = false;
    released = false;
    down = false;
    switch (state) {
    case PRESSED:
        virtualStartPosition = virtualPosition;
        delta = {};
        pressed = true;
        down = true;
        break;
    case HELD:
        down = true;
        break;
    case RELEASED:
        released = true;
        clicked = !dragged;
        break;
    }
}
