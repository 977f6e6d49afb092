#pragma once

#include "engine/base/Vec3.h"

// A 4 x 4 float matrix applied to row vectors: a point p becomes p * M, the
// translation sits in the fourth row. Products read left to right in the
// order the transforms apply.
struct Matrix {
    float m[4][4] = {};

    static Matrix identity();
    static Matrix translation(float x, float y, float z);
    static Matrix scaling(float x, float y, float z);
    // Roll about z first, then pitch about x, then yaw about y.
    static Matrix rotationYawPitchRoll(float yaw, float pitch, float roll);
    // Left-handed perspective with the view volume's width and height at the
    // near plane.
    static Matrix perspectiveLH(float width, float height, float zNear, float zFar);
    // Left-handed view from eye towards at.
    static Matrix lookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up);

    Matrix operator*(const Matrix& other) const;
    bool operator==(const Matrix& other) const = default;
    // False (and the matrix unchanged) when it has no inverse.
    bool inverse(Matrix& out) const;
    // (x, y, z, 1) * M divided by the resulting w.
    Vec3 transformCoord(const Vec3& v) const;
    // (x, y, z, 0) * M: a direction, without the translation.
    Vec3 transformNormal(const Vec3& v) const;
};
