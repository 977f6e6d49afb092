#pragma once

#include "engine/base/Angles.h"
#include "engine/base/Vec3.h"

#include <cstdint>
#include <string>
#include <utility>

// Names and paths of the game's files, number formatting and the geometry
// that many parts of the game share. Angles are in radians, single
// precision, as every peer computes them.

constexpr float PI_F = PI;
constexpr float TWO_PI_F = TWO_PI;
// Every angle of play lies within a few turns of the circle, and the game
// takes whole turns off it one by one. An angle further out than this came
// from outside (a host's call may carry any float) and is reduced by the
// remainder instead: one turn at a time takes long out there, and never
// ends where a turn is below a float's step.
constexpr float MANY_TURNS = 1024 * TWO_PI_F;

// "Kestrov.dat"
std::u16string getDataArchiveName();
// The program folder and the data archive's name: the archive the game
// mounts, and the base of its companions' names.
std::u16string getDataArchivePath();
// "crash.Kestrov.net", in the user folder: the traffic of the running game.
std::u16string getNetTrafficFileName();
std::u16string getNetTrafficFilePath();

// The number with the current language's thousands separator.
std::u16string formatThousands(int32_t value);

// The unit vector of a point on the globe, y up; longitude and latitude 0 is
// (0, 0, -1).
Vec3 lonLatToDirection(float longitude, float latitude);
// Longitude (in -pi to pi) and latitude of a unit vector.
std::pair<float, float> directionToLonLat(float x, float y, float z);

// b - a, reduced to -pi to pi.
float angleDifference(float a, float b);

// A rectangle x0, y0, x1, y1 with x0 < x1 and y0 > y1, as the play field is.
struct BoundsRect {
    float x0;
    float y0;
    float x1;
    float y1;
};

// Where a ray from a point inside the rectangle or on its edge, at the angle,
// leaves it: a point on an edge that heads out leaves where it is, and one
// that heads along the edge leaves at its end. z is passed through.
Vec3 rayToBoundsEdge(float x, float y, float z, float angle, const BoundsRect& bounds);
