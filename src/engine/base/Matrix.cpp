/*
 * Builds and combines 4 x 4 transforms and applies them to points and directions. The factories
 * start from an identity or all-zero matrix and fill in the cells that differ, and operator*
 * chains the results. Nothing is shared between calls: each result is built in a local, so an
 * operand may also be the target of the assignment.
 */
#include "engine/base/Matrix.h"

#include <cmath>

namespace {

float dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

Matrix Matrix::identity()
{
    Matrix r;
    for (int i = 0; i < 4; ++i)
        r.m[i][i] = 1;
    return r;
}

Matrix Matrix::translation(float x, float y, float z)
{
    Matrix r = identity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix Matrix::scaling(float x, float y, float z)
{
    Matrix r = identity();
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

Matrix Matrix::rotationYawPitchRoll(float yaw, float pitch, float roll)
{
    const float cr = std::cos(roll), sr = std::sin(roll);
    const float cp = std::cos(pitch), sp = std::sin(pitch);
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    // A positive roll turns x towards y, a positive pitch turns z towards -y, and a positive yaw
    // turns z towards x.
    Matrix rollZ = identity();
    rollZ.m[0][0] = cr;
    rollZ.m[0][1] = sr;
    rollZ.m[1][0] = -sr;
    rollZ.m[1][1] = cr;
    Matrix pitchX = identity();
    pitchX.m[1][1] = cp;
    pitchX.m[1][2] = sp;
    pitchX.m[2][1] = -sp;
    pitchX.m[2][2] = cp;
    Matrix yawY = identity();
    yawY.m[0][0] = cy;
    yawY.m[0][2] = -sy;
    yawY.m[2][0] = sy;
    yawY.m[2][2] = cy;
    return rollZ * pitchX * yawY;
}

Matrix Matrix::perspectiveLH(float width, float height, float zNear, float zFar)
{
    // Starts from zeros, not the identity, because m[3][3] must stay 0 for w to become the
    // view-space z.
    Matrix r;
    r.m[0][0] = 2 * zNear / width;
    r.m[1][1] = 2 * zNear / height;
    // Depth runs from 0 at zNear to 1 at zFar after the division by w. With planes 1 and 101 the
    // two depth terms are 1.01 and -1.01: z = 1 gives 0, z = 101 gives 101 / 101 = 1.
    r.m[2][2] = zFar / (zFar - zNear);
    r.m[2][3] = 1;
    r.m[3][2] = zNear * zFar / (zNear - zFar);
    return r;
}

Matrix Matrix::lookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up)
{
    const Vec3 zAxis = (at - eye).normalized();
    // The operand order makes the axes left-handed. up must not be parallel to the view direction,
    // as the cross product is then zero.
    const Vec3 xAxis = cross(up, zAxis).normalized();
    // Needs no normalizing: zAxis and xAxis are perpendicular unit vectors.
    const Vec3 yAxis = cross(zAxis, xAxis);
    Matrix r = identity();
    const Vec3 axes[3] = {xAxis, yAxis, zAxis};
    for (int column = 0; column < 3; ++column) {
        r.m[0][column] = axes[column].x;
        r.m[1][column] = axes[column].y;
        r.m[2][column] = axes[column].z;
        // Moves the eye to the origin of view space.
        r.m[3][column] = -dot(axes[column], eye);
    }
    return r;
}

// Order matters: translation(1, 0, 0) * scaling(2, 2, 2) takes the origin to x = 2, the reverse
// product to x = 1.
Matrix Matrix::operator*(const Matrix& other) const
{
    Matrix r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m[row][k] * other.m[k][column];
            r.m[row][column] = sum;
        }
    }
    return r;
}

bool Matrix::inverse(Matrix& out) const
{
    // Gauss-Jordan elimination with partial pivoting, in double so that
    // nearly singular transforms still invert sensibly.
    double a[4][8];
    // The left half starts as this matrix and the right half as the identity. Row steps that turn
    // the left half into the identity leave the inverse on the right.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            a[row][column] = m[row][column];
            a[row][column + 4] = row == column ? 1 : 0;
        }
    }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column]))
                pivot = row;
        }
        if (a[pivot][column] == 0)
            return false;
        for (int k = 0; k < 8; ++k)
            std::swap(a[column][k], a[pivot][k]);
        const double scale = 1 / a[column][column];
        for (int k = 0; k < 8; ++k)
            a[column][k] *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == column)
                continue;
            // Kept in a local because the loop below overwrites a[row][column] itself.
            const double factor = a[row][column];
            for (int k = 0; k < 8; ++k)
                a[row][k] -= factor * a[column][k];
        }
    }
    // out is written only after success, so it may be this same matrix.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            out.m[row][column] = float(a[row][column + 4]);
    }
    return true;
}

Vec3 Matrix::transformCoord(const Vec3& v) const
{
    float r[4];
    for (int column = 0; column < 4; ++column)
        r[column] = v.x * m[0][column] + v.y * m[1][column] + v.z * m[2][column] + m[3][column];
    // Affine transforms leave w at 1; after perspectiveLH it is the view-space z.
    return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
}

Vec3 Matrix::transformNormal(const Vec3& v) const
{
    // The length is not restored: scaling(2, 2, 2) turns (0, 1, 0) into (0, 2, 0).
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}
