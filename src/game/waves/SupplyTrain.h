#pragma once

#include "game/core/GroupLinked.h"
#include "game/enemies/FormationScript.h"

#include <cstdint>
#include <functional>
#include <vector>

// A droid leading a line of food bubbles, sometimes with a droid closing
// it. The members are linked: once the train's limit of them is destroyed,
// the rest burst at once and drop what they carry. Every member waits far
// below the field until its turn, rides the path the wave gives it and is
// removed at the path's end.
namespace supply {

enum class Member { DROID_A, DROID_B, BUBBLE };

struct Train {
    int32_t limit = 1;
    std::vector<Member> members;
    // Seconds between members leaving the parking point.
    double spacing = 0;
};

// Appends the ride that every member of the train takes.
using Ride = std::function<void(formation::Mover&)>;

// Far below the field, where members wait for their turn.
constexpr float PARK_Y = -2048;

// The members in order: a leading droid, n - 2 bubbles and a closing droid
// of the kind given, or bubbles to the end when there is none.
std::vector<Member> lineOf(int32_t n, bool bClosingDroid, Member closingKind = Member::DROID_A);

// How long member j of a line waits at the parking point once its train is
// in play: the droids keep a gap of two spacings from the bubbles.
double waitOf(const Train& train, int32_t j);

// Builds the train's group in its place and its members in the group.
GroupLinked* spawnTrain(formation::Place where, const Train& train, const Ride& ride);

}  // namespace supply
