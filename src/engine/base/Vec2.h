#pragma once

// Two floats, by value: points and directions in the plane.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x, float y) : x(x), y(y) {}

    bool operator==(const Vec2& o) const = default;
};
