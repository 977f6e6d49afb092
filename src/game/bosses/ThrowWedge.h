#pragma once

#include "engine/base/Vec3.h"

class PlayerInfo;

// The narrow wedge beside a throwing arm's swing in which the load it holds
// is let go: it opens from the aim toward the side the swing carries the
// hand (side +1 anticlockwise, -1 clockwise).
namespace throwWedge {

// The player's ship lies in the wedge, or its centre crossed the wedge's
// centre line since the last frame; never for a player without a ship.
bool holdsShip(const PlayerInfo* player, const Vec3& from, float aim, float side, float width);
// The enemies' debug view: the wedge as a triangle from the hand.
void draw(const Vec3& from, float aim, float side, float width);

}  // namespace throwWedge
