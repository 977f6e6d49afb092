#pragma once

#include "engine/object/RuntimeClass.h"

#include <string>
#include <unordered_map>

class OxaBase;

// The engine's directory of named resources (textures and their skins,
// sounds, streams, fonts). It does not own them: their owner object destroys
// them, and the directory never touches what its entries point to. Names are
// case-sensitive; a texture's skins go under "<texture>:<index>".
class ResourceManager : public RuntimeObject {
public:
    ResourceManager();
    ~ResourceManager() override;
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    OXA_DECLARE_CLASS()

    // A name may be registered once; a second time is fatal. A resource added
    // under several names keeps its first one.
    void addResource(OxaBase* resource, const std::u16string& name);

    // A missing name is fatal with bFatal set; without it, null.
    OxaBase* find(bool bFatal, const std::u16string& name) const;

    // The name the resource was first registered under; "" when it is not
    // registered.
    std::u16string getName(const OxaBase* resource) const;

private:
    std::unordered_map<std::u16string, OxaBase*> names;
    std::unordered_map<const OxaBase*, std::u16string> resourceNames;
    int count = 0;
};
