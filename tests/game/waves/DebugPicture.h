#pragma once

#include "game/waves/WaveRun.h"

#include <functional>
#include <vector>

// Steps the fight on to the time, drawing what the first client sees every
// frame, and calls the callback after each frame; gives the fight times of
// the frames that showed the debug picture, the stand-in for an object no
// picture has been given yet, which the debug views also draw over enemies
// and anchors.
std::vector<double> debugPictureFrames(WaveRun& run, double seconds, const std::function<void()>& everyFrame = {});
