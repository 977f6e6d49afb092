#pragma once

#include "engine/base/Vec3.h"

// The end of a boss's core: three rings from orange to yellow, a red and a
// yellow flare, the boss explosion and a long shake of the field, all
// sized by the core's scale. Only a peer that presents the field calls it.
void showCoreBlast(const Vec3& at, float scale);
