#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The skin description of a texture: its image size, whether it has alpha and
// the rectangular regions (skins) with their origin adjustments. Archives hold
// it in binary as the image's ".preload" entry: little-endian 32-bit fields,
// a 20-byte header and 24 bytes per skin.
struct SkinRegion {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t originAdjustX = 0;  // positive moves the picture right
    int32_t originAdjustY = 0;  // positive moves the picture down
};

struct SkinDescription {
    static constexpr int32_t VERSION = 1;

    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    bool bHasAlpha = true;
    std::vector<SkinRegion> skins;

    std::vector<uint8_t> encodePreload() const;
    // Refuses a buffer shorter than its header and skin count say.
    static std::optional<SkinDescription> decodePreload(std::span<const uint8_t> bytes);
};
