#pragma once

#include "engine/base/InterpolationCurve.h"

// Three floats, by value: positions, directions, scales and colours.
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x, float y, float z) : x(x), y(y), z(z) {}

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float f) const { return {x * f, y * f, z * f}; }
    bool operator==(const Vec3& o) const = default;

    // Each square is rounded to float before the sum.
    float lengthSquared() const;
    float length() const;
    float distance(const Vec3& other) const;
    // Strictly inside: a point exactly at the radius is outside; NaN is outside.
    bool isWithin(const Vec3& other, float radius) const;
    Vec3 scaleBy(const Vec3& other) const;
    // The zero vector stays zero.
    Vec3 normalized() const;

    // from + f(t) * (to - from) per component, t clamped to [0, 1].
    static Vec3 interpolate(const Vec3& from, const Vec3& to, float t, InterpolationCurve curve);
    // The cubic Bezier point with control points start, start + startTangent,
    // end - endTangent and end, by repeated linear interpolation.
    static Vec3 bezier(const Vec3& start, const Vec3& startTangent, const Vec3& end, const Vec3& endTangent,
                       float t);
    // Counter-clockwise about z with y up.
    static Vec3 rotateZ(const Vec3& v, float angle);
};
