/*
 * Places a skin's origin and answers point tests in the skin's own, unscaled coordinates.
 */
#include "engine/media/Skin.h"

OXA_REGISTER_CLASS(Skin, OxaBase);

void Skin::applyOrigin(Matrix& matrix)
{
    matrix.m[3][0] -= origin.x;
    matrix.m[3][1] -= origin.y;
    matrix.m[3][2] -= origin.z;
}

bool Skin::isPointInside(float x, float y, float)
{
    return -width / 2 <= x && x < width / 2 && -height / 2 <= y && y < height / 2;
}

Vec3 Skin::getBoundsPoint()
{
    return {centerOffset.x + width / 2, centerOffset.y + height / 2, centerOffset.z};
}

// The origin is computed once and does not follow later size changes. Anchor 7 on a 100 by 50 skin
// gives centerOffset + (-50, 25).
void Skin::setAlignment(int anchor)
{
    // Column and row of the keypad key: -1, 0 or 1 from the centre.
    static constexpr int COLUMN[10] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
    static constexpr int ROW[10] = {0, -1, -1, -1, 0, 0, 0, 1, 1, 1};
    const int key = anchor >= 0 && anchor <= 9 ? anchor : 0;
    origin = centerOffset + Vec3(float(COLUMN[key]) * width / 2, float(ROW[key]) * height / 2, 0);
}
