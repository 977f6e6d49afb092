#pragma once

#include "engine/object/BasicLink.h"
#include "engine/object/ChildSnapshot.h"
#include "engine/object/RPC.h"
#include "engine/object/StateBase.h"

#include <vector>

class OxaBase;
class OxaBaseRef;
class Packet;
class PeerValues;
class PointerEventDispatcher;
class PropertyContainer;

// An event on its way to an engine object, built on the sender's stack.
struct OxaEvent {
    enum Type {
        REFERENCE_CLEARED = 0,
        FOCUS_LOST = 2,
        FOCUS_GAINED = 3,
        CLICK = 4,
        DRAG = 5,
        KEY = 6,
        POINTER_MOVE = 7,
    };

    int type = REFERENCE_CLEARED;
    OxaBase* source = nullptr;
    OxaBase* target = nullptr;
    PointerEventDispatcher* dispatcher = nullptr;
    OxaBaseRef* reference = nullptr;  // the reference that was cleared
    OxaBase* other = nullptr;         // on focus loss: the object that takes the focus
};

// An engine object's entry in the engine's list of live objects.
struct EngineLink : BasicLink {
    OxaBase* object = nullptr;
};

// The engine's list of live objects, in creation order. Its entries belong to
// their objects, so the list unlinks them rather than deleting them when it
// goes first.
class EngineObjectList : public BasicLink {
public:
    ~EngineObjectList() override;
};

// The engine object: a node of the object tree with a state machine. Its
// children are engine objects too. The engine object (OXA_OBJECTS) must exist before
// any engine object is built.
//
// While a network role is current, an object registered with it ends through
// destroy (the network delete), never through delete: deleting it directly is
// fatal.
class OxaBase : public BasicLink, public StateBase {
public:
    OxaBase();
    // Destroys the children, the last first, leaves the engine's list, clears
    // every reference to the object and leaves the parent's child list.
    ~OxaBase() override;

    OXA_DECLARE_CLASS()

    // A registered object under a current role is deleted on every peer
    // through the network; anything else is deleted at once.
    void destroy() override;

    // The state machine, then every live, active child in order; dead
    // children met on the way are destroyed, also one that dies during its
    // own tick.
    virtual void tick(double time, double dt);
    // Every live, active child in order, destroying dead ones as tick does.
    virtual void render();

    // The object under the pointer, searched front to back: the last child
    // (drawn on top) depth first, before its parent. Depth n skips the n
    // front-most hits. An object with input disabled hides its subtree.
    virtual OxaBase* pick(int& depth);
    virtual bool hitTest() { return false; }

    // Runs from the root down; an object with input disabled swallows the
    // event.
    virtual bool filterEvent(const OxaEvent& event);
    // Runs from the object up to the root, unless input is disabled.
    virtual bool bubbleEvent(const OxaEvent& event);
    // The listener hooks forward to eventListener, when there is one.
    virtual bool onFilterEvent(const OxaEvent& event);
    virtual bool handleEvent(const OxaEvent& event);
    virtual bool onBubbleEvent(const OxaEvent& event);

    virtual void onOXAmodeChange(int, int) {}
    virtual void onInputModeChange() {}
    // Resources free the device data they are not using.
    virtual void purgeUnused() {}
    virtual void onResolutionChange() {}
    // After the network layer copied the object's child list into it.
    virtual void netPostReplicate() {}
    // Once a client holds the complete initial state.
    virtual void netPostInitialState() {}

    // Destroys the children, the last first.
    void deleteAllChildren() override;
    // The children as they are now: the host's calls that move them run at
    // the end of the frame, so a loop that moves them reads them first.
    std::vector<OxaBase*> listChildren() const;

    // The object's properties, then a marker in packets that ask for one,
    // then its replicated children. Reading appends the children read.
    virtual void netSerialize(Packet& packet);
    // The replicated children alone: the registered ones.
    virtual void netSerializeContents(Packet& packet);
    // The members the game leaves to each peer (see PeerValues); a class that
    // has such members adds them to what its base lists.
    virtual void listPeerValues(PeerValues&) const {}
    // A new container describing the object; the caller deletes it.
    PropertyContainer* getProperties();
    void addPropertiesTo(PropertyContainer& container) override;

    bool isValidUID() const { return objectUID > 0; }
    // Whether the node may join this object's children: it is in no list,
    // is neither this object nor one above it, is of a kind this object
    // holds, and is no part of an object other than this one or one above
    // it. Child lists and calls that arrive from outside are checked
    // against it.
    bool canAdoptChild(OxaBase* child) const;
    // Whether a node of the child's kind may be among the children. A class
    // whose code takes every child to be of one kind narrows it, so that no
    // copy or call from another peer puts another kind there.
    virtual bool holdsKindOf(const OxaBase& child) const;

    // The operations that every peer runs in step, each with its call class
    // and its sender rpc_<body>.
    void local_deleteAllChildren();
    void local_addChild(OxaBase* child);
    // The child must be one of this object's.
    void local_removeChild(OxaBase* child);
    void local_netPostReplicate();
    void local_netPostInitialState();
    // Sets the state without a change notification and without touching the
    // requested state.
    void local_setState(int32_t newState);
    // At once on every peer for a delay of 0; otherwise the host counts the
    // delay down and clients only note the request.
    void local_gotoState(int32_t newState, HalfDouble delay);
    // Run on the root: unregisters the object and deletes it.
    void local_netDelete(OxaBase* object);
    bool isRemovableChild(OxaBase* child) const { return child && child->parent == this; }
    bool isDeletable(OxaBase* object) const { return object != nullptr; }

    OXA_RPC(OxaBase, local_deleteAllChildren, RPC::EVERY_PEER)
    OXA_RPC(OxaBase, local_addChild, RPC::EVERY_PEER, &OxaBase::canAdoptChild)
    OXA_RPC(OxaBase, local_removeChild, RPC::EVERY_PEER, &OxaBase::isRemovableChild)
    OXA_RPC(OxaBase, local_netPostReplicate, RPC::EVERY_PEER)
    OXA_RPC(OxaBase, local_netPostInitialState, RPC::EVERY_PEER)
    OXA_RPC(OxaBase, local_setState, RPC::EVERY_PEER)
    OXA_RPC(OxaBase, local_gotoState, RPC::EVERY_PEER)
    OXA_RPC(OxaBase, local_netDelete, RPC::EVERY_PEER, &OxaBase::isDeletable)

    // The nearest object at or above this one whose class is of the kind;
    // fatal when there is none. Screens are found this way.
    OxaBase* findAncestorOfKind(const RuntimeClass& kind);

    OxaBase* getParent() const { return static_cast<OxaBase*>(parent); }

    bool bVisible = true;
    bool bSkipVisibility = false;
    // The object and its subtree take no pointer input.
    bool bInputDisabled = false;
    // Left out of the parent's replicated child list.
    bool bNotReplicated = false;
    // Set once another object holds this one as a part (ObjectParts.h), so
    // that only such objects look themselves up in the table of parts when
    // they go.
    bool bHeldAsPart = false;
    // Set once this object holds another as a part, for the same reason.
    bool bHoldsParts = false;
    // Held and ticked by another object outside the tree (ObjectParts.h):
    // no list may adopt it.
    bool bKeptApart = false;
    // Given by the network role; above 0 once registered.
    int objectUID = -1;
    OxaBase* eventListener = nullptr;
    // Its children are the references that point at this object.
    BasicLink referrers;
    EngineLink engineLink;

private:
    // Out of line, so that tick and render of an object without children
    // stay small and set up no walk.
    [[gnu::noinline]] void tickChildren(double time, double dt);
    [[gnu::noinline]] void renderChildren();

    // Tick and render take the children from here.
    ChildSnapshot childSnapshot;

    // Reading appends each object read; writing lists the children that pass.
    template <class Filter>
    void serializeChildren(Packet& packet, Filter bListed);
};

// Delivers an event to its target: the parent's filter, the target's handler
// (unless its input is disabled), the parent's bubbling, stopping at the
// first that takes the event. True when one did.
bool deliverEvent(const OxaEvent& event);

// Tells every live engine object of one step of the engine mode, in creation
// order.
void broadcastOXAmodeChange(int oldMode, int newMode);
