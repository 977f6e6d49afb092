#pragma once

#include <cstdint>

// How a client's game moves as its player sees it: after every frame of the
// player's computer, whether the client played one of the host's frames,
// and how many of the host's frames it trails.
class ViewPace {
public:
    void note(int32_t hostFrame, int32_t clientFrame);

    // Frames that moved nothing, and the longest run of them.
    int frames = 0;
    int stillFrames = 0;
    int longestStill = 0;
    // The host's frames between the host and the client, summed over the
    // frames noted, and at most.
    int64_t behindSum = 0;
    int mostBehind = 0;

    double stillShare() const { return frames ? double(stillFrames) / frames : 0; }
    double meanBehind() const { return frames ? double(behindSum) / frames : 0; }

private:
    int32_t lastFrame = -1;
    int stillRun = 0;
};
