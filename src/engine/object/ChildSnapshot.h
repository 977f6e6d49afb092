#pragma once

#include "engine/object/BasicLink.h"

#include <cstdint>
#include <vector>

// The children of a node in order, copied from its list so that a walk knows
// the children ahead before it reads the current one: through the list, a
// child's address is known only once its elder sibling has been read, so a
// long walk waits for memory at every step. Copied again when the list
// changed since.
class ChildSnapshot {
public:
    void update(const BasicLink& container)
    {
        if (container.getChildListChanges() == changes)
            return;
        children.clear();
        for (BasicLink* child = container.firstChild; child; child = child->next)
            children.push_back(child);
        changes = container.getChildListChanges();
    }

    // The list as it was copied: a list that never changed is empty, as is
    // the copy that was never made.
    std::vector<BasicLink*> children;
    uint32_t changes = 0;
};
