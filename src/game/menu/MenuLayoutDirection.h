#pragma once

// The mirroring of every menu, set from the reading direction of the
// language in force whenever a menu screen is built. Screens built before a
// change of language keep the layout they were built with.
namespace MenuLayoutDirection {

extern int sign;
extern float signF;
// Print flags of text aligned to the reading start or end of a line.
extern int textStart;
extern int textEnd;
extern int textStartAlt;
extern int textEndAlt;
extern int textStartMid;
extern int textEndMid;
extern int textStartHigh;
extern int textEndHigh;
// Keypad anchors of the start and end sides (4 left, 6 right).
extern int anchorStart;
extern int anchorEnd;

// 0 left to right, 1 right to left; any other value changes nothing.
void set(int rightToLeft);

}  // namespace MenuLayoutDirection
