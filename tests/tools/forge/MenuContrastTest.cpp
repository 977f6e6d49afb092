#include "Forge.h"
#include "ForgeManifest.h"
#include "support/Contrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The menus' text colours (0xRRGGBB): captions, hovered captions and values,
// and the deep purple of titles, hints and descriptions.
constexpr uint32_t CAPTION = 0xBF80FF;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t HINT = 0x8000FF;
// Readable body text asks for 4.5 to 1; the deep purple cannot have more
// than about 3.4 to 1 on anything dark, so it asks for the 3 to 1 of large
// text.
constexpr double BODY_TEXT_CONTRAST = 4.5;
constexpr double HINT_CONTRAST = 3.0;

using contrast::luminance;

// The luminance that the given share of a region's pixels stays at or
// below, the pixels taken over black where they are see-through.
double luminanceAt(const PixelImage& image, int left, int top, int width, int height, double share)
{
    std::vector<double> values;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const uint32_t p = image.pixel(x, y);
            const double a = (p >> 24) / 255.0;
            const auto over = [&](int shift) { return uint32_t(std::lround((p >> shift & 0xFF) * a)); };
            values.push_back(luminance(over(16) << 16 | over(8) << 8 | over(0)));
        }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

struct Face {
    const char* texture;
    int frame;
};

// Every face that menu captions, titles and hints stand on.
constexpr Face FACES[] = {{"gui-game-button", 0}, {"gui-game-button", 1}, {"gui-game-button", 2},
                          {"gui-game-panel", 0},  {"gui-game-panel", 1},  {"gui-game-editbox", 0},
                          {"gui-game-editbox", 1}, {"gui-standard-button", 1}, {"gui-standard-generic", 1}};

void expectReadable(double background)
{
    EXPECT_GE(contrast::ratio(luminance(CAPTION), background), BODY_TEXT_CONTRAST);
    EXPECT_GE(contrast::ratio(luminance(WHITE), background), BODY_TEXT_CONTRAST);
    EXPECT_GE(contrast::ratio(luminance(HINT), background), HINT_CONTRAST);
}

TEST(MenuContrastTest, MenuTextReadsOnEveryFaceItStandsOn)
{
    for (const Face& face : FACES) {
        SCOPED_TRACE(std::string(face.texture) + ":" + std::to_string(face.frame));
        const ForgedTexture texture = forged(face.texture);
        const SkinRegion& skin = texture.description.skins.at(size_t(face.frame));
        // Text sits inside the borders; nearly all of that must be dark.
        const int insetX = skin.width / 5, insetY = skin.height / 5;
        expectReadable(luminanceAt(texture.image, skin.left + insetX, skin.top + insetY, skin.width - 2 * insetX,
                                   skin.height - 2 * insetY, 0.95));
    }
}

TEST(MenuContrastTest, MenuTextReadsOnTheStarfieldBehindTheMenus)
{
    const ForgedTexture starfield = forged("starfield");
    // Stars are points; the clouds between them are what text stands on.
    expectReadable(luminanceAt(starfield.image, 0, 0, starfield.image.width, starfield.image.height, 0.9));
}

}  // namespace
