#pragma once

#include <cstdint>

// The per-channel blend of two ARGB colours, t from 0 (from) to 1 (to).
inline uint32_t blendColours(uint32_t from, uint32_t to, double t)
{
    uint32_t blended = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double a = double((from >> shift) & 0xFF);
        const double b = double((to >> shift) & 0xFF);
        blended |= uint32_t(a + (b - a) * t) << shift;
    }
    return blended;
}
