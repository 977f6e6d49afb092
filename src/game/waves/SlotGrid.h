#pragma once

#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"

// The classic block formations share one grid: eight columns 500 units
// apart end to end, in world units round their carrier, so the block keeps
// its size whatever the zoom.
namespace slotgrid {

constexpr int COLUMNS = 8;
constexpr float LEFT = -250;
constexpr float WIDTH = 500;

// Column i from the left edge of the grid.
inline float fromLeft(int i)
{
    return LEFT + WIDTH * float(i) / float(COLUMNS - 1);
}

// Column i from the right edge, mirroring fromLeft.
inline float fromRight(int i)
{
    return -fromLeft(i);
}

// Zone banners are placed on the screen at the wave's own zoom, not the
// field's current one.
inline float screenWidth()
{
    return float(OXA_MEDIA->pOxaGraphics->virtualWidth);
}

inline float screenHeight()
{
    return float(OXA_MEDIA->pOxaGraphics->virtualHeight);
}

}  // namespace slotgrid
