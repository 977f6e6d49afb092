/*
 * Pins down the byte layout of an encoded skin description, a header of 20 bytes followed by 24
 * bytes per skin, and checks which buffers the decoder refuses.
 */
#include "engine/media/SkinDescription.h"

#include <gtest/gtest.h>

namespace {

int32_t fieldAt(const std::vector<uint8_t>& bytes, size_t at)
{
    // Puts the value together from the lowest byte up, so the result does not depend on the host's
    // byte order. The caller must leave four bytes from at onwards.
    return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                   uint32_t(bytes[at + 3]) << 24);
}

TEST(SkinDescriptionTest, PreloadHoldsTheFieldsAtTheirOffsets)
{
    SkinDescription description;
    description.imageWidth = 300;
    description.imageHeight = 100;
    description.bHasAlpha = true;
    description.skins = {{0, 0, 64, 48, 0, 4}, {64, 0, 33, 47, -5, -7}};
    const std::vector<uint8_t> bytes = description.encodePreload();
    ASSERT_EQ(bytes.size(), 20u + 2 * 24u);
    // Five header fields, with the skin count as the fifth, then six fields for each of the two
    // skins.
    const int32_t expected[] = {1, 300, 100, 1, 2, 0, 0, 64, 48, 0, 4, 64, 0, 33, 47, -5, -7};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(fieldAt(bytes, i * 4), expected[i]) << "field " << i;

    const std::optional<SkinDescription> decoded = SkinDescription::decodePreload(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->imageWidth, 300);
    ASSERT_EQ(decoded->skins.size(), 2u);
    EXPECT_EQ(decoded->skins[1].originAdjustY, -7);
}

TEST(SkinDescriptionTest, DecodingRefusesShortOrInconsistentBuffers)
{
    SkinDescription description;
    description.skins.resize(3);
    std::vector<uint8_t> bytes = description.encodePreload();
    // One byte less than the header, then one byte less than the three skins need.
    EXPECT_FALSE(SkinDescription::decodePreload(std::span(bytes).first(19)));
    EXPECT_FALSE(SkinDescription::decodePreload(std::span(bytes).first(bytes.size() - 1)));
    // The count sits in bytes 16 to 19, lowest first, so these two writes make it 0x7F0000FF.
    bytes[16] = 0xFF;  // a huge count
    bytes[19] = 0x7F;
    EXPECT_FALSE(SkinDescription::decodePreload(bytes));
    bytes[19] = 0xFF;  // a negative count
    EXPECT_FALSE(SkinDescription::decodePreload(bytes));
}

TEST(SkinDescriptionTest, OnlyTheLowByteCarriesTheAlphaFlag)
{
    SkinDescription description;
    description.bHasAlpha = false;
    std::vector<uint8_t> bytes = description.encodePreload();
    EXPECT_EQ(fieldAt(bytes, 12), 0);
    // The field at offset 12 now reads as 256, which is not zero, but its low byte is.
    bytes[13] = 1;
    EXPECT_FALSE(SkinDescription::decodePreload(bytes)->bHasAlpha);
}

}  // namespace
