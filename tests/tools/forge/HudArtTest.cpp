#include "Forge.h"
#include "ForgeManifest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Picture {
    const char* texture;
    int frame;
};

// The display's pictures that lie over the top and the corners of the
// field: the upper and both lower panels, the bar's background and the
// scoreboard.
constexpr Picture OVER_THE_FIELD[] = {
    {"hud", 0}, {"hud", 1}, {"hud", 2}, {"progressBoss", 0}, {"gui-game-scoreboard", 0}};

// The ships and a boss under these pictures stay in sight: all but their
// thin edges and the lower panels' four icons let at least half the field
// show through.
TEST(HudArtTest, ThePicturesOverTheFieldLetItShowThrough)
{
    constexpr uint32_t HALF = 128;
    constexpr double MOSTLY = 0.75;
    for (const Picture& picture : OVER_THE_FIELD) {
        SCOPED_TRACE(std::string(picture.texture) + ":" + std::to_string(picture.frame));
        const ForgedTexture texture = forged(picture.texture);
        const SkinRegion& skin = texture.description.skins.at(size_t(picture.frame));
        int covered = 0;
        int seeThrough = 0;
        for (int y = skin.top; y < skin.top + skin.height; ++y) {
            for (int x = skin.left; x < skin.left + skin.width; ++x) {
                const uint32_t alpha = texture.image.pixel(x, y) >> 24;
                covered += alpha > 0;
                seeThrough += alpha > 0 && alpha < HALF;
            }
        }
        ASSERT_GT(covered, 0);
        EXPECT_GE(double(seeThrough) / covered, MOSTLY);
    }
}

}  // namespace
