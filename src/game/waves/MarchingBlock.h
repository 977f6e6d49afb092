#pragma once

#include "game/enemies/FormationScript.h"

// The old arcade invasion's march: a block of enemies on one group sweeps
// 200 units across the field, steps 50 down, sweeps back, and so on. The
// vexling march and the alien mothership both ride it; each member stands
// at its place in the block, attached to the group, and snaps its own drawn
// position to its grid.
namespace marching {

// Half the width of a sweep: the block's anchor runs between -REACH and
// REACH.
inline constexpr float REACH = 100;
inline constexpr float STEP_DOWN = 50;

// The zigzag from (-REACH, top): sweeps rows, each STEP_DOWN below the one
// before, alternately to the right and to the left, on straight chords and
// with no tangents. A closed march climbs from its last row straight back
// to its first and goes on for ever.
SharedPath* zigzag(float top, int sweeps, float speed, formation::PathEnd end);

// The block's group, put in the enemy list: it waits at (-REACH, entryY) and
// slides onto the march within a second. The march lasts for the lifetime
// given, or for ever when it is negative.
EnemyGroup* block(SharedPath* march, float entryY, double lifetime = -1);

// A member at its place in the block.
void standAt(Enemy& member, EnemyGroup& block, float x, float y);

}  // namespace marching
