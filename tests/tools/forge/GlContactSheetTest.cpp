#include "ContactSheet.h"
#include "GlContactSheet.h"

#include "engine/base/StringUtil.h"
#include "engine/base/SystemUtil.h"
#include "support/TestFiles.h"

#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Draws from the archives the build put beside the test program, in a hidden
// window on the test run's virtual display.
TEST(GlContactSheetTest, DrawsTheBuiltPicturesThroughTheDevice)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    const std::optional<Manifest> flags = parseManifest(
        "texture languageFlags gfx/system/languageflags.tga frames=15 size=80x54 cols=5 archive=language.v2\n", error);
    ASSERT_TRUE(flags) << error;

    std::filesystem::create_directories(testUserFolder());
    const std::string png = testUserFolder() + "sheet.png";
    const std::vector<std::string> pages =
        drawGlContactSheet(*flags, wideToUtf8(getExecutableFolder()), png, error);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ASSERT_FALSE(pages.empty()) << error;
    EXPECT_EQ(pages.front(), png);

    // The flags stand at the first place, below their name: 400 x 162 pixels
    // that are not the sheet's background.
    cairo_surface_t* sheet = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(sheet), CONTACT_SHEET_WIDTH);
    const unsigned char* data = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    const SheetPlace place = layoutContactSheet({{400, 162}}).pages[0][0];
    int drawn = 0;
    for (int y = 0; y < 162; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + (int(place.y) + CONTACT_SHEET_LABEL + y) * stride);
        for (int x = 0; x < 400; ++x)
            drawn += (row[int(place.x) + x] & 0xFFFFFF) != CONTACT_SHEET_BACKGROUND;
    }
    cairo_surface_destroy(sheet);
    EXPECT_EQ(drawn, 400 * 162);
}

}  // namespace
