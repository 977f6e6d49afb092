#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Contrast between two colours (0xRRGGBB, any alpha byte ignored) as
// readability is judged: relative luminance from the sRGB channels, and the
// ratio of the lighter to the darker, 1 to 21.
namespace contrast {

inline double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

inline double luminance(uint32_t rgb)
{
    return 0.2126 * linear((rgb >> 16 & 0xFF) / 255.0) + 0.7152 * linear((rgb >> 8 & 0xFF) / 255.0) +
           0.0722 * linear((rgb & 0xFF) / 255.0);
}

inline double ratio(double luminanceA, double luminanceB)
{
    return (std::max(luminanceA, luminanceB) + 0.05) / (std::min(luminanceA, luminanceB) + 0.05);
}

}  // namespace contrast
