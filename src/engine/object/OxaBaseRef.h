#pragma once

#include "engine/object/BasicLink.h"

class OxaBase;

// A weak reference to an engine object, held as a member by its owner. While
// it points at an object it sits in that object's referrers list, so the
// object clears it when it dies and the owner receives a reference-cleared
// event. Owners read target directly.
class OxaBaseRef : public BasicLink {
public:
    explicit OxaBaseRef(OxaBase* owner = nullptr) : owner(owner) {}
    // A reference that still points somewhere tells its owner as it goes.
    ~OxaBaseRef() override;

    // Moves the reference to another object, or clears it; clearing a set
    // reference tells the owner.
    void set(OxaBase* newTarget);

    OxaBase* target = nullptr;
    OxaBase* const owner;
};
