/*
 * Implements the vector operations that need more than one expression per component. Lengths and
 * distances all rest on lengthSquared, and bezier is built from interpolate, which takes its blend
 * factor from the chosen curve.
 */
#include "engine/base/Vec3.h"

#include "engine/base/Matrix.h"

#include <algorithm>
#include <cmath>

float Vec3::lengthSquared() const
{
    const float xx = x * x;
    const float yy = y * y;
    const float zz = z * z;
    return xx + yy + zz;
}

float Vec3::length() const
{
    return std::sqrt(lengthSquared());
}

float Vec3::distance(const Vec3& other) const
{
    return (*this - other).length();
}

bool Vec3::isWithin(const Vec3& other, float radius) const
{
    // Comparing squares saves the square root.
    return radius * radius > (*this - other).lengthSquared();
}

Vec3 Vec3::scaleBy(const Vec3& other) const
{
    return {x * other.x, y * other.y, z * other.z};
}

Vec3 Vec3::normalized() const
{
    const float l = length();
    // Only an exact zero is caught; it would otherwise divide by zero.
    if (l == 0)
        return {};
    return *this * (1.0f / l);
}

Vec3 Vec3::interpolate(const Vec3& from, const Vec3& to, float t, InterpolationCurve curve)
{
    // t is clamped before the curve sees it, so bezier, too, stays between its end points.
    const float f = interpolationFactor(curve, std::clamp(t, 0.0f, 1.0f));
    return {from.x + f * (to.x - from.x), from.y + f * (to.y - from.y), from.z + f * (to.z - from.z)};
}

Vec3 Vec3::bezier(const Vec3& start, const Vec3& startTangent, const Vec3& end, const Vec3& endTangent, float t)
{
    // Three rounds of blending reduce four points to one. On one axis with start 0, end 9 and both
    // tangents 3, t = 0.5 gives 1.5, 4.5, 7.5, then 3 and 6, then 4.5.
    const auto lerp = [t](const Vec3& a, const Vec3& b) { return interpolate(a, b, t, CURVE_LINEAR); };
    const Vec3 p1 = start + startTangent;
    const Vec3 p2 = end - endTangent;
    const Vec3 a = lerp(start, p1);
    const Vec3 b = lerp(p1, p2);
    const Vec3 c = lerp(p2, end);
    return lerp(lerp(a, b), lerp(b, c));
}

Vec3 Vec3::rotateZ(const Vec3& v, float angle)
{
    return Matrix::rotationYawPitchRoll(0, 0, angle).transformCoord(v);
}
