#pragma once

#include "engine/object/BasicLink.h"

// Walks the children of a node. The child after the current one is taken
// before the current one is handed out, so the current child may remove,
// delete or destroy itself during its visit; its following sibling must stay
// put.
//
//     for (ChildIterator it(node); !it.bDone; it.next())
//         visit(it.current);
//
// Every tick and render walks the whole tree through here, so the step to the
// next child is inline and touches only the links it needs.
class ChildIterator {
public:
    enum Flags {
        REVERSE = 1,           // from the last child towards the first
        DESTROY_DEAD = 2,      // destroy dead children met on the way
        INCLUDE_INACTIVE = 4,  // also visit inactive children
    };

    // Dead children are never visited; inactive ones only with
    // INCLUDE_INACTIVE.
    explicit ChildIterator(BasicLink* container, int flags = 0)
        : flags(flags), container(container), following(flags & REVERSE ? container->lastChild : container->firstChild)
    {
        advance();
    }

    void next()
    {
        // A child that died during its visit goes right after it.
        if ((flags & DESTROY_DEAD) && current)
            destroyCurrentIfDead();
        advance();
    }

    bool bDone = false;
    BasicLink* current = nullptr;
    int flags;
    BasicLink* container;
    BasicLink* following;

private:
    void advance()
    {
        for (;;) {
            current = following;
            if (!current) {
                bDone = true;
                return;
            }
            following = flags & REVERSE ? current->prev : current->next;
            if (!current->bDead) {
                if (!current->bInactive || (flags & INCLUDE_INACTIVE))
                    return;
            } else if (flags & DESTROY_DEAD) {
                current->destroy();
            }
        }
    }

    void destroyCurrentIfDead()
    {
        // A child may delete itself during its visit, so it is not read
        // before its place in the list shows it is still there: one that left
        // the list no longer joins its following sibling. One that stays but
        // gets a new sibling right behind it is taken for gone and left to
        // the next walk.
        const bool bReverse = flags & REVERSE;
        const BasicLink* neighbour = following ? (bReverse ? following->next : following->prev)
                                               : (bReverse ? container->firstChild : container->lastChild);
        if (neighbour == current && current->bDead)
            current->destroy();
    }
};
