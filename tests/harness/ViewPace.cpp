/*
 * Tallies, frame by frame, how often and how long a client stood still and how far it trailed the
 * host.
 */
#include "harness/ViewPace.h"

#include <algorithm>

void ViewPace::note(int32_t hostFrame, int32_t clientFrame)
{
    const bool bStill = clientFrame == lastFrame;
    lastFrame = clientFrame;
    ++frames;
    stillRun = bStill ? stillRun + 1 : 0;
    stillFrames += bStill ? 1 : 0;
    longestStill = std::max(longestStill, stillRun);
    const int behind = int(hostFrame - clientFrame);
    behindSum += behind;
    mostBehind = std::max(mostBehind, behind);
}
