#pragma once

#include "engine/base/StringUtil.h"
#include "engine/app/Oxa.h"

#include <fstream>

// The user's settings ask for a small window, so that a test's window on the
// X server covers nothing and needs no full-screen mode.
inline void writeSmallWindowSettings()
{
    std::ofstream(wideToUtf8(getUserConfigPath()), std::ios::binary)
        << "[OxaGraphics]\r\nbFullScreen=0\r\nvideoModeWidth=400\r\nvideoModeHeight=240\r\n";
}
