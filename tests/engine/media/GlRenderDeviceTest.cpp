/*
 * Checks the OpenGL render device by drawing small quads and reading the pixels back. SetUp opens
 * a hidden window, makes the device, sets a projection in pixels and clears to black; each test
 * then sets textures, factor and blending and compares single pixels. State set on the device
 * stays for later draws in the same test, so the order of the calls matters.
 */
#include "engine/media/opengl/GlRenderDevice.h"

#include "engine/base/StringUtil.h"
#include "platform/GlWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int WIDTH = 64;
constexpr int HEIGHT = 32;

// Draws through the OpenGL device in a hidden window; needs a display (the
// test run provides one with Xvfb).
class GlRenderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here leaves the test body out, but TearDown still runs, with both pointers
        // empty.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        // SDL reads the driver name when it starts its video part, so this has to come before the
        // window is made.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        std::string error;
        window = platform::GlWindow::create("test", WIDTH, HEIGHT, true, error);
        ASSERT_NE(window, nullptr) << error;
        device = std::make_unique<GlRenderDevice>(WIDTH, HEIGHT);
        // One unit is one pixel; the origin at the top-left corner, y down.
        Matrix projection = Matrix::identity();
        // x from 0 to 64 becomes -1 to 1, and y from 0 to 32 becomes 1 to -1. The offsets are in
        // row 3 of the matrix.
        projection.m[0][0] = 2.0f / WIDTH;
        projection.m[1][1] = -2.0f / HEIGHT;
        projection.m[3][0] = -1;
        projection.m[3][1] = 1;
        device->setTransform(TransformKind::Projection, projection);
        device->clear(0xFF000000);
    }

    void TearDown() override
    {
        // The device goes before the window, whose OpenGL context it needs for releasing its
        // objects.
        device.reset();
        window.reset();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }

    uint32_t pixelAt(int x, int y)
    {
        // Row 0 of the buffer is the top of the picture, matching the projection.
        std::vector<uint32_t> pixels(WIDTH * HEIGHT);
        device->readBackBuffer(pixels.data(), WIDTH, HEIGHT);
        return pixels[size_t(y) * WIDTH + size_t(x)];
    }

    void quad(float x0, float y0, float x1, float y1, float u1 = 1, float v1 = 1)
    {
        // Strip order: top left, top right, bottom left, bottom right. A u1 or v1 above 1 repeats
        // the texture.
        const RenderVertex v[4] = {{x0, y0, 0, 0xFFFFFFFF, 0, 0}, {x1, y0, 0, 0xFFFFFFFF, u1, 0},
                                   {x0, y1, 0, 0xFFFFFFFF, 0, v1}, {x1, y1, 0, 0xFFFFFFFF, u1, v1}};
        device->draw(Primitive::TriangleStrip, v, 4);
    }

    static void expectColor(uint32_t actual, uint32_t expected)
    {
        // Compares blue, green and red with room for rounding; alpha is left out.
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int((actual >> shift) & 0xFF), int((expected >> shift) & 0xFF), 2)
                << std::hex << actual << " vs " << expected;
    }

    std::unique_ptr<platform::GlWindow> window;
    std::unique_ptr<GlRenderDevice> device;
};

TEST_F(GlRenderDeviceTest, TextureTimesFactorAndUntexturedFactor)
{
    const TextureHandle texture = device->createTexture(2, 2);
    const uint32_t texels[4] = {0xFFFF8000, 0xFFFF8000, 0xFFFF8000, 0xFFFF8000};
    device->updateTexture(texture, 0, 0, 2, 2, texels);
    device->setTexture(texture);
    device->setTextureFactor(0xFF808080);
    quad(0, 0, 16, 16);
    // 0x80 is about half of 0xFF, so red 0xFF becomes 0x80 and green 0x80 becomes 0x40.
    expectColor(pixelAt(8, 8), 0xFF804000);

    device->setTexture(0);
    device->setTextureFactor(0xFF00FF00);
    quad(16, 0, 32, 16);
    expectColor(pixelAt(24, 8), 0xFF00FF00);

    device->setTexture(texture);
    // The texture has no blue, so multiplying it by the blue factor would give black. Blue on the
    // screen shows that the colour comes from the factor alone.
    device->setStageOps(StageOp::SelectFactor, StageOp::Modulate);
    device->setTextureFactor(0xFF0000FF);
    quad(32, 0, 48, 16);
    expectColor(pixelAt(40, 8), 0xFF0000FF);
    device->destroyTexture(texture);
}

TEST_F(GlRenderDeviceTest, VertexColoursShadeAcrossAShape)
{
    // Opaque red on the left edge, transparent on the right: blended over
    // black, the red fades out towards the right and the factor plays no
    // part.
    device->setStageOps(StageOp::ModulateVertex, StageOp::ModulateVertex);
    device->setTextureFactor(0xFF00FF00);
    const RenderVertex v[4] = {{0, 0, 0, 0xFFFF0000, 0, 0}, {32, 0, 0, 0x00FF0000, 0, 0},
                               {0, 16, 0, 0xFFFF0000, 0, 0}, {32, 16, 0, 0x00FF0000, 0, 0}};
    device->draw(Primitive::TriangleStrip, v, 4);
    const auto red = [this](int x) { return int((pixelAt(x, 8) >> 16) & 0xFF); };
    EXPECT_GT(red(0), 0xF0);
    // Halfway across, alpha has fallen to about half, and so has the red over black.
    EXPECT_NEAR(red(16), 0x80, 12);
    EXPECT_LT(red(31), 0x10);
    EXPECT_EQ(pixelAt(16, 8) & 0xFFFF, 0u);
}

TEST_F(GlRenderDeviceTest, AlphaBlendingAndTheAlphaTest)
{
    device->setTextureFactor(0x80FFFFFF);
    quad(0, 0, 16, 16);
    expectColor(pixelAt(8, 8), 0xFF808080);

    // Without blending the same half-transparent white is written at full strength.
    device->setAlphaBlend(false);
    quad(16, 0, 32, 16);
    expectColor(pixelAt(24, 8), 0xFFFFFFFF);

    device->setAlphaBlend(true);
    device->setTextureFactor(0x00FFFFFF);
    quad(32, 0, 48, 16);
    expectColor(pixelAt(40, 8), 0xFF000000);
}

TEST_F(GlRenderDeviceTest, TexturesWrapAndEdgesLandOnWholePixels)
{
    const TextureHandle texture = device->createTexture(2, 1);
    const uint32_t texels[2] = {0xFFFF0000, 0xFF0000FF};
    device->updateTexture(texture, 0, 0, 2, 1, texels);
    // Nearest sampling keeps the two texels from mixing at their border.
    device->setLinearFilter(false);
    device->setTexture(texture);
    // Two repeats of the two texels over eight pixels.
    quad(0, 0, 8, 4, 2, 1);
    // One repeat takes four pixels and one texel two: pixels 0 and 1 are red, 2 and 3 blue, and 4
    // starts again with red.
    expectColor(pixelAt(0, 1), 0xFFFF0000);
    expectColor(pixelAt(3, 1), 0xFF0000FF);
    expectColor(pixelAt(4, 1), 0xFFFF0000);
    expectColor(pixelAt(7, 1), 0xFF0000FF);
    // Geometry moved half a pixel up and left, as the camera's texel
    // alignment does, covers whole pixels exactly.
    device->setTexture(0);
    device->setTextureFactor(0xFFFFFFFF);
    // The quad is four units wide and has to light pixels 10 to 13, leaving 9 and 14 black.
    quad(9.5f, 9.5f, 13.5f, 13.5f);
    expectColor(pixelAt(10, 10), 0xFFFFFFFF);
    expectColor(pixelAt(13, 13), 0xFFFFFFFF);
    expectColor(pixelAt(9, 10), 0xFF000000);
    expectColor(pixelAt(14, 13), 0xFF000000);
    device->destroyTexture(texture);
}

TEST_F(GlRenderDeviceTest, TheDeviceValidatesItsStatesInOnePass)
{
    std::u16string detail;
    // The result is the number of passes, and the detail text is filled in on success too.
    EXPECT_EQ(device->validate(detail), 1) << wideToUtf8(detail);
    EXPECT_FALSE(detail.empty());
}

}  // namespace
