#pragma once

#include "engine/base/Vec3.h"
#include "game/core/SharedPath.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/FormationScript.h"

#include <cstdint>

// An invisible carrier that sways on a figure-eight round the middle of the
// field, one lap in 8 s; a formation placed relative to it moves and leans
// with it.
struct SwayingAnchor {
    // Half the width of the loop.
    float halfWidth = 0;
    int32_t angleMode = 0;
    int32_t releaseCount = 0;
    // Where it waits before it glides onto its loop, when it does.
    bool bEntry = false;
    Vec3 entry{};
    formation::Fade fade{};
};

// A column of members that keep their order: each rides its shared path at
// the place its index among the group's live members gives, so members
// slide into the places of those destroyed below them.
struct VendingStack {
    EnemyAnchor* anchor = nullptr;
    EnemyGroup* group = nullptr;
    SharedPath* path = nullptr;
    int32_t count = 0;
    float blendRate = 0;
    double holdSeconds = 0;
};

namespace vending {

EnemyAnchor* spawnSwayingAnchor(const SwayingAnchor& spec);

// The two place targets that take turns for ever, each taking the member's
// current index when it starts and blending from the old place.
void appendPlaces(formation::Mover& member, const VendingStack& stack);

// A member that waits at the jump point, given in the anchor's frame, and
// then holds its place in the stack.
void stackMember(Enemy& member, const VendingStack& stack, const Vec3& jump);

}  // namespace vending
