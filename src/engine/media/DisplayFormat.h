#pragma once

#include <string>

// Pixel formats of the display, numbered as the logs and the video settings
// have always named them.
enum DisplayFormat : int {
    FORMAT_UNKNOWN = 0,
    FORMAT_R8G8B8 = 20,
    FORMAT_A8R8G8B8 = 21,
    FORMAT_X8R8G8B8 = 22,
    FORMAT_R5G6B5 = 23,
    FORMAT_X1R5G5B5 = 24,
    FORMAT_A1R5G5B5 = 25,
    FORMAT_A4R4G4B4 = 26,
    FORMAT_A8R3G3B2 = 29,
    FORMAT_X4R4G4B4 = 30,
    FORMAT_A2B10G10R10 = 31,
};

// The format's name for the log; "unknown(%d)" for a number without one.
std::u16string formatName(int format);
// Bits per pixel; 0 for a format without a count.
int formatBits(int format);
