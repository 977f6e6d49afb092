/*
 * Keeps the ordered, doubly linked child list of a tree node. Nodes join through addChild or
 * prependChild, or between two siblings in insertChildBefore, and they leave through the
 * non-virtual unlinkChild, so ends, neighbours and parent stay consistent. Each change steps
 * childListChanges, which child walks and their snapshots compare to learn that the list moved
 * under them.
 */
#include "engine/object/BasicLink.h"

#include "engine/object/EngineObjects.h"

OXA_REGISTER_CLASS(BasicLink, BasicLink);

BasicLink::~BasicLink()
{
    // The derived parts of the parent may be gone already: unlink without
    // going through its virtual operations.
    if (parent)
        parent->unlinkChild(this);
    BasicLink::deleteAllChildren();
}

void BasicLink::destroy()
{
    delete this;
}

BasicLink* BasicLink::addChild(BasicLink* node)
{
    ++childListChanges;
    if (!lastChild) {
        node->prev = nullptr;
        node->next = nullptr;
        firstChild = node;
    } else {
        node->next = lastChild->next;
        node->prev = lastChild;
        lastChild->next = node;
    }
    lastChild = node;
    node->parent = this;
    return node;
}

void BasicLink::prependChild(BasicLink* node)
{
    ++childListChanges;
    if (!firstChild) {
        node->prev = nullptr;
        node->next = nullptr;
        lastChild = node;
    } else {
        node->prev = nullptr;
        node->next = firstChild;
        firstChild->prev = node;
    }
    firstChild = node;
    node->parent = this;
}

void BasicLink::insertChildBefore(BasicLink* node, BasicLink* before)
{
    // prependChild steps the change count itself, so this path returns before the step below. Past
    // it, before has an elder sibling, so before->prev can be followed.
    if (before == firstChild) {
        prependChild(node);
        return;
    }
    ++childListChanges;
    node->prev = before->prev;
    node->next = before;
    before->prev->next = node;
    before->prev = node;
    node->parent = this;
}

void BasicLink::removeChild(BasicLink* node)
{
    unlinkChild(node);
}

void BasicLink::unlinkChild(BasicLink* node)
{
    ++childListChanges;
    // One shared end means a single child, so both ends are cleared; otherwise at most one end
    // moves.
    if (firstChild == lastChild) {
        firstChild = nullptr;
        lastChild = nullptr;
    } else if (node == firstChild) {
        firstChild = node->next;
    } else if (node == lastChild) {
        lastChild = node->prev;
    }
    if (node->prev)
        node->prev->next = node->next;
    if (node->next)
        node->next->prev = node->prev;
    node->parent = nullptr;
}

void BasicLink::deleteAllChildren()
{
    while (lastChild) {
        BasicLink* child = lastChild;
        // Unlinking first clears the child's parent, so its destructor does not unlink it a second
        // time.
        unlinkChild(child);
        delete child;
    }
}

int BasicLink::countChildren() const
{
    int count = 0;
    for (const BasicLink* child = firstChild; child; child = child->next)
        ++count;
    return count;
}

BasicLink* BasicLink::getRandomChild() const
{
    const int count = countChildren();
    if (count == 0)
        return nullptr;
    // With three children, a draw of 7 gives index 1, the second child.
    int index = count == 1 ? 0 : oxaRandom() % count;
    BasicLink* child = firstChild;
    while (index-- > 0)
        child = child->next;
    return child;
}
