#pragma once

#include "engine/object/OxaBase.h"

#include <initializer_list>

// Parts are objects that another holds by a plain pointer for as long as it
// lives and destroys with itself (an enemy's navigator, the controller's
// lists). Only their owner ends them: a peer's call that deletes one, or an
// object or the children where one sits while its owner stays, is refused,
// and a part sits in the tree only under its owner, since the owner would
// otherwise read a freed object and destroy it again. The host's own calls
// are not checked.
namespace objectParts {

// Holds each non-null object as a part of the owner; false, holding none,
// when one is another object's part already, is listed twice, or is one
// that something else ends: the owner itself or one that ends it (above
// it in the tree or owning it), the role's root, or one in the tree outside
// the owner.
bool hold(OxaBase& owner, std::initializer_list<OxaBase*> parts);
// Holds parts that the owner keeps outside the tree and ticks itself (a
// ship's weapon, an enemy's navigator): as hold, and each must be in no
// list and kept apart by no one; no list adopts them while they are held.
bool holdApart(OxaBase& owner, std::initializer_list<OxaBase*> parts);
// An object that another ticks outside the tree without owning it as a part
// (a navigator's anchor) is adopted by no list while it is kept apart: it
// would be ticked twice, and freed by its holder while a walk of the list
// holds it.
void keepApart(OxaBase& object, bool bApart);
bool isHeld(const OxaBase& object);
// An object that goes is no one's part any more, and the parts it held
// (also any it no longer points at) are no one's either.
void forget(const OxaBase& object);
// Whether the object may be among the parent's children: a part only under
// its owner, and one kept or held apart under none.
bool mayJoin(const OxaBase& object, const OxaBase& parent);
// Whether a call received from a peer would delete a part.
bool deletesAPart(const RPC& call);

// Whether the owner holds the object as its part. The object itself is not
// read, so it may have gone.
bool holds(const OxaBase& owner, const OxaBase* part);

// Lets go of the part and destroys it; the pointer is left null. A pointer
// to an object that the owner does not hold is only dropped: something else
// ends that object. A read that failed, refusing the parts, leaves such
// pointers behind, even one to the owner itself.
template <class T>
void destroy(const OxaBase& owner, T*& part)
{
    OxaBase* const leaving = part;
    part = nullptr;
    if (!leaving || !holds(owner, leaving))
        return;
    forget(*leaving);
    leaving->destroy();
}

}  // namespace objectParts
