#include "engine/object/FullStateObjects.h"

#include <unordered_set>

namespace {

// The roles run on the main thread alone.
std::unordered_set<const OxaBase*>& objects()
{
    static std::unordered_set<const OxaBase*> list;
    return list;
}

}  // namespace

namespace fullStateObjects {

void add(const OxaBase& object)
{
    objects().insert(&object);
}

bool holds(const OxaBase& object)
{
    return objects().contains(&object);
}

void forget(const OxaBase& object)
{
    if (!objects().empty())
        objects().erase(&object);
}

}  // namespace fullStateObjects
