#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/PeerValues.h"
#include "game/core/GameObject.h"

#include <optional>

// A place worked out from another object's place (a glow on its bearer, a
// beam between its posts, a ball at its holder, a step where its object
// stands) is listed as that object lists its own: the listing it follows,
// when there is one.
inline std::optional<PeerValues::Range> followPlaceOf(PeerValues& values, const Vec3& member, const GameObject& other)
{
    const PeerValues others = PeerValues::of(other);
    const PeerValues::Range* placed = others.find(&other.position);
    if (!placed)
        return std::nullopt;
    values.follows(member, *placed);
    return *placed;
}
