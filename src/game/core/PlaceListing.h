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

// A place in another object's frame (a circle on its owner, an object whose
// step is attached to the frame) moves with the frame's place and, off its
// origin, with its scale and turn too: it is listed as each of those is,
// and as each peer's own where the scale or turn is each peer's own or
// drifts, as no bound on the place then holds.
inline void followFrameOf(PeerValues& values, const Vec3& member, const GameObject& frame, bool bOffOrigin)
{
    const PeerValues frames = PeerValues::of(frame);
    const PeerValues::Range* placed = frames.find(&frame.position);
    const PeerValues::Range* sources[] = {placed, bOffOrigin ? frames.find(&frame.scale) : nullptr,
                                          bOffOrigin ? frames.find(&frame.rotation.z) : nullptr};
    for (const PeerValues::Range* source : sources) {
        if (source && (source->isOwn() || (source != placed && source->kind == PeerValues::Kind::DRIFTS))) {
            values.own(member);
            return;
        }
    }
    for (const PeerValues::Range* source : sources) {
        if (source)
            values.follows(member, *source);
    }
}
