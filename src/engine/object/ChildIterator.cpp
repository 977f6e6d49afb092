#include "engine/object/ChildIterator.h"

#include "engine/object/BasicLink.h"

ChildIterator::ChildIterator(BasicLink* container, int flags)
    : flags(flags), container(container), following(flags & REVERSE ? container->lastChild : container->firstChild)
{
    next();
}

void ChildIterator::next()
{
    for (;;) {
        // A child that died during its visit goes right after it.
        if (current && (flags & DESTROY_DEAD) && isCurrentStillListed() && current->bDead)
            current->destroy();
        current = following;
        if (!current) {
            bDone = true;
            return;
        }
        following = flags & REVERSE ? current->prev : current->next;
        if (!current->bDead && (!current->bInactive || (flags & INCLUDE_INACTIVE)))
            return;
    }
}

bool ChildIterator::isCurrentStillListed() const
{
    // A child may delete itself during its visit, so it is not read: one that
    // left the list no longer joins its following sibling. One that stays but
    // gets a new sibling right behind it is taken for gone and left to the
    // next walk.
    const bool bReverse = flags & REVERSE;
    const BasicLink* neighbour = following ? (bReverse ? following->next : following->prev)
                                           : (bReverse ? container->firstChild : container->lastChild);
    return neighbour == current;
}
