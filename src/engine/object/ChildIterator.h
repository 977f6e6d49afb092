#pragma once

#include "engine/object/BasicLink.h"
#include "engine/object/ChildSnapshot.h"

#include <cstdint>

// Walks the children of a node. The child after the current one is taken
// before the current one is handed out, so the current child may remove,
// delete or destroy itself during its visit; its following sibling must stay
// put.
//
//     for (ChildIterator it(node); !it.bDone; it.next())
//         visit(it.current);
//
// Every tick and render walks the whole tree through here, so the step to the
// next child is inline and touches only the links it needs. Given the
// container's snapshot, the walk takes the children from it for as long as
// the list stays as it was copied, fetching those ahead into the cache, and
// follows the links from the first change on; it visits the same children in
// the same order either way.
class ChildIterator {
public:
    enum Flags {
        REVERSE = 1,           // from the last child towards the first
        DESTROY_DEAD = 2,      // destroy dead children met on the way
        INCLUDE_INACTIVE = 4,  // also visit inactive children
        // With a snapshot: the visits read each child's second cache line
        // too (an engine object's state clock), so it is fetched ahead as well.
        READS_SECOND_LINE = 8,
    };

    // Dead children are never visited; inactive ones only with
    // INCLUDE_INACTIVE.
    explicit ChildIterator(BasicLink* container, int flags = 0)
        : flags(flags), container(container), following(flags & REVERSE ? container->lastChild : container->firstChild)
    {
        advance();
    }

    ChildIterator(BasicLink* container, int flags, ChildSnapshot& snapshot)
        : flags(flags), container(container), following(flags & REVERSE ? container->lastChild : container->firstChild)
    {
        if (following) {
            snapshot.update(*container);
            copied = snapshot.children.data();
            count = int(snapshot.children.size());
            step = flags & REVERSE ? -1 : 1;
            index = flags & REVERSE ? count - 1 : 0;
            snapshotChanges = snapshot.changes;
        }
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
    // How far ahead of the current child the snapshot's children are fetched:
    // far enough to cover a memory access with the visits in between.
    static constexpr int FETCH_AHEAD = 8;
    static constexpr int CACHE_LINE = 64;

    void advance()
    {
        for (;;) {
            current = following;
            if (!current) {
                bDone = true;
                return;
            }
            following = followingOf(current);
            if (!current->bDead) {
                if (!current->bInactive || (flags & INCLUDE_INACTIVE)) {
                    changesBeforeVisit = container->getChildListChanges();
                    return;
                }
            } else if (flags & DESTROY_DEAD) {
                current->destroy();
            }
        }
    }

    BasicLink* followingOf(BasicLink* node)
    {
        if (copied) {
            if (container->getChildListChanges() == snapshotChanges)
                return snapshotFollowing();
            copied = nullptr;
        }
        return flags & REVERSE ? node->prev : node->next;
    }

    BasicLink* snapshotFollowing()
    {
        const int fetched = index + FETCH_AHEAD * step;
        if (fetched >= 0 && fetched < count) {
            const char* node = reinterpret_cast<const char*>(copied[fetched]);
            __builtin_prefetch(node);
            if (flags & READS_SECOND_LINE)
                __builtin_prefetch(node + CACHE_LINE);
        }
        index += step;
        return index >= 0 && index < count ? copied[index] : nullptr;
    }

    void destroyCurrentIfDead()
    {
        // A child may delete itself during its visit, so it is not read
        // before its place in the list shows it is still there. A list that
        // did not change during the visit shows it at once; otherwise one that
        // left the list no longer joins its following sibling. One that stays
        // but gets a new sibling right behind it is taken for gone and left
        // to the next walk.
        if (container->getChildListChanges() == changesBeforeVisit) {
            if (current->bDead)
                current->destroy();
            return;
        }
        const bool bReverse = flags & REVERSE;
        const BasicLink* neighbour = following ? (bReverse ? following->next : following->prev)
                                               : (bReverse ? container->firstChild : container->lastChild);
        if (neighbour == current && current->bDead)
            current->destroy();
    }

    uint32_t changesBeforeVisit = 0;
    // The snapshot's children while the list is as it was copied; null once
    // the walk follows the links.
    BasicLink* const* copied = nullptr;
    int count = 0;
    int index = 0;  // where following stands in the copy
    int step = 1;
    uint32_t snapshotChanges = 0;
};
