#include "Forge.h"
#include "ForgeManifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The companion's cutscene ship turns a whole way round over its frames,
// never mirrored: the frame a quarter of the way in (heading right) is the
// one three quarters in (heading left) turned by half a turn.
TEST(ShipArtTest, TheCompanionsFramesTurnAWholeWayRound)
{
    const ForgedTexture ship = forged("spaceshipZadizav360");
    const auto& frames = ship.description.skins;
    const SkinRegion& right = frames.at(frames.size() / 4);
    const SkinRegion& left = frames.at(frames.size() * 3 / 4);
    int differing = 0;
    int drawn = 0;
    for (int y = 0; y < right.height; ++y)
        for (int x = 0; x < right.width; ++x) {
            const int a = int(ship.image.pixel(right.left + x, right.top + y) >> 24);
            const int b = int(ship.image.pixel(left.left + right.width - 1 - x, left.top + right.height - 1 - y) >> 24);
            drawn += a > 128 ? 1 : 0;
            differing += std::abs(a - b) > 128 ? 1 : 0;
        }
    EXPECT_GT(drawn, 500);
    EXPECT_LT(differing, drawn / 20);
}

// A beam repeats its strip along its length, so the strip's left and right
// edges and its middle must show the same glow across it: a strip whose
// glow narrows towards its ends puts a notch in the beam at every copy.
TEST(ShipArtTest, BeamStripsRunOnUnbrokenFromCopyToCopy)
{
    constexpr int TOLERANCE = 8;
    for (const char* name : {"laser", "electroBeam1", "lightning", "plasmaSmooth", "taperBeamBlue", "taperBeamGold",
                             "thickLaserRed"}) {
        const ForgedTexture texture = forged(name);
        for (size_t frame = 0; frame < texture.description.skins.size(); ++frame) {
            const SkinRegion& skin = texture.description.skins[frame];
            const auto alpha = [&](int x, int y) { return int(texture.image.pixel(x, y) >> 24); };
            const int middle = skin.left + skin.width / 2;
            int worst = 0;
            for (int y = skin.top; y < skin.top + skin.height; ++y)
                for (int x : {skin.left, skin.left + skin.width - 1})
                    worst = std::max(worst, std::abs(alpha(x, y) - alpha(middle, y)));
            EXPECT_LE(worst, TOLERANCE) << name << ":" << frame;
        }
    }
}

}  // namespace
