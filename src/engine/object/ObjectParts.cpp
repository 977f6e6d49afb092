#include "engine/object/ObjectParts.h"

#include "engine/object/ObjectRegistry.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace objectParts {

namespace {

// Part to owner. An owner's entries go with it (a copy may have pointed it at
// other parts than those it destroys), so every owner here is alive.
std::unordered_map<const OxaBase*, const OxaBase*>& owners()
{
    // Objects may go after the statics at exit: the table stays.
    static auto* const map = new std::unordered_map<const OxaBase*, const OxaBase*>;
    return *map;
}

// The parts whose owners keep them out of the tree and tick them.
std::unordered_set<const OxaBase*>& partsApart()
{
    static auto* const set = new std::unordered_set<const OxaBase*>;
    return *set;
}

const OxaBase* ownerOf(const OxaBase& object)
{
    if (!object.bHeldAsPart)
        return nullptr;
    const auto held = owners().find(&object);
    return held == owners().end() ? nullptr : held->second;
}

bool isWithin(const BasicLink* node, const BasicLink& top)
{
    for (; node; node = node->parent) {
        if (node == &top)
            return true;
    }
    return false;
}

// Whether the object is the other or ends it: is above it in the tree or
// owns it, or an object above or owning it, and so on. A part in the tree
// sits under its owner, so its parent leads there too.
bool endsOrIs(const OxaBase& object, const OxaBase& other)
{
    for (const OxaBase* above = &other; above; above = above->parent ? above->getParent() : ownerOf(*above)) {
        if (above == &object)
            return true;
    }
    return false;
}

// An object that the owner, the role or another list ends otherwise is no
// part: the owner itself or one that ends it, the root, one in the tree
// outside the owner, or another's part.
bool mayHold(const OxaBase& owner, const OxaBase& part)
{
    if (endsOrIs(part, owner) || (THEROLE && &part == THEROLE->root))
        return false;
    if (part.parent && !isWithin(part.parent, owner))
        return false;
    const auto held = owners().find(&part);
    return held == owners().end() || held->second == &owner;
}

}  // namespace

bool hold(OxaBase& owner, std::initializer_list<OxaBase*> parts)
{
    auto& map = owners();
    // The owner destroys each once.
    for (auto part = parts.begin(); part != parts.end(); ++part) {
        if (*part && (!mayHold(owner, **part) || std::find(parts.begin(), part, *part) != part))
            return false;
    }
    for (OxaBase* part : parts) {
        if (part) {
            map[part] = &owner;
            part->bHeldAsPart = true;
            owner.bHoldsParts = true;
        }
    }
    return true;
}

bool holdApart(OxaBase& owner, std::initializer_list<OxaBase*> parts)
{
    // Another object may already tick one apart.
    const auto elsewhere = [](const OxaBase* part) { return part && (part->parent || part->bKeptApart); };
    if (std::any_of(parts.begin(), parts.end(), elsewhere) || !hold(owner, parts))
        return false;
    for (OxaBase* part : parts) {
        if (part)
            partsApart().insert(part);
    }
    return true;
}

void keepApart(OxaBase& object, bool bApart)
{
    object.bKeptApart = bApart;
}

bool holds(const OxaBase& owner, const OxaBase* part)
{
    const auto held = owners().find(part);
    return held != owners().end() && held->second == &owner;
}

bool isHeld(const OxaBase& object)
{
    return object.bHeldAsPart && owners().contains(&object);
}

void forget(const OxaBase& object)
{
    if (object.bHeldAsPart) {
        owners().erase(&object);
        partsApart().erase(&object);
    }
    if (object.bHoldsParts) {
        std::erase_if(owners(), [&](const auto& entry) {
            if (entry.second != &object)
                return false;
            partsApart().erase(entry.first);
            return true;
        });
    }
}

namespace {

// Whether deleting the object with its children would end a part whose
// owner stays.
bool endsAnotherOwnersPart(const OxaBase& top)
{
    for (const BasicLink* node = &top; node;) {
        const OxaBase* owner = ownerOf(*static_cast<const OxaBase*>(node));
        if (owner && !isWithin(owner, top))
            return true;
        if (node->firstChild) {
            node = node->firstChild;
            continue;
        }
        while (node != &top && !node->next)
            node = node->parent;
        node = node == &top ? nullptr : node->next;
    }
    return false;
}

}  // namespace

bool mayJoin(const OxaBase& object, const OxaBase& parent)
{
    if (object.bKeptApart || (object.bHeldAsPart && partsApart().contains(&object)))
        return false;
    const OxaBase* owner = ownerOf(object);
    return !owner || isWithin(&parent, *owner);
}

bool deletesAPart(const RPC& call)
{
    if (const auto* deletion = dynamic_cast<const OxaBase::RPC_local_netDelete*>(&call)) {
        const OxaBase* object = std::get<0>(deletion->arguments);
        return object && endsAnotherOwnersPart(*object);
    }
    if (dynamic_cast<const OxaBase::RPC_local_deleteAllChildren*>(&call) && call.target) {
        for (const BasicLink* link = call.target->firstChild; link; link = link->next) {
            if (endsAnotherOwnersPart(*static_cast<const OxaBase*>(link)))
                return true;
        }
    }
    return false;
}

}  // namespace objectParts
