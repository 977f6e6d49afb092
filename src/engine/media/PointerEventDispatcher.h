#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"
#include "engine/object/OxaBaseRef.h"

// Turns each ticked frame's pointer and keys into events: the object under
// the pointer is the hover object, the object last pressed has the focus, and
// focus changes, clicks, drags, moves and keys go to the focused object (or
// to the dispatcher itself when nothing is in focus).
class PointerEventDispatcher : public OxaBase {
public:
    PointerEventDispatcher();

    // One frame, right after the object tree ticked.
    void tick(OxaBase* root);
    // Moves the focus; null releases it.
    void setCapture(OxaBase* object);
    void sendEvent(int type, OxaBase* source, OxaBase* target);

    Vec3 pressPosition;
    OxaBaseRef focus{this};
    OxaBaseRef hover{this};

private:
    using OxaBase::tick;
    static bool isInputDisabled(const OxaBase* object);
    void deliver(OxaEvent& event, OxaBase* target);
};
