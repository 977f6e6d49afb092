#pragma once

#include "game/weapons/Weapon.h"

#include <algorithm>
#include <array>
#include <numbers>

// The ion and fork guns grow alike from their fourth to their eleventh power
// level: a centre shot with a pair fanned out, then a second, wider pair,
// each part turning strong in turn. Strength 1 is the gun's weak bullet, 2
// its strong one.
namespace FannedVolleys {

using Row = std::array<VolleyShot, 4>;

constexpr float FAN = std::numbers::pi_v<float> / 32;
constexpr float OUTER = std::numbers::pi_v<float> / 16;

constexpr std::array<Row, 8> SHARED{{
    {{{1, 0, 0, 0}, {1, -5, 10, FAN}}},
    {{{2, 0, 0, 0}, {1, -5, 10, FAN}}},
    {{{1, 0, 0, 0}, {1, -5, 10, FAN}, {1, -10, 20, OUTER}}},
    {{{2, 0, 0, 0}, {1, -5, 10, FAN}, {1, -10, 20, OUTER}}},
    {{{1, 0, 0, 0}, {2, -5, 10, FAN}, {1, -10, 20, OUTER}}},
    {{{2, 0, 0, 0}, {2, -5, 10, FAN}, {1, -10, 20, OUTER}}},
    {{{1, 0, 0, 0}, {2, -5, 10, FAN}, {2, -10, 20, OUTER}}},
    {{{2, 0, 0, 0}, {2, -5, 10, FAN}, {2, -10, 20, OUTER}}},
}};

// All twelve levels of a gun: its own first three, the shared ones, its own
// last.
constexpr std::array<Row, 12> levels(const std::array<Row, 3>& first, const Row& last)
{
    std::array<Row, 12> rows{};
    std::copy(first.begin(), first.end(), rows.begin());
    std::copy(SHARED.begin(), SHARED.end(), rows.begin() + first.size());
    rows.back() = last;
    return rows;
}

}  // namespace FannedVolleys
