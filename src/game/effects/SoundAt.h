#pragma once

#include <string_view>

struct Vec3;

// Sounds of the enemies and their shots at a point of the field, played
// only where the game is presented, panned by the point's x, at the
// frequency ratio 1 + an offset drawn by the engine's own generator
// between low and high.

// A member of the sound group, unless the group refuses for now.
void playGroupAt(std::u16string_view group, const Vec3& at, float low, float high);
