#include "engine/object/ObjectRegistry.h"

#include "engine/base/ErrorManager.h"
#include "engine/object/OxaBase.h"

ObjectRegistry* THEROLE = nullptr;

ObjectRegistry::ObjectRegistry(int32_t firstObjectUID) : nextObjectUID(firstObjectUID)
{
    THEROLE = this;
}

ObjectRegistry::~ObjectRegistry()
{
    forgetObjects();
}

void ObjectRegistry::forgetObjects()
{
    for (auto& [id, object] : objectMap)
        object->objectUID = -1;
    objectMap.clear();
    root = nullptr;
    if (THEROLE == this)
        THEROLE = nullptr;
}

void ObjectRegistry::registerObject(OxaBase* object, int id)
{
    OXA_ASSERT(!object->isValidUID());
    object->objectUID = id > 0 ? id : drawObjectUID();
    OXA_ASSERT(objectMap.find(object->objectUID) == objectMap.end());
    objectMap.emplace(object->objectUID, object);
    objectRegistered(object);
}

// Every peer holds the same ids and the same counter, so every peer skips the
// same ones. The counter arrives from the host with the root's state: whatever
// it says, an id is never drawn twice, never below 2 and never past the
// largest int32.
int32_t ObjectRegistry::drawObjectUID()
{
    constexpr int32_t FIRST_DRAWN = 2;
    while (nextObjectUID < FIRST_DRAWN || objectMap.contains(nextObjectUID))
        nextObjectUID = nextObjectUID < FIRST_DRAWN || nextObjectUID == INT32_MAX ? FIRST_DRAWN : nextObjectUID + 1;
    const int32_t id = nextObjectUID;
    nextObjectUID = id == INT32_MAX ? FIRST_DRAWN : id + 1;
    return id;
}

void ObjectRegistry::unregisterObject(OxaBase* object)
{
    if (!object)
        return;
    OXA_ASSERT(object->isValidUID());
    objectMap.erase(object->objectUID);
    // The root's pointer would dangle once the object is deleted.
    if (object == root)
        root = nullptr;
    object->objectUID = -1;
}

OxaBase* ObjectRegistry::findObject(int id) const
{
    const auto found = objectMap.find(id);
    return found == objectMap.end() ? nullptr : found->second;
}
