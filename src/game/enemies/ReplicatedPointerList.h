#pragma once

#include "engine/object/OxaBase.h"

#include <vector>

// An ordered list of weak references to replicated objects, kept as a
// member of its owner and written into the owner's replicated state. An
// entry whose object died holds null and is skipped when written.
class ReplicatedPointerList : public OxaBase {
public:
    void append(OxaBase* target);
    // The live targets, in order.
    std::vector<OxaBase*> targets() const;
    // A received list replaces what was there.
    void netSerializeContents(Packet& packet) override;
};
