/*
 * Renders a laser and a lightning bolt through the OpenGL device and measures the lit pixels they
 * leave. SetUp builds the graphics and registers white pictures by name, which has to happen
 * before a test constructs its beams. drawFrame then hangs the sprites on a fresh Context, renders
 * one frame and reads the back buffer, and litBox reduces a range of rows to a bounding box.
 */
#include "game/effects/ArcBeams.h"
#include "game/effects/LaserBeam.h"

#include "engine/app/Oxa.h"
#include "engine/base/EngineCore.h"
#include "engine/base/FileManager.h"
#include "engine/base/MemoryBuffer.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/StringUtil.h"
#include "engine/media/Context.h"
#include "engine/media/GlTestDisplay.h"
#include "engine/media/MemoryImageFile.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Skin.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The lit pixels' bounding box, in back-buffer pixels.
struct Box {
    // The limits start inside out, so the first lit pixel sets them all, and a box with nothing
    // lit keeps left greater than right and fails the position checks.
    int left = GlTestDisplay::WIDTH;
    int top = GlTestDisplay::HEIGHT;
    int right = -1;
    int bottom = -1;
};

// Beams drawn through the whole chain onto the OpenGL device, from white
// pictures; the flares are fully transparent, so only the beams show.
class BeamGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        auto display = GlTestDisplay::open(error);
        // Without a display the test is skipped, not failed. The macro returns from SetUp, so
        // graphics stays null and the test body does not run, while TearDown still does.
        if (!display)
            GTEST_SKIP() << error;
        settings.setInt(GlTestDisplay::WIDTH, u"OxaGraphics", u"videoModeWidth");
        settings.setInt(GlTestDisplay::HEIGHT, u"OxaGraphics", u"videoModeHeight");
        settings.setBool(false, u"OxaGraphics", u"bFullScreen");
        oxa.pOxaGraphics = std::make_unique<OxaGraphics>(settings, std::move(display), true);
        graphics = oxa.pOxaGraphics.get();
        oxa.fileManager->bDiskOverride = true;
        oxaRandomSeed = 3;
        add(u"lightning", solid("arc.tga", 256, 32, 0xFFFFFFFF));
        add(u"laser", solid("laser.tga", 256, 16, 0xFFFFFFFF));
        add(u"flareSmall", solid("flare.tga", 32, 32, 0x00FFFFFF));
        // back() is the flare texture here, so this line has to follow its add directly; the one
        // skin then answers to frames 0 and 2.
        oxa.resourceManager->addResource(textures.back()->skins[0], u"flareSmall:2");
    }

    void TearDown() override
    {
        screen.reset();
        textures.clear();
    }

    static std::u16string solid(const char* name, int w, int h, uint32_t argb)
    {
        MemoryImageFile picture(w, h);
        for (uint32_t& p : picture.pixels)
            p = argb;
        const std::u16string path = utf8ToWide(testUserFolder() + name);
        picture.saveTGA(path);
        return path;
    }

    void add(const std::u16string& name, const std::u16string& path)
    {
        textures.push_back(std::make_unique<Texture>(0, path));
        oxa.resourceManager->addResource(textures.back().get(), name);
        oxa.resourceManager->addResource(textures.back()->skins[0], name + u":0");
    }

    std::vector<uint32_t> drawFrame(std::initializer_list<Renderable*> sprites)
    {
        screen = std::make_unique<Context>();
        for (Renderable* sprite : sprites)
            screen->addChild(sprite);
        graphics->beginFrame();
        screen->render();
        // The sprites belong to the caller while the context stays in the fixture, so they are
        // detached before it can outlive them.
        for (Renderable* sprite : sprites)
            screen->removeChild(sprite);
        std::vector<uint32_t> pixels(size_t(GlTestDisplay::WIDTH) * GlTestDisplay::HEIGHT);
        graphics->device().readBackBuffer(pixels.data(), GlTestDisplay::WIDTH, GlTestDisplay::HEIGHT);
        return pixels;
    }

    // Lit pixels between two rows.
    static Box litBox(const std::vector<uint32_t>& pixels, int fromRow, int toRow)
    {
        Box box;
        for (int y = fromRow; y <= toRow; ++y) {
            for (int x = 0; x < GlTestDisplay::WIDTH; ++x) {
                // Alpha is masked off and the rest compared as one number, so the highest colour
                // byte decides first; for a grey pixel the limit is half brightness.
                if ((pixels[size_t(y) * GlTestDisplay::WIDTH + size_t(x)] & 0xFFFFFF) < 0x808080)
                    continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
        return box;
    }

    FakeClock clock;
    MemoryBuffer empty;
    MemoryIniFile settings{empty};
    Oxa oxa{clock};
    OxaGraphics* graphics = nullptr;
    std::vector<std::unique_ptr<Texture>> textures;
    std::unique_ptr<Context> screen;
};

// Virtual (0, 0) is back-buffer pixel (400, 240), y up.
TEST_F(BeamGlTest, ALaserAndALightningBoltCoverTheirLengthsAndThicknesses)
{
    // The laser's axis is row 240 - 100 = 140; 16 rows thick, it fills rows 132 to 147, and
    // columns 400 - 100 = 300 to 499.
    LaserBeam laser({-100, 100, 0}, 200, 0, 0);
    LightningBeam lightning;
    lightning.position = {-150, -100, 0};
    lightning.setLength(300, 0, false);
    lightning.tick(0, 1.0 / 60);
    const std::vector<uint32_t> pixels = drawFrame({&laser, &lightning});

    const Box beam = litBox(pixels, 0, 239);
    EXPECT_NEAR(beam.left, 300, 1);
    EXPECT_NEAR(beam.right, 499, 1);
    EXPECT_NEAR(beam.top, 132, 1);
    EXPECT_NEAR(beam.bottom, 147, 1);

    // The bolt's ends hold still; its middle crackles within its width.
    const Box bolt = litBox(pixels, 240, GlTestDisplay::HEIGHT - 1);
    EXPECT_NEAR(bolt.left, 250, 1);
    EXPECT_NEAR(bolt.right, 549, 1);
    // The bolt's axis is row 340. Its 32 high picture is scaled by about 1.04 at length 300, half
    // of which is some 17 rows, so 28 leaves about 11 for the crackle.
    EXPECT_GE(bolt.top, 340 - 28);
    EXPECT_LE(bolt.bottom, 340 + 28);
    EXPECT_GE(bolt.bottom - bolt.top, 32);
}

}  // namespace
