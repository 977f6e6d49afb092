#pragma once

#include "engine/core/BasicLink.h"
#include "engine/core/StateBase.h"

class OxaBase;
class OxaBaseRef;
class PointerEventDispatcher;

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
// children are engine objects too. The engine object (OXA) must exist before
// any engine object is built.
class OxaBase : public BasicLink, public StateBase {
public:
    OxaBase();
    // Destroys the children, the last first, and leaves the engine's list and
    // the parent's child list.
    ~OxaBase() override;

    OXA_DECLARE_CLASS()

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
    // Given by the network role; above 0 once registered.
    int objectUID = -1;
    OxaBase* eventListener = nullptr;
    EngineLink engineLink;
};

// Delivers an event to its target: the parent's filter, the target's handler
// (unless its input is disabled), the parent's bubbling, stopping at the
// first that takes the event. True when one did.
bool deliverEvent(const OxaEvent& event);

// Tells every live engine object of one step of the engine mode, in creation
// order.
void broadcastOXAmodeChange(int oldMode, int newMode);
