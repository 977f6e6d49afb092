/*
 * Keeps a weak reference and its target's referrers list in step, and reports a clearing to the
 * owner.
 */
#include "engine/object/OxaBaseRef.h"

#include "engine/object/EngineObjects.h"
#include "engine/object/OxaBase.h"

OxaBaseRef::~OxaBaseRef()
{
    set(nullptr);
}

void OxaBaseRef::set(OxaBase* newTarget)
{
    OxaBase* oldTarget = target;
    if (oldTarget)
        oldTarget->referrers.removeChild(this);
    target = newTarget;
    if (newTarget) {
        newTarget->referrers.addChild(this);
        return;
    }
    // Target is already null here, so a handler sees the cleared state; retargeting returned
    // earlier without an event.
    if (oldTarget && owner) {
        OxaEvent event;
        event.type = OxaEvent::REFERENCE_CLEARED;
        event.target = owner;
        event.dispatcher = OXA_OBJECTS ? OXA_OBJECTS->eventDispatcher : nullptr;
        event.reference = this;
        deliverEvent(event);
    }
}
