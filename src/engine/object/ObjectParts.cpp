#include "engine/object/ObjectParts.h"

#include <algorithm>
#include <unordered_map>

namespace objectParts {

namespace {

// Part to owner; the owners are compared, never followed.
std::unordered_map<const OxaBase*, const OxaBase*>& owners()
{
    // Objects may go after the statics at exit: the table stays.
    static auto* const map = new std::unordered_map<const OxaBase*, const OxaBase*>;
    return *map;
}

}  // namespace

bool hold(const OxaBase& owner, std::initializer_list<OxaBase*> parts)
{
    auto& map = owners();
    const bool bFree = std::none_of(parts.begin(), parts.end(), [&](const OxaBase* part) {
        const auto held = part ? map.find(part) : map.end();
        return held != map.end() && held->second != &owner;
    });
    if (!bFree)
        return false;
    for (OxaBase* part : parts) {
        if (part) {
            map[part] = &owner;
            part->bHeldAsPart = true;
        }
    }
    return true;
}

bool isHeld(const OxaBase& object)
{
    return object.bHeldAsPart && owners().contains(&object);
}

void forget(const OxaBase& object)
{
    if (object.bHeldAsPart)
        owners().erase(&object);
}

bool deletesAPart(const RPC& call)
{
    if (const auto* deletion = dynamic_cast<const OxaBase::RPC_local_netDelete*>(&call)) {
        const OxaBase* object = std::get<0>(deletion->arguments);
        return object && isHeld(*object);
    }
    if (dynamic_cast<const OxaBase::RPC_local_deleteAllChildren*>(&call) && call.target) {
        for (const BasicLink* link = call.target->firstChild; link; link = link->next) {
            if (isHeld(*static_cast<const OxaBase*>(link)))
                return true;
        }
    }
    return false;
}

}  // namespace objectParts
