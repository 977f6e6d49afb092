#pragma once

class Wave;

// The supernova's debris: the view its waves share, zoomed far out and
// turned so that the rocks rush in from the side, and the stream of large
// rocks itself.
namespace supernova {

void enterView(Wave& wave);

// Large rocks released one at a time, the first at once and each further
// one after the interval, from beyond the edge at +x at random heights
// across the field, flying toward -x.
void streamRocks(int count, float speed, double interval);

}  // namespace supernova
