#pragma once

#include <numbers>

// The circle in single precision: every peer computes its angles with these
// very values.
inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float TWO_PI = 2 * PI;
inline constexpr float HALF_PI = PI / 2;
