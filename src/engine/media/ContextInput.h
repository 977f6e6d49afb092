#pragma once

#include "engine/base/Vec3.h"

// What the screens ask of the input devices: keys and pointer presses that
// went down in this frame, the pointer contacts held down, the pointer on the
// virtual screen, the input mode, and the pointer capture of the event
// dispatcher. The input devices answer through
// the installed instance; until they are installed nothing is pressed and the
// pointer rests at the virtual screen's origin.
class ContextInput {
public:
    virtual ~ContextInput() = default;

    virtual bool wasKeyPressed(int) { return false; }
    virtual bool anyContactPressed() { return false; }
    virtual bool isContactDown(int) { return false; }
    virtual Vec3 pointerPosition() { return {}; }
    // As the input device numbers them: 0 none, 1 mouse, 2 touch.
    virtual int inputMode() { return 0; }
    virtual void releasePointerCapture() {}

    // Never null.
    static ContextInput& current();
    // Null goes back to the idle answers.
    static void install(ContextInput* input);
};
