#pragma once

#include "engine/media/Vec3.h"

// What the screens ask of the input devices: keys and pointer presses that
// went down in this frame, the pointer on the virtual screen, and the
// pointer capture of the event dispatcher. The input devices answer through
// the installed instance; until they are installed nothing is pressed and the
// pointer rests at the virtual screen's origin.
class ContextInput {
public:
    virtual ~ContextInput() = default;

    virtual bool wasKeyPressed(int) { return false; }
    virtual bool anyContactPressed() { return false; }
    virtual Vec3 pointerPosition() { return {}; }
    virtual void releasePointerCapture() {}

    // Never null.
    static ContextInput& current();
    // Null goes back to the idle answers.
    static void install(ContextInput* input);
};
