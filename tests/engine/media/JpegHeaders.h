/*
 * Encodes a real 16 x 16 picture and overwrites only the height and width in its header, leaving
 * the compressed data as it was.
 */
#pragma once

#include "engine/media/PixelImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A small JPEG whose frame header claims another size than its data holds.
inline std::vector<uint8_t> jpegClaiming(int width, int height)
{
    const PixelImage small(16, 16);
    std::vector<uint8_t> file = small.encodeJPG(90);
    // After the marker come two length bytes and one precision byte, so the height starts at
    // offset 5 and the width at 7, high byte first.
    for (size_t at = 0; at + 9 < file.size(); ++at) {
        if (file[at] == 0xFF && file[at + 1] == 0xC0) {
            file[at + 5] = uint8_t(height >> 8);
            file[at + 6] = uint8_t(height);
            file[at + 7] = uint8_t(width >> 8);
            file[at + 8] = uint8_t(width);
            return file;
        }
    }
    ADD_FAILURE() << "no frame header";
    return file;
}
