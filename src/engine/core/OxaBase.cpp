/*
 * Runs the tree of engine objects: lifetime, ticking, drawing, pointer picking and event delivery.
 * An object can sit in two lists at once, its parent's children and, through engineLink, the
 * engine-wide list that mode changes walk. An event passes the ancestors' filters, the target's
 * handler and the ancestors' bubbling in turn, until one of them takes it.
 */
#include "engine/core/OxaBase.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Oxa.h"

OXA_REGISTER_CLASS(OxaBase, BasicLink);

EngineObjectList::~EngineObjectList()
{
    while (lastChild)
        removeChild(lastChild);
}

OxaBase::OxaBase()
{
    OXA_ASSERT(OXA != nullptr);
    engineLink.object = this;
    OXA->engineObjects.addChild(&engineLink);
}

OxaBase::~OxaBase()
{
    OxaBase::deleteAllChildren();
    // The link has no parent when the engine's list was destroyed first and has already unlinked
    // it.
    if (engineLink.parent)
        engineLink.parent->removeChild(&engineLink);
}

void OxaBase::destroy()
{
    delete this;
}

void OxaBase::deleteAllChildren()
{
    // The loop ends only because destroy() takes the child out of this list; an override that left
    // it linked would loop forever.
    while (lastChild)
        lastChild->destroy();
}

void OxaBase::tick(double time, double dt)
{
    // The object's own state changes first, so its children tick under the new state.
    StateBase::tick(time, dt);
    for (ChildIterator it(this, ChildIterator::DESTROY_DEAD); !it.bDone; it.next())
        static_cast<OxaBase*>(it.current)->tick(time, dt);
}

void OxaBase::render()
{
    for (ChildIterator it(this, ChildIterator::DESTROY_DEAD); !it.bDone; it.next())
        static_cast<OxaBase*>(it.current)->render();
}

OxaBase* OxaBase::pick(int& depth)
{
    if (bInputDisabled)
        return nullptr;
    // One depth counter is shared by the whole search. With depth 1 and both a child and its
    // parent hit, the child lowers it to 0 and returns null, then the parent lowers it to -1 and
    // is returned.
    for (ChildIterator it(this, ChildIterator::REVERSE); !it.bDone; it.next()) {
        if (OxaBase* hit = static_cast<OxaBase*>(it.current)->pick(depth)) {
            --depth;
            if (depth < 0)
                return hit;
        }
    }
    if (hitTest()) {
        --depth;
        if (depth < 0)
            return this;
    }
    return nullptr;
}

bool OxaBase::filterEvent(const OxaEvent& event)
{
    if (bInputDisabled)
        return true;
    // The input check runs on the way up and the hooks on the way back down, so a disabled object
    // takes the event before its ancestors' hooks see it.
    if (OxaBase* above = getParent(); above && above->filterEvent(event))
        return true;
    return onFilterEvent(event);
}

bool OxaBase::bubbleEvent(const OxaEvent& event)
{
    if (bInputDisabled)
        return false;
    if (onBubbleEvent(event))
        return true;
    OxaBase* above = getParent();
    return above && above->bubbleEvent(event);
}

bool OxaBase::onFilterEvent(const OxaEvent& event)
{
    return eventListener && eventListener->onFilterEvent(event);
}

bool OxaBase::handleEvent(const OxaEvent& event)
{
    return eventListener && eventListener->handleEvent(event);
}

bool OxaBase::onBubbleEvent(const OxaEvent& event)
{
    return eventListener && eventListener->onBubbleEvent(event);
}

OxaBase* OxaBase::findAncestorOfKind(const RuntimeClass& kind)
{
    for (OxaBase* object = this; object; object = object->getParent()) {
        if (object->getClass()->isKindOf(kind))
            return object;
    }
    OXA_FATAL(u"Could not find any %s object.", kind.name);
}

bool deliverEvent(const OxaEvent& event)
{
    OxaBase* target = event.target;
    OxaBase* parent = target->getParent();
    // Filtering and bubbling start at the parent, so the target's own filter and bubble hooks are
    // not run. A target without a parent gets only handleEvent.
    if (parent && parent->filterEvent(event))
        return true;
    if (!target->bInputDisabled && target->handleEvent(event))
        return true;
    return parent && parent->bubbleEvent(event);
}

void broadcastOXAmodeChange(int oldMode, int newMode)
{
    for (ChildIterator it(&OXA->engineObjects); !it.bDone; it.next())
        static_cast<EngineLink*>(it.current)->object->onOXAmodeChange(oldMode, newMode);
}
