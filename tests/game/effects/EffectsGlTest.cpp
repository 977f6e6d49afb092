#include "engine/base/Language.h"
#include "game/effects/AnimatedText.h"
#include "game/effects/PlanetData.h"
#include "game/effects/SpaceshipVisual.h"
#include "game/effects/Starfield.h"
#include "game/effects/ZoneBanner.h"

#include "game/app/GlGameFixture.h"
#include "game/records/Global.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The effects drawn through the game's own pictures onto the OpenGL device.
class EffectsGlTest : public GlGameTest {};

TEST_F(EffectsGlTest, TheShipDrawsOverItsFlameInThePlayersColour)
{
    SpaceshipVisual ship;
    ship.setExhaustColour(1, 0xFFFF0000);
    ship.setThrust(1);
    ship.tick(0, 1.0 / 60);
    drawFrame(ship, 0, 0, BLACK);
    EXPECT_GT(channel(at(4, 0), 0), 0x80) << "the hull";
    EXPECT_EQ(at(0, 40), 0u) << "above the wings";
    EXPECT_EQ(at(-40, 0), 0u) << "behind the flame";
    // Behind the ship, where only the red flame shows.
    const uint32_t flame = at(-22, 0);
    EXPECT_GT(channel(flame, 16), channel(flame, 8) + 40) << std::hex << flame;

    // Banking shows the side flames at High detail.
    ship.setBank(1);
    ship.tick(0, 1.0 / 60);
    drawFrame(ship, 0, 0, BLACK);
    std::vector<uint32_t> banked = pixels;
    GLOBAL->configuration.detail = 0;
    ship.tick(0, 1.0 / 60);
    drawFrame(ship, 0, 0, BLACK);
    EXPECT_NE(banked, pixels);
}

TEST_F(EffectsGlTest, TheStarfieldOfASystemCoversTheViewInItsColours)
{
    const struct {
        int32_t planet;
        int dominant, other;  // channel shifts
    } systems[] = {{6, 8, 16}, {7, 16, 8}};
    for (const auto& system : systems) {
        Starfield starfield(false);
        starfield.setStyle(PlanetData::getStarfieldStyle(system.planet));
        starfield.offset = {37, 91, 0};
        drawFrame(starfield, -1234, -567);
        int64_t dominant = 0;
        int64_t other = 0;
        for (const uint32_t pixel : pixels) {
            ASSERT_NE(pixel & 0xFFFFFF, MAGENTA & 0xFFFFFF) << "a gap between the tiles";
            dominant += channel(pixel, system.dominant);
            other += channel(pixel, system.other);
        }
        EXPECT_GT(dominant, other) << system.planet;
    }
}

// A zone banner's word stands in the banner's colour at the ring's centre,
// inside the ring, in each language; before its first tick it is as faded
// out as the ring.
TEST_F(EffectsGlTest, AZoneBannersWordStandsAtTheCentreOfItsRing)
{
    constexpr float RADIUS = 150;
    // Well inside the ring's band, which the strip's height widens.
    constexpr int INSIDE = 100;
    const struct {
        int language;
        bool bSafe;
    } cases[] = {{Language::ENGLISH, true}, {Language::ENGLISH, false}, {2, true}, {2, false}};
    Language& language = *OXA->language;
    for (const auto& c : cases) {
        language.setLanguage(c.language);
        ASSERT_EQ(language.getCurrentLanguage(), c.language);
        std::unique_ptr<ZoneBanner> banner;
        if (c.bSafe)
            banner = std::make_unique<SafeZoneBanner>(0.0f, 0.0f, 0.0f, RADIUS);
        else
            banner = std::make_unique<DangerZoneBanner>(0.0f, 0.0f, 0.0f, RADIUS);
        // The banner's hue: green, or red with a little green.
        auto inHue = [&](uint32_t rgb) {
            const int r = channel(rgb, 16);
            const int g = channel(rgb, 8);
            return c.bSafe ? g > 0x80 && r < 0x40 : r > 0x80 && g > 0x10 && g < 0x60;
        };
        struct Word {
            int pixels = 0;
            double x = 0;
            double y = 0;
        };
        const auto findWord = [&] {
            drawFrame(*banner, 0, 0, BLACK);
            Word word;
            for (int y = -INSIDE; y <= INSIDE; ++y)
                for (int x = -INSIDE; x <= INSIDE; ++x)
                    if (x * x + y * y < INSIDE * INSIDE && inHue(at(x, y))) {
                        ++word.pixels;
                        word.x += x;
                        word.y += y;
                    }
            return word;
        };
        SCOPED_TRACE(testing::Message() << "language " << c.language << (c.bSafe ? ", safe" : ", danger"));
        EXPECT_EQ(findWord().pixels, 0) << "the word fades in with the ring";
        for (double age = 0; age < 1.0; age += 1.0 / 60)
            banner->tick(0, 1.0 / 60);
        const Word word = findWord();
        ASSERT_GT(word.pixels, 80) << "the word's letters";
        EXPECT_NEAR(word.x / word.pixels, 0, 8) << "centred across";
        EXPECT_NEAR(word.y / word.pixels, 0, 6) << "centred up and down";
    }
    language.setLanguage(Language::ENGLISH);
}

// The game's message lines, in the medium and the large font, stand over a
// light boss with the fonts' own dark edge round their letters.
TEST_F(EffectsGlTest, AMessageLineReadsOverALightPicture)
{
    constexpr uint32_t LIGHT_BEIGE = 0xFFE8DCC4;
    for (FontQuad* font : {GLOBAL->fontMedium, GLOBAL->fontLarge}) {
        SCOPED_TRACE(font == GLOBAL->fontMedium ? "medium" : "large");
        struct Line : Renderable {
            void render() override { OxaBase::render(); }
        } line;
        auto* text = new AnimatedText(font, 0, 0, 0, true, AnimatedText::LAYOUT_CENTRE | AnimatedText::LAYOUT_MIDDLE);
        line.addChild(text);
        text->setText(u"ship!", 5.0);
        for (double t = 0; t < 2.0; t += 1.0 / 60)
            text->tick(t, 1.0 / 60);
        drawFrame(line, 0, 0, LIGHT_BEIGE);
        int dark = 0;
        int light = 0;
        for (int y = -30; y <= 30; ++y)
            for (int x = -60; x <= 60; ++x) {
                const uint32_t rgb = at(x, y);
                dark += channel(rgb, 16) < 0x40 && channel(rgb, 8) < 0x40 && channel(rgb, 0) < 0x50 ? 1 : 0;
                // Bluer than the beige.
                light += channel(rgb, 16) > 0xC0 && channel(rgb, 8) > 0xC0 && channel(rgb, 0) > 0xE0 ? 1 : 0;
            }
        EXPECT_GT(light, 30) << "the letters";
        EXPECT_GT(dark, light / 2) << "their dark edge";
    }
}


}  // namespace
