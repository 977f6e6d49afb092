#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// An ARGB colour with its alpha scaled by a factor from 0 to 1, rounded to
// the nearest step; the colour channels stay as they are.
inline uint32_t scaleAlpha(uint32_t argb, float factor)
{
    const auto alpha = uint32_t(std::lround(float(argb >> 24) * std::clamp(factor, 0.0f, 1.0f)));
    return (argb & 0x00FFFFFFu) | alpha << 24;
}
