#pragma once

#include "engine/object/OxaBase.h"

// An engine object that holds one plain pointer; objects that keep lists of
// references hold these as children.
class OxaBasePointer : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    // The child list, then the pointer.
    void netSerializeContents(Packet& packet) override;
    void addPropertiesTo(PropertyContainer& container) override;

    OxaBase* pObject = nullptr;
};
