/*
 * Checks how a progress bar shows part of its fill: the quad is cut and its texture coordinates
 * are cut with it, so the picture is never stretched. The tests compare the bar's fill with the
 * uncut frame of the same texture, and transform its origin into the world to see which edge stays
 * in place.
 */
#include "game/effects/ProgressBar.h"

#include "engine/media/Quad.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/LoadedGameFixture.h"

namespace {

class ProgressBarTest : public LoadedGameTest {
protected:
    static Texture& texture(const char16_t* name)
    {
        return *static_cast<Texture*>(OXA->resourceManager->find(true, name));
    }
    static const Quad& frame(Texture& t, size_t index) { return *static_cast<const Quad*>(t.skins[index]); }
    static const Quad& fillOf(const ProgressBar& bar) { return *static_cast<const Quad*>(bar.fill.pSkin); }
};

TEST_F(ProgressBarTest, AHorizontalBarCutsItsFillFromTheLeftEdgeWithoutStretching)
{
    Texture& bars = texture(u"gui-game-progressBar");
    const Quad& whole = frame(bars, 1);
    ProgressBar bar(&bars, 0, 1);
    EXPECT_EQ(bar.pSkin, bars.skins[0]);
    const struct {
        float asked, kept;
    } cases[] = {{0, 0}, {0.25f, 0.25f}, {1, 1}, {-2, 0}, {7, 1}};
    // Values outside 0 to 1 are clamped, so -2 empties the bar and 7 fills it. At 0.25 a fill 200
    // units wide would become 50 wide, with u1 a quarter of the way from u0.
    for (const auto& c : cases) {
        bar.setProgress(c.asked);
        EXPECT_EQ(bar.progress, c.kept);
        const Quad& fill = fillOf(bar);
        EXPECT_FLOAT_EQ(fill.width, whole.width * c.kept) << c.asked;
        EXPECT_FLOAT_EQ(fill.u1, whole.u0 + (whole.u1 - whole.u0) * c.kept);
        // The fill's left edge stays on the bar's left edge.
        EXPECT_FLOAT_EQ(bar.fill.local2world(fill.origin.x, 0, 0).x, -whole.width / 2) << c.asked;
    }
}

TEST_F(ProgressBarTest, AVerticalBarShowsTheLowerPartOfItsFillAtTheBottom)
{
    Texture& gauge = texture(u"hudDestruction");
    const Quad& whole = frame(gauge, 1);
    ProgressBar bar(&gauge, 0, 1, true);
    bar.setProgress(0.5f);
    const Quad& fill = fillOf(bar);
    EXPECT_FLOAT_EQ(fill.height, whole.height / 2);
    EXPECT_FLOAT_EQ(fill.v1, whole.v1);
    // v1 belongs to the bottom edge and stays. v0 moves halfway towards it, which leaves the lower
    // half of the picture.
    EXPECT_FLOAT_EQ(fill.v0, whole.v1 + (whole.v0 - whole.v1) / 2);
    const Vec3 bottom = bar.fill.local2world(0, fill.origin.y, 0);
    EXPECT_FLOAT_EQ(bottom.y, -whole.height / 2);
}

TEST_F(ProgressBarTest, TheFillMovesAndScalesWithTheBar)
{
    Texture& bars = texture(u"gui-game-progressBar");
    // With -1 for the frame the bar has no skin of its own, yet its fill still works.
    ProgressBar bar(&bars, -1, 1);
    EXPECT_EQ(bar.pSkin, nullptr);
    bar.setProgress(1);
    const Vec3 left = bar.fill.local2world(fillOf(bar).origin.x, 0, 0);
    bar.position = {100, 50, 0};
    bar.scale = {2, 2, 1};
    bar.updateVisuals();
    const Vec3 moved = bar.fill.local2world(fillOf(bar).origin.x, 0, 0);
    // The bar's scale applies to the fill's offset as well: a left edge at -50 would move to 100 -
    // 100 = 0.
    EXPECT_FLOAT_EQ(moved.x, 100 + 2 * left.x);
    EXPECT_FLOAT_EQ(moved.y, 50);
}

}  // namespace
