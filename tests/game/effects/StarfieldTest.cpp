/*
 * Checks the scrolling star background: which picture it shows, how its speed and direction ease,
 * and whether its tiles cover the view of a moved, distant or rolled camera. Coverage is judged by
 * counting the tiles drawn through a temporary screen and comparing that with the number the view
 * needs. Speed moves an offset that wraps at the size of a tile, so the scrolling can go on
 * without end. The tests need loaded pictures, except the one that shows that a missing picture
 * stops the program.
 */
#include "game/effects/ContextStarfieldBackground.h"
#include "game/effects/PlanetData.h"
#include "game/effects/Starfield.h"

#include "engine/media/BlendingCamera.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/Skin.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/LoadedGameFixture.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float PI = std::numbers::pi_v<float>;

class StarfieldTest : public LoadedGameTest {
protected:
    static Skin* skin(const char16_t* name) { return static_cast<Skin*>(OXA->resourceManager->find(true, name)); }

    // The tiles one drawing of the starfield puts down, seen through a
    // screen whose camera is at the point.
    int tilesDrawn(Starfield& starfield, const Vec3& cameraAt, float roll = 0)
    {
        ContextBlender screen;
        screen.blendingCamera()->setPosition(cameraAt.x, cameraAt.y, cameraAt.z);
        screen.blendingCamera()->roll = roll;
        screen.addChild(&starfield);
        // The statistics keep adding up, so one drawing is the difference between the counts
        // before and after it.
        const int before = OXA->frameStatistics.renderablesDrawn;
        screen.render();
        // The starfield belongs to the caller and outlives this screen, so it is taken out before
        // the screen is destroyed.
        screen.removeChild(&starfield);
        return OXA->frameStatistics.renderablesDrawn - before;
    }
};

TEST_F(StarfieldTest, EachSystemShowsItsStyleAndHyperspaceAlwaysItsOwnPicture)
{
    const char16_t* skins[] = {u"starfield:0", u"starfieldRed:0", u"starfieldGreen:0", u"starfieldCyan:0"};
    Starfield starfield(false);
    EXPECT_EQ(starfield.pSkin, skin(u"starfield:0"));
    // The upper bound is included. The style found for a planet is also used as an index here, so
    // it has to lie between 0 and 3.
    for (int32_t planet = 0; planet <= PlanetData::PLANETS; ++planet) {
        starfield.setStyle(PlanetData::getStarfieldStyle(planet));
        EXPECT_EQ(starfield.pSkin, skin(skins[PlanetData::getStarfieldStyle(planet)])) << planet;
    }
    starfield.setStyle(Starfield::STYLE_GREEN);
    // A style that does not exist is ignored, and the green picture stays.
    starfield.setStyle(7);
    EXPECT_EQ(starfield.pSkin, skin(u"starfieldGreen:0"));

    Starfield hyperspace(true);
    hyperspace.setStyle(Starfield::STYLE_RED);
    EXPECT_EQ(hyperspace.pSkin, skin(u"starfieldHyperspace:0"));
}

// Every game loads its pictures before it shows a starfield: one that is
// not loaded is a missing resource like any other.
class StarfieldUnloadedTest : public GameTest {
protected:
    // The game is started without loading its pictures, in contrast to the other fixture.
    void SetUp() override { startGame(); }
};

TEST_F(StarfieldUnloadedTest, APictureNotLoadedIsFatal)
{
    // The statement runs in a child process, so its exit does not end the test run. The message is
    // matched as a pattern against the error output.
    EXPECT_EXIT(Starfield(false), ::testing::ExitedWithCode(255), "Could not find resource 'starfield:0'\\.");
    EXPECT_EXIT(Starfield(true), ::testing::ExitedWithCode(255),
                "Could not find resource 'starfieldHyperspace:0'\\.");
}

TEST_F(StarfieldTest, SpeedAndDirectionEaseOverFourSecondsAndTheOffsetWrapsIntoATile)
{
    Starfield starfield(false);
    starfield.tick(0, 1);
    EXPECT_EQ(starfield.offset, Vec3());
    starfield.speed.setTarget(100, 0);
    starfield.tick(0, 2);
    EXPECT_FLOAT_EQ(starfield.speed.value, 50);
    starfield.tick(0, 2);
    EXPECT_FLOAT_EQ(starfield.speed.value, 100);
    const float tile = starfield.pSkin->height;
    EXPECT_GE(starfield.offset.y, 0);
    EXPECT_LT(starfield.offset.y, tile);
    // Each tick moves the offset by the speed reached at its end, for its whole length: 2 * 50 + 2
    // * 100 = 300. With a tile of 256 the offset would wrap to 44.
    EXPECT_NEAR(starfield.offset.y, std::fmod(2 * 50.0f + 2 * 100.0f, tile), 1e-3);

    // From straight up to just short of straight down the short way is
    // through the right.
    starfield.direction.setTarget(-PI / 2 + 0.1f, 0);
    starfield.tick(0, 2);
    // Halfway between PI / 2 and -PI / 2 + 0.1 lies 0.05, whose cosine is about 0.999. The long
    // way round would be pointing left by now, with a cosine near -1.
    EXPECT_GT(std::cos(starfield.direction.value), 0.99f);
}

TEST_F(StarfieldTest, TheTilesCoverTheWholeViewAlsoLeftOfAndBelowTheOrigin)
{
    Starfield starfield(false);
    const float tile = starfield.pSkin->width;
    // The default view is 800 x 480; far away it is four times as big.
    const struct {
        Vec3 camera;
        float width, height;
    } views[] = {{{0, 0, -400}, 800, 480}, {{-1000, -3000, -1600}, 3200, 1920}, {{55, 17, -400}, 800, 480}};
    for (const auto& view : views) {
        // The grid need not line up with the view, so one more column and row than fit may be
        // touched. For a tile of 256 and a view of 800 x 480 that makes 5 columns and 3 rows, and
        // from 8 to 15 tiles.
        const int columns = int(std::ceil(view.width / tile)) + 1;
        const int rows = int(std::ceil(view.height / tile)) + 1;
        const int drawn = tilesDrawn(starfield, view.camera);
        EXPECT_GE(drawn, (columns - 1) * (rows - 1)) << view.camera.x;
        EXPECT_LE(drawn, columns * rows) << view.camera.x;
    }
}

// A shaking camera rolls; its view, turned by an eighth of a turn, reaches
// past the upright rectangle into the corners, which stay starry.
TEST_F(StarfieldTest, TheTilesReachIntoTheCornersOfARolledView)
{
    Starfield starfield(false);
    // Smaller tiles make the count fine enough to show an empty corner.
    starfield.scale = {0.25f, 0.25f, 1};
    const float tile = starfield.pSkin->width * starfield.scale.x;
    // The upright box around the view turned by 45 degrees is a square with a side of 1280 *
    // 0.7071, about 905 units.
    const float side = (800 + 480) * std::cos(PI / 4);
    const int whole = int(side / tile);
    EXPECT_GE(tilesDrawn(starfield, {0, 0, -400}, PI / 4), whole * whole);
}

TEST_F(StarfieldTest, AHyperspaceStarfieldIsDrawnOnlyAtHighDetail)
{
    Starfield hyperspace(true);
    GLOBAL->configuration.detail = 0;
    EXPECT_EQ(tilesDrawn(hyperspace, {0, 0, -400}), 0);
    GLOBAL->configuration.detail = 1;
    EXPECT_GT(tilesDrawn(hyperspace, {0, 0, -400}), 0);
    // The detail is still 1 here, so it is the alpha of zero that keeps the tiles from being
    // drawn.
    hyperspace.color = 0x00FFFFFF;
    EXPECT_EQ(tilesDrawn(hyperspace, {0, 0, -400}), 0);
}

TEST_F(StarfieldTest, TheMenuBackgroundDriftsUpwardsAndScrollsItsStars)
{
    ContextStarfieldBackground& background = *GLOBAL->starfieldBackground;
    // setValue takes effect at once, without easing, so half a second at 40 scrolls exactly 20.
    background.starfield->speed.setValue(40);
    const float y = background.camera->position.y;
    background.tickContents(0, 0.5);
    // The camera's position is read after its own postTick, which follows the tick of the
    // contents. It has then moved 8 units in half a second.
    background.camera->postTick(0, 0.5);
    EXPECT_FLOAT_EQ(background.camera->position.y, y + 8);
    EXPECT_FLOAT_EQ(background.starfield->offset.y, 20);
}

}  // namespace
