/*
 * Carries an engine object through its life: it joins the engine's list when built, is ticked,
 * drawn, picked and sent events through the object tree, is written to and read from packets, and
 * ends through destroy. The current role, THEROLE, decides how that end happens: an object without
 * an id, or with no role current, is deleted at once, while a registered one goes through a call
 * on the role's root that runs local_netDelete. The other local_ bodies change children and state
 * as replicated calls too. Children read from a packet must pass canAdoptChild, which keeps cycles
 * and shared nodes out of the tree.
 */
#include "engine/object/OxaBase.h"

#include "engine/base/ErrorManager.h"
#include "engine/object/ChildIterator.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ExecutionGuard.h"
#include "engine/object/FullStateObjects.h"
#include "engine/object/ObjectParts.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/OxaBaseRef.h"
#include "engine/object/Packet.h"
#include "engine/object/Property.h"

#include <memory>

OXA_REGISTER_CLASS(OxaBase, BasicLink);
OXA_REGISTER_RPC(OxaBase, local_deleteAllChildren, 0xAE3F6255);
OXA_REGISTER_RPC(OxaBase, local_addChild, 0x02468B57);
OXA_REGISTER_RPC(OxaBase, local_removeChild, 0x98AF025C);
OXA_REGISTER_RPC(OxaBase, local_netPostReplicate, 0x67719AB0);
OXA_REGISTER_RPC(OxaBase, local_netPostInitialState, 0x9A4605A1);
OXA_REGISTER_RPC(OxaBase, local_setState, 0x21AE2A05);
OXA_REGISTER_RPC(OxaBase, local_gotoState, 0x7B13321B);
OXA_REGISTER_RPC(OxaBase, local_netDelete, 0x4472EF3A);

namespace {

// Marks the objects of a packet whose classes travel as ids.
constexpr uint32_t OBJECT_MARKER = 0xFEFDFCFB;

}  // namespace

EngineObjectList::~EngineObjectList()
{
    while (lastChild)
        removeChild(lastChild);
}

OxaBase::OxaBase()
{
    OXA_ASSERT(OXA_OBJECTS != nullptr);
    engineLink.object = this;
    OXA_OBJECTS->engineObjects.addChild(&engineLink);
}

OxaBase::~OxaBase()
{
    if (isValidUID() && THEROLE)
        OXA_FATAL(u"Deletion of registered object %d is not allowed (use NETDELETE instead).", objectUID);
    OxaBase::deleteAllChildren();
    // The link has no parent when the engine's list went first and unlinked its entries.
    if (engineLink.parent)
        engineLink.parent->removeChild(&engineLink);
    // The loop relies on set(nullptr) taking the reference out of referrers, so the first child is
    // a new one each time round.
    while (referrers.firstChild)
        static_cast<OxaBaseRef*>(referrers.firstChild)->set(nullptr);
    // Drops the entries that still name this object as part or owner. The table of parts is
    // followed from part to owner by reading the owner, so an entry left behind would lead to a
    // freed object.
    objectParts::forget(*this);
    fullStateObjects::forget(*this);
}

void OxaBase::destroy()
{
    ObjectRegistry* role = THEROLE;
    if (!isValidUID() || !role) {
        delete this;
        return;
    }
    // Outside the calls every peer runs, a client's copy of a replicated
    // object stays until the host's deletion arrives; walks pass over it
    // while it is dead.
    if (role->isClient() && !role->bExecutesOnServer)
        return;
    OXA_ASSERT(role->root != nullptr);
    role->root->rpc_local_netDelete(this);
}

std::vector<OxaBase*> OxaBase::listChildren() const
{
    std::vector<OxaBase*> children;
    for (BasicLink* link = firstChild; link; link = link->next)
        children.push_back(static_cast<OxaBase*>(link));
    return children;
}

void OxaBase::deleteAllChildren()
{
    while (lastChild)
        lastChild->destroy();
}

void OxaBase::tick(double time, double dt)
{
    StateBase::tick(time, dt);
    if (firstChild)
        tickChildren(time, dt);
}

void OxaBase::render()
{
    if (firstChild)
        renderChildren();
}

void OxaBase::tickChildren(double time, double dt)
{
    constexpr int flags = ChildIterator::DESTROY_DEAD | ChildIterator::READS_SECOND_LINE;
    for (ChildIterator it(this, flags, childSnapshot); !it.bDone; it.next())
        static_cast<OxaBase*>(it.current)->tick(time, dt);
}

// Drawing skips the dead children and leaves them to the next tick: a child
// list is replicated, and a peer that draws must hold the same as one that
// does not.
void OxaBase::renderChildren()
{
    for (ChildIterator it(this, 0, childSnapshot); !it.bDone; it.next())
        static_cast<OxaBase*>(it.current)->render();
}

// Depth is counted down by each hit and the object that brings it below 0 is returned. With depth
// 1 and two overlapping leaf children, the last child takes it to 0 and returns null, the one
// before it takes it to -1 and is returned. The parent then lowers it to -2 and passes the hit on,
// so the caller's depth is used up by the search.
OxaBase* OxaBase::pick(int& depth)
{
    if (bInputDisabled)
        return nullptr;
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

// The call climbs to the root before any hook runs, so the hooks run from the root down. A
// disabled object met on the climb ends it with true, before a single hook has seen the event.
bool OxaBase::filterEvent(const OxaEvent& event)
{
    if (bInputDisabled)
        return true;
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

// The list is one bit, then the child pointers, then a null pointer that ends it; without children
// the bit stands alone. The filter is asked only when writing, and both writing passes must use
// the same one, or the bit and the list would disagree.
template <class Filter>
void OxaBase::serializeChildren(Packet& packet, Filter bListed)
{
    // Children left out of the list (a peer's own effects) do not count, so
    // that every peer writes the same list.
    uint8_t bHasChildren = 0;
    for (BasicLink* node = firstChild; node && !bHasChildren; node = node->next)
        bHasChildren = !packet.bWriting || bListed(static_cast<OxaBase*>(node));
    packet.doBit(bHasChildren, 0);
    if (!bHasChildren)
        return;
    OxaBase* child = nullptr;
    if (packet.bWriting) {
        for (BasicLink* node = firstChild; node; node = node->next) {
            child = static_cast<OxaBase*>(node);
            if (bListed(child))
                packet.doPointer2(child);
        }
        child = nullptr;
        packet.doPointer2(child);
        return;
    }
    while (packet.doPointer2(child)) {
        // A node in two lists would corrupt both trees.
        if (!canAdoptChild(child)) {
            packet.fail();
            return;
        }
        // Calls the base version by name, so an override of addChild does not run for children
        // that come from a packet.
        BasicLink::addChild(child);
    }
}

void OxaBase::netSerialize(Packet& packet)
{
    const std::unique_ptr<PropertyContainer> properties(getProperties());
    properties->serializeValue(packet);
    if (packet.flags & Packet::FLAG_CLASS_IDS) {
        // Starts out equal, so a writer passes the test below. A reader whose packet holds another
        // value fails here, before any child pointer is read from the wrong position.
        uint32_t marker = OBJECT_MARKER;
        packet.doDWORD(marker);
        if (marker != OBJECT_MARKER) {
            packet.fail();
            return;
        }
    }
    const bool bNetwork = packet.flags & Packet::FLAG_NETWORK;
    // A child without an id is left out of network packets but kept in others: with objectUID -1
    // and bNotReplicated false it is listed only when FLAG_NETWORK is absent.
    serializeChildren(packet, [bNetwork](const OxaBase* child) {
        return !child->bNotReplicated && (!bNetwork || child->isValidUID());
    });
}

void OxaBase::netSerializeContents(Packet& packet)
{
    serializeChildren(packet, [](const OxaBase* child) { return child->isValidUID(); });
}

PropertyContainer* OxaBase::getProperties()
{
    auto* container = new PropertyContainer(
        formatString(u"%s (%08lx)", getClass()->getName(), uint64_t(reinterpret_cast<uintptr_t>(this))), 0);
    addPropertiesTo(*container);
    return container;
}

void OxaBase::addPropertiesTo(PropertyContainer& container)
{
    // Kept out of network and savegame data because the role's map finds the object by this id; a
    // value read into it would no longer match its entry there.
    container.add(new PropertyInt(u"objectUID", Property::NOT_NETWORK | Property::NOT_SAVEGAME, &objectUID));
    StateBase::addPropertiesTo(*container.add(new PropertyContainer(u"StateBase", 0)));
}

bool OxaBase::canAdoptChild(OxaBase* child) const
{
    if (!child || child->parent || !holdsKindOf(*child) || !objectParts::mayJoin(*child, *this))
        return false;
    // Starts at this object, so adopting itself is refused too. If A is a root with B below it, A
    // has no parent and may pass the tests above, but the walk from B reaches A and refuses it;
    // otherwise the two would form a ring and walks up the parents would not end.
    for (const BasicLink* above = this; above; above = above->parent) {
        if (above == child)
            return false;
    }
    return true;
}

bool OxaBase::holdsKindOf(const OxaBase&) const
{
    return true;
}

void OxaBase::local_deleteAllChildren()
{
    deleteAllChildren();
}

void OxaBase::local_addChild(OxaBase* child)
{
    addChild(child);
}

void OxaBase::local_removeChild(OxaBase* child)
{
    removeChild(child);
}

void OxaBase::local_netPostReplicate()
{
    netPostReplicate();
}

void OxaBase::local_netPostInitialState()
{
    netPostInitialState();
}

void OxaBase::local_setState(int32_t newState)
{
    state = newState;
    timeInState = 0;
}

void OxaBase::local_gotoState(int32_t newState, HalfDouble delay)
{
    if (delay == 0) {
        // A repeated request changes nothing: after a change to state 5, asking for 5 again
        // neither resets timeInState nor calls onStateChange a second time.
        if (stateGoto == newState)
            return;
        stateGoto = newState;
        state = newState;
        stateLeft = 0;
        timeInState = 0;
        // Comes last, so the hook sees the new state with its time at 0, and a further change it
        // asks for is not overwritten here.
        onStateChange();
        return;
    }
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip)
            gotoState(newState, delay);
    }
    ClientOnlyGuard guard;
    if (!guard.bSkip)
        stateGoto = newState;
}

void OxaBase::local_netDelete(OxaBase* object)
{
    ObjectRegistry* role = THEROLE;
    // Must come before the delete: it sets the id to -1, and the destructor is fatal for an object
    // that still has a valid id under a current role.
    role->unregisterObject(object);
    // The root's registered children are deleted through it while it goes.
    delete object;
    if (object == role->root)
        role->root = nullptr;
}

OxaBase* OxaBase::findAncestorOfKind(const RuntimeClass& kind)
{
    for (OxaBase* object = this; object; object = object->getParent()) {
        if (object->getClass()->isKindOf(kind))
            return object;
    }
    OXA_FATAL(u"Could not find any %s object.", kind.name);
}

// For a button in a panel under the root, the order is root filter, panel filter, button handler,
// panel bubble, root bubble. The target's own filter and bubble hooks are not called from here. A
// target with input disabled skips its handler, yet its parent may still take the event while
// bubbling.
bool deliverEvent(const OxaEvent& event)
{
    OxaBase* target = event.target;
    OxaBase* parent = target->getParent();
    if (parent && parent->filterEvent(event))
        return true;
    if (!target->bInputDisabled && target->handleEvent(event))
        return true;
    return parent && parent->bubbleEvent(event);
}

void broadcastOXAmodeChange(int oldMode, int newMode)
{
    // The nodes of this list are the links inside the objects, not the objects themselves, so each
    // is cast to EngineLink and followed to its object.
    for (ChildIterator it(&OXA_OBJECTS->engineObjects); !it.bDone; it.next())
        static_cast<EngineLink*>(it.current)->object->onOXAmodeChange(oldMode, newMode);
}
