/*
 * Converts a skin description to and from its binary preload form. Both directions go through
 * put32 and read32, which fix the byte order whatever the machine's own, and both rely on the same
 * field offsets, so a change to the layout has to be made on both sides.
 */
#include "engine/media/SkinDescription.h"

namespace {

constexpr size_t HEADER_BYTES = 20;
constexpr size_t SKIN_BYTES = 24;

void put32(std::vector<uint8_t>& out, int32_t value)
{
    const uint32_t bits = uint32_t(value);
    // The lowest byte goes first: 258 becomes 2, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(bits >> shift));
}

int32_t read32(std::span<const uint8_t> bytes, size_t at)
{
    return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                   uint32_t(bytes[at + 3]) << 24);
}

}  // namespace

std::vector<uint8_t> SkinDescription::encodePreload() const
{
    std::vector<uint8_t> out;
    out.reserve(HEADER_BYTES + SKIN_BYTES * skins.size());
    put32(out, VERSION);
    put32(out, imageWidth);
    put32(out, imageHeight);
    // Only the low byte carries the flag; the rest is written as zero.
    put32(out, bHasAlpha ? 1 : 0);
    put32(out, int32_t(skins.size()));
    for (const SkinRegion& skin : skins) {
        put32(out, skin.left);
        put32(out, skin.top);
        put32(out, skin.width);
        put32(out, skin.height);
        put32(out, skin.originAdjustX);
        put32(out, skin.originAdjustY);
    }
    return out;
}

std::optional<SkinDescription> SkinDescription::decodePreload(std::span<const uint8_t> bytes)
{
    // Has to come first: it covers the header reads and keeps the subtraction below from wrapping
    // around.
    if (bytes.size() < HEADER_BYTES)
        return std::nullopt;
    const int32_t count = read32(bytes, 16);
    // Dividing the bytes that are left avoids overflow from a huge count. A buffer of 68 bytes has
    // room for (68 - 20) / 24 = 2 skins; spare bytes at the end are ignored.
    if (count < 0 || size_t(count) > (bytes.size() - HEADER_BYTES) / SKIN_BYTES)
        return std::nullopt;
    SkinDescription description;
    description.imageWidth = read32(bytes, 4);
    description.imageHeight = read32(bytes, 8);
    description.bHasAlpha = bytes[12] != 0;
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = HEADER_BYTES + SKIN_BYTES * size_t(i);
        description.skins.push_back({read32(bytes, at), read32(bytes, at + 4), read32(bytes, at + 8),
                                     read32(bytes, at + 12), read32(bytes, at + 16), read32(bytes, at + 20)});
    }
    return description;
}
