#pragma once

#include "engine/base/EngineCore.h"

// A number in [0, 1) from the engine's own generator: for host decisions
// that travel as calls, and for looks that each peer draws for itself.
inline float engineFraction()
{
    return float(oxaRandom()) / 65536.0f;
}
