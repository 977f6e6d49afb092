#pragma once

#include "game/enemies/UfoSaucer.h"

#include <cstdint>
#include <vector>

// A saucer's visit: it glides in from beyond the left or right edge to a
// point over the field, makes its attacks there and glides back out the way
// it came, where it is removed without dying.
namespace saucerVisit {

// How it comes: world units per second, and +1 from the left edge or -1
// from the right one.
struct Approach {
    float speed;
    int32_t side;
};

// Where it may stop: a height and an across drawn from these starts and
// spans, in half heights and half widths. The across is mirrored by the
// side, so it is measured from the edge the saucer enters by.
struct StopArea {
    float yFrom;
    float ySpan;
    float xFrom;
    float xSpan;
};

// One attack at the stop and how long the saucer holds it.
struct Attack {
    int32_t kind;
    double seconds;
};

// The speed, then the side.
Approach drawApproach();

// The height, then the across, then the whole route.
void fly(UfoSaucer& saucer, const Approach& approach, const StopArea& area, const std::vector<Attack>& attacks);

}  // namespace saucerVisit
