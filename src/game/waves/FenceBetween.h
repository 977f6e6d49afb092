#pragma once

#include "game/enemies/Fence.h"

// The electric fence between two posts that the fence waves string up: the
// beam runs from the edge of one post to the edge of the other, follows
// both, and dies with either.
namespace fencing {

struct Rhythm {
    // Left free round each post's centre.
    float postRadius = 35;
    double onTime = 0;
    double offTime = 0;
    // Before it first switches on; the warning shows for the last second.
    double firstDelay = 0;
    float scale = 1;
};

// On from the start for as long as any wave lasts.
constexpr Rhythm ALWAYS_ON = {.postRadius = 35, .onTime = 999, .offTime = 1, .firstDelay = 0};

// A fence between the posts, in no list yet: the caller makes it a member
// of a group or a plain child.
Fence* between(Enemy& postA, Enemy& postB, const Rhythm& rhythm);

}  // namespace fencing
