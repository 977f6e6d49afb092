#pragma once

class BasicLink;

// Walks the children of a node. The child after the current one is taken
// before the current one is handed out, so the current child may remove,
// delete or destroy itself during its visit; its following sibling must stay
// put.
//
//     for (ChildIterator it(node); !it.bDone; it.next())
//         visit(it.current);
class ChildIterator {
public:
    enum Flags {
        REVERSE = 1,           // from the last child towards the first
        DESTROY_DEAD = 2,      // destroy dead children met on the way
        INCLUDE_INACTIVE = 4,  // also visit inactive children
    };

    // Dead children are never visited; inactive ones only with
    // INCLUDE_INACTIVE.
    explicit ChildIterator(BasicLink* container, int flags = 0);

    void next();

    bool bDone = false;
    BasicLink* current = nullptr;
    int flags;
    BasicLink* container;
    BasicLink* following;

private:
    bool isCurrentStillListed() const;
};
