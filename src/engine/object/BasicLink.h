#pragma once

#include "engine/object/RuntimeClass.h"

#include <cstdint>

// A node of the intrusive object tree. A node owns its children: destroying a
// node destroys its subtree. A node sits in at most one child list; nothing
// here checks that, so it must leave its old parent before it joins a new one.
class BasicLink : public RuntimeObject {
public:
    BasicLink() = default;
    // Leaves the parent's list, then deletes the children, the last first.
    ~BasicLink() override;
    BasicLink(const BasicLink&) = delete;
    BasicLink& operator=(const BasicLink&) = delete;

    OXA_DECLARE_CLASS()

    // How an iteration or a parent disposes of the node.
    virtual void destroy();

    // Appends the node as the last child.
    virtual BasicLink* addChild(BasicLink* node);
    // Unlinks a child without destroying it; the caller then owns it. The
    // child keeps its old prev and next until it is linked again.
    virtual void removeChild(BasicLink* node);
    // Unlinks and deletes every child, the last first.
    virtual void deleteAllChildren();

    void prependChild(BasicLink* node);
    // Inserts the node in front of before, a child of this node; a null
    // before on an empty list makes the node the only child.
    void insertChildBefore(BasicLink* node, BasicLink* before);

    // Dead and inactive children included.
    int countChildren() const;
    // Drawn with the engine generator, which steps only when there is a
    // choice to make. Null when there are no children.
    BasicLink* getRandomChild() const;

    // What a walk reads of every node comes first, so that with the class
    // pointer in front of it one cache line serves the step and the visit.
    BasicLink* next = nullptr;
    BasicLink* firstChild = nullptr;
    // Finished: destroyed by the next iteration of the parent that destroys
    // dead children.
    bool bDead = false;
    // Skipped by ordinary iteration but kept in the tree.
    bool bInactive = false;

    // Steps whenever a child joins or leaves the list: a walk that finds the
    // same count finds the list as it left it.
    uint32_t getChildListChanges() const { return childListChanges; }

private:
    uint32_t childListChanges = 0;

public:
    BasicLink* prev = nullptr;
    BasicLink* lastChild = nullptr;
    BasicLink* parent = nullptr;

private:
    void unlinkChild(BasicLink* node);
};
