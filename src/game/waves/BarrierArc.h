#pragma once

#include "engine/base/Vec3.h"
#include "game/core/GroupDelay.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/FormationScript.h"

#include <cstdint>

// A wall of barriers that fly in one by one from above the top edge and
// settle on an arc bowed downward, round a centre one field height above
// the middle of the field. The barriers are obstacles: they keep no wave
// running and go shortly after its last enemy.
struct BarrierArc {
    int32_t count = 0;
    float radius = 0;
    // Half the angle the arc spans, either side of straight down.
    float halfSpread = 0;
    bool bLeftToRight = true;
    // A bent barrier's strip curves through this angle.
    float bend = 0;
};

namespace barrierarc {

// The arcs' centre and the point above the top edge that every barrier
// leaves from, at the moment of the call.
Vec3 centre();
Vec3 start();

// Sends a built barrier from the start to slot i of the arc, then hands it
// to the group that releases it.
void flyToSlot(Barrier& barrier, const BarrierArc& arc, int32_t i, GroupDelay& group);

template <class T>
void spawn(const BarrierArc& arc, GroupDelay& group)
{
    for (int32_t i = 0; i < arc.count; ++i) {
        T* barrier = formation::registered<T>();
        barrier->rpc_local_construct(static_cast<OxaBase*>(nullptr), 1.0f, 1.0f, arc.bend, 0.0f);
        formation::postReplicate(*barrier);
        flyToSlot(*barrier, arc, i, group);
    }
}

}  // namespace barrierarc
