/*
 * Checks how PixelImage turns 32-bit pixels into TGA, BMP and JPEG bytes and back, and how it
 * halves, dithers, clears and blits them. A known gradient goes through an encoder and then a
 * loader and is compared with what went in, while broken files are made by patching or cutting an
 * encoder's good output. A loader that refuses a file returns false, fills the error string and
 * keeps the image's width. The global residentImageBytes is compared with a value read beforehand,
 * so images alive elsewhere don't matter.
 */
#include "engine/media/PixelImage.h"

#include "engine/base/StringUtil.h"
#include "engine/media/JpegHeaders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// Alpha is 0x80, so a loader that forces pixels opaque can be told from one that keeps alpha.
// Pixel (1, 1) is 0x80283C02. The channels stay within their own bytes up to x = 6 and y = 4;
// beyond that they spill into the next channel, which is harmless for the 16x16 image because its
// colours aren't compared.
PixelImage gradient(int width, int height)
{
    PixelImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.pixel(x, y) = 0x80000000u | uint32_t(x * 40) << 16 | uint32_t(y * 60) << 8 | uint32_t(x + y);
    }
    return image;
}

// A greyscale JPEG: a kind of file the game's data never holds.
std::vector<uint8_t> greyscaleJpeg()
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    // With a null pointer and a zero size libjpeg allocates the buffer itself; both variables hold
    // their final values only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = 4;
    info.image_height = 4;
    info.input_components = 1;
    // Must be set before jpeg_set_defaults, which chooses the file's colour space and components
    // from it.
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    unsigned char row[4] = {10, 20, 30, 40};
    JSAMPROW rows[1] = {row};
    // jpeg_write_scanlines advances next_scanline, which ends the loop after four identical rows.
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Destroying the compressor doesn't free the output buffer, so it is copied here and then
    // released with free.
    std::vector<uint8_t> out(bytes, bytes + size);
    std::free(bytes);
    return out;
}

TEST(PixelImage, TgaRoundTripKeepsPixelsAndRowOrder)
{
    const PixelImage original = gradient(3, 2);
    const std::vector<uint8_t> file = original.encodeTGA();
    ASSERT_EQ(file.size(), 18u + 3 * 2 * 4);
    // Eight alpha bits, with bit 0x20 clear to mark the rows as stored bottom-up.
    EXPECT_EQ(file[17], 0x08);
    // The first row in the file is the bottom row of the image.
    EXPECT_EQ(file[18] | file[19] << 8 | file[20] << 16 | uint32_t(file[21]) << 24, original.pixel(0, 1));

    PixelImage loaded;
    std::u16string error;
    ASSERT_TRUE(loaded.loadTGA(file, 0, error));
    EXPECT_EQ(loaded.pixels, original.pixels);
    EXPECT_TRUE(loaded.bHasAlpha);

    PixelImage header;
    // A header-only load fills in the size but makes no pixel array.
    ASSERT_TRUE(header.loadTGA(file, PixelImage::FLAG_HEADER_ONLY, error));
    EXPECT_EQ(header.width, 3);
    EXPECT_EQ(header.height, 2);
    EXPECT_FALSE(header.hasPixels());
}

TEST(PixelImage, TgaPixelsFollowTheImageId)
{
    const PixelImage original = gradient(2, 2);
    std::vector<uint8_t> file = original.encodeTGA();
    // Byte 0 is the length of the id that sits between the 18-byte header and the pixels, so the
    // pixels now start at byte 21. A loader that ignored it would read everything three bytes
    // early.
    file[0] = 3;
    file.insert(file.begin() + 18, {'i', 'd', '!'});
    PixelImage loaded;
    std::u16string error;
    ASSERT_TRUE(loaded.loadTGA(file, 0, error));
    EXPECT_EQ(loaded.pixels, original.pixels);
}

TEST(PixelImage, BrokenOrUnsupportedFilesAreRefused)
{
    const std::vector<uint8_t> tga = gradient(4, 4).encodeTGA();
    const std::vector<uint8_t> bmp = gradient(4, 4).encodeBMP();
    const std::vector<uint8_t> jpg = gradient(16, 16).encodeJPG(90);
    // Takes the file by value, so each case patches its own copy and the good file stays intact.
    const auto changed = [](std::vector<uint8_t> file, size_t at, uint8_t value) {
        file[at] = value;
        return file;
    };
    const auto cut = [](const std::vector<uint8_t>& file, size_t size) {
        return std::vector<uint8_t>(file.begin(), file.begin() + long(size));
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        char kind;
        std::u16string error;
    };
    // The good TGA has 18 + 64 = 82 bytes, so an id of 255 puts the pixels past its end. Byte 13
    // is the high byte of the width: 0xFF there makes 0xFF04, which is -252 as a signed 16-bit
    // number. Byte 13 of the BMP is the top byte of its pixel offset.
    const Case cases[] = {
        {"compressed tga", changed(tga, 2, 10), 't', u"TGA is compressed."},
        {"24-bit tga", changed(tga, 16, 24), 't', u"TGA depth is not 32 bits"},
        {"top-down tga", changed(tga, 17, 0x28), 't', u"TGA is flipped vertically."},
        {"short tga header", cut(tga, 10), 't', u"TGA is truncated."},
        {"short tga pixels", cut(tga, tga.size() - 1), 't', u"TGA is truncated."},
        {"tga id beyond the end", changed(tga, 0, 255), 't', u"TGA is truncated."},
        {"negative tga width", changed(tga, 13, 0xFF), 't', u"TGA is truncated."},
        {"32-bit bmp", changed(bmp, 28, 32), 'b', u"Only 24-bit BMPs are supported."},
        {"short bmp", cut(bmp, bmp.size() - 1), 'b', u"BMP is truncated."},
        {"bmp offset beyond the end", changed(bmp, 13, 0x7F), 'b', u"BMP is truncated."},
        {"not a bmp", changed(bmp, 0, 'X'), 'b', u"BMP is truncated."},
        {"short jpg", cut(jpg, jpg.size() / 2), 'j', u"Should not ever be called."},
        {"not a jpg", std::vector<uint8_t>(64, 0x42), 'j', u""},
        {"greyscale jpg", greyscaleJpeg(), 'j', u"Not implemented."},
    };
    for (const Case& c : cases) {
        // No file in the table is one pixel wide, so a width still at 1 afterwards shows that the
        // refused file didn't overwrite it.
        PixelImage image(1, 1);
        std::u16string error;
        bool ok = true;
        switch (c.kind) {
        case 't': ok = image.loadTGA(c.file, 0, error); break;
        case 'b': ok = image.loadBMP(c.file, error); break;
        default: ok = image.loadJPG(c.file, 0, error); break;
        }
        EXPECT_FALSE(ok) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // A case without an expected text only has to report some error.
        if (!c.error.empty()) {
            EXPECT_EQ(error, c.error) << c.name;
        }
        EXPECT_EQ(image.width, 1) << c.name << ": a refused file leaves the image alone";
    }
}

// At four bytes a pixel this image would need 14.4 GB, so the size has to be judged from the
// header alone. A header-only load is refused as well, not just a full decode.
TEST(PixelImage, AJpegClaimingAHugeSizeIsRefusedBeforeItsPixelsAreMade)
{
    const std::vector<uint8_t> huge = jpegClaiming(60000, 60000);
    PixelImage header;
    std::u16string error;
    ASSERT_FALSE(header.loadJPG(huge, PixelImage::FLAG_HEADER_ONLY, error));
    EXPECT_EQ(error, u"JPEG of 60000x60000 pixels is too large.");
    EXPECT_EQ(header.width, 0);

    const int64_t before = residentImageBytes;
    PixelImage image;
    EXPECT_FALSE(image.loadJPG(huge, 0, error));
    EXPECT_EQ(residentImageBytes, before);
    // A side of exactly MAX_SIDE is still accepted.
    EXPECT_TRUE(header.loadJPG(jpegClaiming(PixelImage::MAX_SIDE, 1), PixelImage::FLAG_HEADER_ONLY, error));
}

TEST(PixelImage, BmpRowsArePaddedAndPixelsOpaque)
{
    const PixelImage original = gradient(3, 2);
    const std::vector<uint8_t> file = original.encodeBMP();
    // Three pixels take 9 bytes, padded to 12 to reach a multiple of four: 54 + 2 * 12 = 78. The
    // next check reads the first padding byte of the first stored row.
    ASSERT_EQ(file.size(), 78u);
    EXPECT_EQ(file[54 + 9], 0);
    PixelImage loaded;
    std::u16string error;
    ASSERT_TRUE(loaded.loadBMP(file, error));
    EXPECT_FALSE(loaded.bHasAlpha);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(loaded.pixel(x, y), original.pixel(x, y) | 0xFF000000u);
    }
    // Wide rows need no staging limit.
    const PixelImage wide(3000, 1);
    // 3000 pixels take 9000 bytes, already a multiple of four, so no padding is added.
    EXPECT_EQ(wide.encodeBMP().size(), 54u + 9000);
}

TEST(PixelImage, JpegRoundTripIsCloseAndOpaque)
{
    // One flat colour keeps the JPEG loss small enough for a tolerance of 3, and its three
    // different channel values would expose swapped channels.
    PixelImage original(16, 8);
    for (uint32_t& p : original.pixels)
        p = 0xFF3080C0;
    const std::vector<uint8_t> file = original.encodeJPG(95);
    ASSERT_FALSE(file.empty());
    PixelImage loaded;
    std::u16string error;
    ASSERT_TRUE(loaded.loadJPG(file, 0, error)) << wideToUtf8(error);
    ASSERT_EQ(loaded.width, 16);
    ASSERT_EQ(loaded.height, 8);
    EXPECT_FALSE(loaded.bHasAlpha);
    for (const uint32_t p : loaded.pixels) {
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_NEAR(int((p >> 16) & 0xFF), 0x30, 3);
        EXPECT_NEAR(int((p >> 8) & 0xFF), 0x80, 3);
        EXPECT_NEAR(int(p & 0xFF), 0xC0, 3);
    }
    PixelImage header;
    ASSERT_TRUE(header.loadJPG(file, PixelImage::FLAG_HEADER_ONLY, error));
    EXPECT_EQ(header.width, 16);
    EXPECT_FALSE(header.hasPixels());
}

TEST(PixelImage, ResidentBytesFollowThePixelArrays)
{
    const int64_t before = residentImageBytes;
    {
        PixelImage image(16, 8);
        EXPECT_EQ(residentImageBytes - before, 16 * 8 * 4);
        image.halveSize();
        EXPECT_EQ(residentImageBytes - before, 8 * 4 * 4);
        PixelImage decoded;
        std::u16string error;
        ASSERT_TRUE(decoded.loadJPG(image.encodeJPG(90), 0, error));
        // Two 8x4 images are alive here, the halved one and the decoded one, at 128 bytes each.
        // Leaving the scope must give both back.
        EXPECT_EQ(residentImageBytes - before, 2 * 8 * 4 * 4);
    }
    EXPECT_EQ(residentImageBytes, before);
}

TEST(PixelImage, HalvingAveragesEachChannelAndDropsOddEdges)
{
    // Halving 5x3 gives 2x1: column 4 and row 2 have no partner and are left out.
    PixelImage image(5, 3);
    for (uint32_t& p : image.pixels)
        p = 0xFFFFFFFF;
    image.pixel(0, 0) = 0x04030201;
    image.pixel(1, 0) = 0x04030201;
    image.pixel(0, 1) = 0x04030201;
    image.pixel(1, 1) = 0x08070605;
    image.halveSize();
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 1);
    // (1 + 1 + 1 + 5) / 4 = 2, and so on per channel.
    EXPECT_EQ(image.pixel(0, 0), 0x05040302u);
    EXPECT_EQ(image.pixel(1, 0), 0xFFFFFFFFu);
}

TEST(PixelImage, DitheringCarriesTheErrorToTheRight)
{
    PixelImage image(2, 1);
    // 0x88 is cut to 0x80, leaving an error of 8, of which 7/16 goes to the right: 56/16, rounded
    // down to 3.
    image.pixel(0, 0) = 0xFF888888;
    image.pixel(1, 0) = 0xFF888888;
    image.ditherDiffusion12bpp();
    EXPECT_EQ(image.pixel(0, 0), 0xFF808080u);
    // 0x88 plus 56 sixteenths (3) is 0x8B, which keeps its top four bits.
    EXPECT_EQ(image.pixel(1, 0), 0xFF808080u);

    PixelImage ramp(64, 4);
    for (int x = 0; x < 64; ++x) {
        // The multiplication copies one grey value into the three colour channels. Alpha 0x7F has
        // its low bits set, so it would show if dithering touched it too.
        for (int y = 0; y < 4; ++y)
            ramp.pixel(x, y) = 0x7F000000u | uint32_t(x * 4) * 0x010101u;
    }
    ramp.ditherDiffusion15bpp();
    for (const uint32_t p : ramp.pixels) {
        // Fifteen bits keep five per channel, so the low three bits of each colour must be zero.
        EXPECT_EQ(p & 0x00070707u, 0u);
        EXPECT_EQ(p >> 24, 0x7Fu);
    }
}

TEST(PixelImage, ClearAndBlit)
{
    PixelImage image(4, 4);
    // A null rectangle means the whole image; the flag picks white or black, and alpha becomes 0
    // either way.
    image.clear(nullptr, true);
    EXPECT_EQ(image.pixel(3, 3), 0x00FFFFFFu);
    // The right and bottom edges are exclusive: (1, 1) is cleared below, while (2, 1) stays white.
    const Rect corner{0, 0, 2, 2};
    image.clear(&corner, false);
    EXPECT_EQ(image.pixel(1, 1), 0u);
    EXPECT_EQ(image.pixel(2, 1), 0x00FFFFFFu);

    const PixelImage source = gradient(3, 3);
    const Rect part{1, 1, 3, 3};
    // The 2x2 part fills columns 2 and 3 of rows 0 and 1, which just reaches the right edge.
    const Point at{2, 0};
    image.blit(source, &part, &at);
    EXPECT_EQ(image.pixel(2, 0), source.pixel(1, 1));
    EXPECT_EQ(image.pixel(3, 1), source.pixel(2, 2));
    EXPECT_EQ(image.pixel(1, 0), 0u);

    const Point outside{3, 3};
    // At (3, 3) the 2x2 part would run past the 4x4 image. The failed check ends the process, so
    // the call runs in a child process, whose exit code and stderr text are matched.
    EXPECT_EXIT(image.blit(source, &part, &outside), ::testing::ExitedWithCode(255), "Statement: destPoint->x >= 0");
}

}  // namespace
