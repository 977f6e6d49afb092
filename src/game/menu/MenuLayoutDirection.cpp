/*
 * Holds the menus' reading direction as shared variables that set rewrites together. Text flags
 * are derived from a start and an end edge, so swapping the two edges mirrors them all, and no
 * value is left over from the previous direction.
 */
#include "game/menu/MenuLayoutDirection.h"

namespace MenuLayoutDirection {

namespace {

constexpr int LEFT_EDGE = 2;
constexpr int RIGHT_EDGE = 8;
constexpr int ALT = 1;
constexpr int RAISED_HALF = 0x10;
constexpr int RAISED_FULL = 0x20;
constexpr int LEFT_MIDDLE = 4;
constexpr int RIGHT_MIDDLE = 6;

void apply(int direction, int start, int end, int anchorAtStart, int anchorAtEnd)
{
    sign = direction;
    signF = float(direction);
    textStart = start;
    textEnd = end;
    // The variants add to the edge's flag: a start edge of 8 gives 9 here, 0x18 for the middle and
    // 0x28 for the high one.
    textStartAlt = start + ALT;
    textEndAlt = end + ALT;
    textStartMid = start + RAISED_HALF;
    textEndMid = end + RAISED_HALF;
    textStartHigh = start + RAISED_FULL;
    textEndHigh = end + RAISED_FULL;
    anchorStart = anchorAtStart;
    anchorEnd = anchorAtEnd;
}

}  // namespace

// These starting values equal those of set(0), so menus read left to right until set is called.
int sign = 1;
float signF = 1.0f;
int textStart = LEFT_EDGE;
int textEnd = RIGHT_EDGE;
int textStartAlt = LEFT_EDGE + ALT;
int textEndAlt = RIGHT_EDGE + ALT;
int textStartMid = LEFT_EDGE + RAISED_HALF;
int textEndMid = RIGHT_EDGE + RAISED_HALF;
int textStartHigh = LEFT_EDGE + RAISED_FULL;
int textEndHigh = RIGHT_EDGE + RAISED_FULL;
int anchorStart = LEFT_MIDDLE;
int anchorEnd = RIGHT_MIDDLE;

void set(int rightToLeft)
{
    if (rightToLeft == 0)
        apply(1, LEFT_EDGE, RIGHT_EDGE, LEFT_MIDDLE, RIGHT_MIDDLE);
    else if (rightToLeft == 1)
        apply(-1, RIGHT_EDGE, LEFT_EDGE, RIGHT_MIDDLE, LEFT_MIDDLE);
}

}  // namespace MenuLayoutDirection
