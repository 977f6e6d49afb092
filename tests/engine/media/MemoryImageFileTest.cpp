/*
 * Checks how an image backed by a file picks its decoder from its name, gives up and reloads its
 * pixels, and reads late or only in part. Tests encode a small gradient, write it under the test's
 * user folder and build images from the returned path. Memory use is watched through the counters
 * for resident file and image bytes, which outlive the single image.
 */
#include "engine/media/MemoryImageFile.h"

#include "engine/app/Oxa.h"
#include "engine/base/FileManager.h"
#include "engine/base/StringUtil.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Images of files in the test's folder, read from the disk.
class MemoryImageFileTest : public ::testing::Test {
protected:
    MemoryImageFileTest() { oxa.fileManager->bDiskOverride = true; }

    // Red steps with x and green with y over full alpha, so a swapped axis or channel would change
    // the picture.
    static PixelImage gradient(int width, int height)
    {
        PixelImage image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.pixel(x, y) = 0xFF000000u | uint32_t(x * 40) << 16 | uint32_t(y * 60) << 8;
        return image;
    }

    static std::u16string write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = testUserFolder() + name;
        // The stream is a temporary, destroyed at the end of this statement, so the bytes are
        // flushed and the file closed before an image opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return utf8ToWide(path);
    }

    static std::string log() { return readFileBytes(testUserFolder() + "Kestrov.log"); }

    FakeClock clock;
    Oxa oxa{clock};
};

TEST_F(MemoryImageFileTest, TheNameChoosesTheDecoderAndTheFileBytesAreLetGo)
{
    const PixelImage picture = gradient(6, 4);
    // The rows with png and with upper-case TGA hold valid TGA bytes and still fail, so the
    // content does not decide and the name is matched by case. The row ending in .tga.bak decodes,
    // so the format need not come last in the name.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool bDecodes;
        bool bHasAlpha;
    } cases[] = {
        {"picture.tga", picture.encodeTGA(), true, true},
        {"picture.bmp", picture.encodeBMP(), true, false},
        {"picture.jpg", picture.encodeJPG(90), true, false},
        {"picture.tga.bak", picture.encodeTGA(), true, true},
        {"picture.png", picture.encodeTGA(), false, false},
        {"picture.TGA", picture.encodeTGA(), false, false},
    };
    for (const auto& c : cases) {
        const std::u16string path = write(c.name, c.bytes);
        if (!c.bDecodes) {
            // The fatal exit happens in a child process, so the loop goes on with the next row.
            EXPECT_EXIT(MemoryImageFile(0, path), ::testing::ExitedWithCode(255),
                        "Unknown image format \\(.*" + std::string(c.name) + "\\)\\.\n Function: MemoryImageFile::unpurge")
                << c.name;
            continue;
        }
        const MemoryImageFile image(0, path);
        EXPECT_TRUE(image.hasPixels()) << c.name;
        EXPECT_EQ(image.width, 6) << c.name;
        EXPECT_EQ(image.bHasAlpha, c.bHasAlpha) << c.name;
        EXPECT_EQ(image.block.size(), 0u) << c.name;
    }
    EXPECT_EQ(MemoryFile::residentFileBytes, 0);
}

TEST_F(MemoryImageFileTest, AnImageOfAFileGivesItsPixelsUpAndDecodesThemAgain)
{
    const PixelImage picture = gradient(8, 8);
    const std::u16string path = write("purged.tga", picture.encodeTGA());
    MemoryImageFile image(0, path);
    // Read while the pixels are resident; the purge must then lower the counter by 8 x 8 pixels of
    // 4 bytes, 256 in all.
    const int64_t held = residentImageBytes;

    image.purge();
    EXPECT_FALSE(image.hasPixels());
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(held - residentImageBytes, 8 * 8 * 4);
    image.unpurge();
    EXPECT_EQ(image.pixels, picture.pixels);

    // Of these steps and the one broadcast below, only 2 to 1 counts as the device loss.
    for (const auto& [from, to] : {std::pair{3, 2}, {1, 2}, {2, 3}})
        image.onOXAmodeChange(from, to);
    EXPECT_TRUE(image.hasPixels()) << "only the device loss purges";
    broadcastOXAmodeChange(2, 1);
    EXPECT_FALSE(image.hasPixels());
    image.unpurge();
    image.purgeUnused();
    EXPECT_FALSE(image.hasPixels());

    // There is no file to decode again, so a purge would lose these pixels for good.
    MemoryImageFile made(4, 4);
    made.purge();
    broadcastOXAmodeChange(2, 1);
    EXPECT_TRUE(made.hasPixels()) << "an image made in memory keeps its pixels";
    made.unpurge();
}

TEST_F(MemoryImageFileTest, DelayedAndHeaderOnlyImagesReadWhatTheyNeed)
{
    const std::u16string tga = write("later.tga", gradient(5, 3).encodeTGA());
    const std::u16string bmp = write("later.bmp", gradient(5, 3).encodeBMP());

    // Delay takes both the flag on the image and this switch on the engine; with the switch off
    // below, the same flag decodes at once.
    oxa.bEnableDelayedLoad = true;
    MemoryImageFile delayed(MemoryFile::FLAG_DELAYED, tga);
    EXPECT_EQ(delayed.width, 0);
    delayed.unpurge();
    EXPECT_EQ(delayed.width, 5);
    EXPECT_TRUE(delayed.hasPixels());

    oxa.bEnableDelayedLoad = false;
    EXPECT_TRUE(MemoryImageFile(MemoryFile::FLAG_DELAYED, tga).hasPixels());

    const MemoryImageFile header(MemoryImageFile::FLAG_HEADER_ONLY, tga);
    EXPECT_EQ(header.width, 5);
    EXPECT_EQ(header.height, 3);
    EXPECT_TRUE(header.bHasAlpha);
    EXPECT_FALSE(header.hasPixels());
    EXPECT_TRUE(MemoryImageFile(MemoryImageFile::FLAG_HEADER_ONLY, bmp).hasPixels()) << "a BMP decodes whole";
}

}  // namespace
