/*
 * Drives the short-lived pictures and texts that pop up in a game through chosen time steps, and
 * checks where they stand, how opaque they are and when they end. The timing tests tick an object
 * and read its fields. The layout tests render into a recording device and measure the vertices it
 * kept. For these the order matters: flush what the shared batch still holds, clear the record,
 * render, flush again, and only then read the draws. Helpers tell the glyphs from the frame behind
 * them by texture.
 */
#include "game/effects/BonusNotification.h"
#include "game/effects/EggBreakSprite.h"
#include "game/effects/FloatingText.h"
#include "game/effects/SpeechBubble.h"

#include "engine/app/Oxa.h"
#include "engine/base/Language.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Quad.h"
#include "engine/media/RecordingRenderDevice.h"
#include "engine/media/Skin.h"
#include "engine/media/VertexBatch.h"
#include "engine/object/ResourceManager.h"
#include "engine/media/Texture.h"
#include "engine/media/TiledSkin.h"
#include "game/effects/LoadedGameFixture.h"

#include <algorithm>
#include <limits>

namespace {

using PopupTest = LoadedGameTest;

// The popup lives 0.75 seconds and fades over the last quarter second. At 0.625 seconds half of
// the fade is left, 255 * 0.5 cut to 127, and at 0.6875 a quarter, 63. Its velocity of 40 and 80
// units a second takes it from 10, 20 to 20, 40 in the first step.
TEST_F(PopupTest, FloatingTextHoldsThenFadesWhileMovingAndEndsWithItsLifetime)
{
    FloatingText popup(&font(), 10, 20, 0, u"+100", 0xFFFFFF00, 40, 80, 0, 0.75);
    EXPECT_EQ(popup.printFlags, 0x84);
    EXPECT_FALSE(popup.bShadow);
    const struct {
        double dt;
        uint32_t alpha;
        float x, y;
    } steps[] = {{0.25, 255, 20, 40}, {0.25, 255, 30, 60}, {0.125, 127, 35, 70}, {0.0625, 63, 37.5f, 75}};
    // The spans are binary fractions, so their sum is exact. They add up to 0.6875, which leaves
    // 0.0625 for the tick that ends the popup.
    for (const auto& step : steps) {
        popup.tick(0, step.dt);
        EXPECT_EQ(popup.color >> 24, step.alpha);
        EXPECT_FLOAT_EQ(popup.position.x, step.x);
        EXPECT_FLOAT_EQ(popup.position.y, step.y);
        EXPECT_FALSE(popup.bDead);
    }
    popup.tick(0, 0.0625);
    EXPECT_TRUE(popup.bDead);

    // Shorter than its fade: partly faded from the first tick.
    FloatingText brief(&font(), 0, 0, 0, u"!", 0xFFFFFFFF, 0, 0, 0, 0.125);
    // The fade keeps its quarter second although the whole life is shorter. With 0.0625 seconds
    // left, a quarter of the fade remains, hence 63 and not 127.
    brief.tick(0, 0.0625);
    EXPECT_EQ(brief.color >> 24, 63u);
}

TEST_F(PopupTest, ABonusPanelSlidesInFromItsSideWithinHalfASecond)
{
    for (const int32_t side : {-1, 1}) {
        BonusNotification panel(0xFF00FF00, side, false, u"Pecking order", u"+1000");
        // The panel slides towards its base position, so this is set before the first tick.
        panel.basePosition = {100, 50, 0};
        const float w = panel.pSkin->width;
        panel.tick(0, 0.25);
        // Halfway through the slide the panel is still a quarter of its width out on its own side.
        // With a width of 200 it would stand at 50 for side -1 and at 150 for side 1.
        EXPECT_FLOAT_EQ(panel.position.x, 100 + 0.25f * w * float(side)) << side;
        // The two sides share one picture: side -1 shows it as it is, side 1 mirrored.
        EXPECT_FLOAT_EQ(panel.scale.x, -float(side));
        panel.tick(0, 0.25);
        EXPECT_FLOAT_EQ(panel.position.x, 100);
        // Time beyond the half second must not carry the panel past its base.
        panel.tick(0, 1);
        EXPECT_FLOAT_EQ(panel.position.x, 100);
        EXPECT_FALSE(panel.bDead) << "its owner retires it";
    }
}

// The screen extent of what a set of draws puts down: left, bottom, right,
// top.
struct Extent {
    // The limits start inside out, so the first vertex sets all four. If nothing was drawn, left
    // stays greater than right, which the caller can test for.
    float left = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float top = std::numeric_limits<float>::lowest();
};

// What the panel's own picture covers, and what its texts cover.
std::pair<Extent, Extent> panelAndTextExtents(const std::vector<RecordingRenderDevice::Draw>& draws,
                                              const std::vector<TextureHandle>& panel)
{
    std::pair<Extent, Extent> found;
    for (const RecordingRenderDevice::Draw& draw : draws) {
        // Whatever does not use one of the panel's textures counts as text, so the list passed in
        // has to name every texture of the panel.
        const bool bPanel = std::find(panel.begin(), panel.end(), draw.texture) != panel.end();
        Extent& extent = bPanel ? found.first : found.second;
        for (const RenderVertex& v : draw.vertices) {
            // Vertices are stored in the space of their draw. The world matrix brings panel and
            // texts into one space, where their edges can be compared.
            const Vec3 at = draw.world.transformCoord({v.x, v.y, v.z});
            extent.left = std::min(extent.left, at.x);
            extent.right = std::max(extent.right, at.x);
            extent.bottom = std::min(extent.bottom, at.y);
            extent.top = std::max(extent.top, at.y);
        }
    }
    return found;
}

// Both texts sit inside their panel on either side of the screen, in both
// layouts, long ones too, and the panel stacked next below (30 units lower)
// leaves them uncovered.
TEST_F(PopupTest, ABonusPanelHoldsItsTextsAndLeavesTheOneAboveReadable)
{
    constexpr float STACK_STEP = 30;
    // The cast to a reference throws if the device is not the recording one, so the test cannot go
    // on with a device that keeps no draws.
    auto& device = dynamic_cast<RecordingRenderDevice&>(OXA_MEDIA->pOxaGraphics->device());
    device.bKeepDraws = true;
    const struct {
        int32_t side;
        bool bNarrow;
        const char16_t* title;
        const char16_t* value;
    } cases[] = {{-1, false, u"Extra life", u"1,000,000"},
                 {1, false, u"Extra life", u"1,000,000"},
                 {-1, false, u"Weapon switch", u"Titanium Machine Gun"},
                 {1, true, u"Weapon switch", u"Titanium Machine Gun"},
                 {-1, true, u"Career medals awarded", u"+999,999"}};
    for (const auto& [side, bNarrow, title, value] : cases) {
        SCOPED_TRACE(std::to_string(side) + (bNarrow ? " narrow" : " wide"));
        BonusNotification panel(0xFF00FF00, side, bNarrow, title, value);
        panel.basePosition = {0, 0, 0};
        // One second is past the half second of sliding, so the panel is measured at rest at its
        // base.
        panel.tick(0, 1);
        // Vertices still waiting in the batch would otherwise reach the device with the panel's
        // own and be measured as part of it. The flush after render is needed as well, since the
        // panel's last vertices may still be waiting then.
        VertexBatch::instance().flush(device);
        device.draws.clear();
        panel.render();
        VertexBatch::instance().flush(device);
        std::vector<TextureHandle> panelTextures;
        // A tiled skin is put together from several quads, each with its own texture pointer,
        // while the other kind of skin used here is a single quad.
        if (const auto* tiled = dynamic_cast<const TiledSkin*>(panel.pSkin)) {
            for (const Quad* quad : tiled->quads)
                panelTextures.push_back(quad->pTexture->getHandle());
        } else {
            panelTextures.push_back(static_cast<Quad*>(panel.pSkin)->pTexture->getHandle());
        }
        const auto [drawn, texts] = panelAndTextExtents(device.draws, panelTextures);
        // This fails when no text was drawn, where the comparisons below would pass on the
        // untouched limits.
        ASSERT_LT(texts.left, texts.right) << side;
        EXPECT_GE(texts.left, drawn.left) << side;
        EXPECT_LE(texts.right, drawn.right) << side;
        // The next panel's top edge lies 30 units below this one's. With a top at 40 it would
        // begin at 10, so no text may reach below 10.
        EXPECT_LE(drawn.top - STACK_STEP, texts.bottom) << side << ": the next panel covers the texts";
    }
    device.bKeepDraws = false;
}

// A title wider than the room its value leaves, 204 units less the value
// and 2, is squeezed into that room, never wrapped; a short title and the
// value keep their widths. The title starts 2 units inside the panel's end
// and the value ends 204 units further on.
TEST_F(PopupTest, ABonusPanelSqueezesItsTitleIntoTheRoomItsValueLeaves)
{
    const auto width = [](std::u16string_view text) {
        float x = 0;
        float y = 0;
        font().measureText(x, y, false, nullptr, 0, text);
        return x;
    };
    const struct {
        const char* what;
        std::u16string title;
        std::u16string value;
    } cases[] = {{"short", u"Pecking order", u"+1000"},
                 {"long", u"A title far too long for the room of its panel", u"+1,000,000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BonusNotification panel(0xFF00FF00, -1, false, c.title, c.value);
        // The position is set directly and no tick runs, so the expected places follow from it
        // alone: -378 + 2 = -376 for the title and -376 + 204 = -172 for the end of the value.
        panel.position = {-378, 100, 0};
        const auto [title, value] = panel.lines();
        // A value 50 units wide would leave 204 - 52 = 152 units, and a title of 304 units would
        // then be squeezed to 0.5.
        const float room = 204 - (width(c.value) + 2);
        EXPECT_FLOAT_EQ(title.squeeze, width(c.title) > room ? room / width(c.title) : 1.0f);
        EXPECT_EQ(value.squeeze, 1);
        EXPECT_EQ(title.position, Vec3(-376, 100, 0));
        EXPECT_EQ(value.position, Vec3(-172, 100, 0));
    }
}

TEST_F(PopupTest, AnEggSplatPlaysItsFramesOnceAndEnds)
{
    EggBreakSprite splat(0, 0, 0);
    ASSERT_EQ(splat.sheet->skins.size(), 8u);
    EXPECT_GE(splat.rate, 0.75f);
    EXPECT_LT(splat.rate, 1.5f);
    // The rate differs within the range checked above. Setting it to 1 makes the whole animation
    // last one second, so the frames below can be foretold.
    splat.rate = 1;
    const std::vector<Skin*>& frames = splat.sheet->skins;
    const struct {
        double dt;
        size_t frame;
    } steps[] = {{0.125, 0}, {0.125, 1}, {0.25, 3}, {0.375, 6}};
    // The progress after each step is 0.125, 0.25, 0.5 and 0.875. The expected frames agree with
    // progress times 7, cut to a whole number: 0.5 * 7 = 3.5 shows frame 3.
    for (const auto& step : steps) {
        splat.tick(0, step.dt);
        EXPECT_EQ(splat.pSkin, frames[step.frame]) << splat.progress;
        EXPECT_FALSE(splat.bDead);
    }
    // The tick that completes the progress still sets the last frame, and marks the splat dead at
    // the same time.
    splat.tick(0, 0.125);
    EXPECT_EQ(splat.pSkin, frames[7]);
    EXPECT_TRUE(splat.bDead);
}

TEST_F(PopupTest, ASpeechBubbleShowsForATimeThatGrowsWithItsText)
{
    SpeechBubble bubble(nullptr, false);
    const struct {
        size_t characters;
        double duration, shown;
    } cases[] = {{10, 0, 2.5}, {40, 0, 4.0}, {10, 1.5, 1.5}};
    // A duration of 0 asks for a time worked out from the length of the text, while any other one
    // given here is taken as it is: ten characters get 2.5 seconds by themselves but 1.5 on
    // request.
    for (const auto& c : cases) {
        bubble.setText(0, std::u16string(c.characters, u'x'), c.duration);
        EXPECT_DOUBLE_EQ(bubble.remainingTime, c.shown) << c.characters;
    }
    bubble.setText(0, u"Hi", 0);
    EXPECT_EQ(bubble.frameWidth, 40);
    EXPECT_EQ(bubble.frameHeight, 40);
    bubble.tick(0, 2);
    // Half a second was left at this point. The five letters get 2.5 seconds like the ten above,
    // so short texts share that time, and the old rest is not added.
    bubble.setText(0, u"Again", 0);
    EXPECT_DOUBLE_EQ(bubble.remainingTime, 2.5) << "a new text restarts the time";
    bubble.tick(0, 2.5);
    EXPECT_TRUE(bubble.bDead);

    // This bubble is never given a text, so it has no time to show and ends at its first tick.
    SpeechBubble silent(nullptr, true);
    silent.tick(0, 1.0 / 60);
    EXPECT_TRUE(silent.bDead);
}

// Whether a drawn glyph's texture runs the way its quad does on the screen:
// +1 for every triangle that reads forwards, -1 for every mirrored one.
std::pair<int, int> glyphOrientations(const std::vector<RecordingRenderDevice::Draw>& draws, TextureHandle frame)
{
    std::pair<int, int> counts;
    for (const RecordingRenderDevice::Draw& draw : draws) {
        // The frame is mirrored on purpose and must not be counted. The loop below also relies on
        // vertices coming in threes, as they do in a triangle list.
        if (draw.texture == frame || draw.primitive != Primitive::TriangleList)
            continue;
        for (size_t i = 0; i + 2 < draw.vertices.size(); i += 3) {
            const RenderVertex& a = draw.vertices[i];
            // The first corner is compared with the other two, so one triangle can add two to a
            // count. The test needs only to know whether a count is zero.
            for (size_t j = i + 1; j < i + 3; ++j) {
                const RenderVertex& b = draw.vertices[j];
                const Vec3 ax = draw.world.transformCoord({a.x, a.y, a.z});
                const Vec3 bx = draw.world.transformCoord({b.x, b.y, b.z});
                // The product is positive where x and u grow the same way. From x 0 to 8 with u
                // from 0 to 0.25 it is 2, and mirrored, from 0 to -8, it is -2. An upright edge
                // gives about 0 and counts for neither.
                const float product = (bx.x - ax.x) * (b.u - a.u);
                if (product > 1e-6f)
                    ++counts.first;
                else if (product < -1e-6f)
                    ++counts.second;
            }
        }
    }
    return counts;
}

// A bubble said to the left of its speaker is mirrored to grow leftwards;
// its words still read from left to right.
TEST_F(PopupTest, AMirroredSpeechBubbleKeepsItsTextReadingForwards)
{
    auto& device = dynamic_cast<RecordingRenderDevice&>(OXA_MEDIA->pOxaGraphics->device());
    device.bKeepDraws = true;
    for (const float mirror : {1.0f, -1.0f}) {
        SpeechBubble bubble(nullptr, false);
        bubble.scale = {mirror, 1, 1};
        bubble.updateVisuals();
        bubble.setText(0, u"Hello there", 2.0);
        VertexBatch::instance().flush(device);
        device.draws.clear();
        bubble.render();
        VertexBatch::instance().flush(device);
        // The bubble's frame is looked up by its resource name, so that its texture can be left
        // out of the count.
        const auto frameTexture = static_cast<Quad*>(
            static_cast<Texture*>(OXA_MEDIA->resourceManager->find(true, u"gui-game-speechBubble"))->skins[0]);
        const auto [forwards, mirrored] = glyphOrientations(device.draws, frameTexture->pTexture->getHandle());
        // At least one forward edge must be found, or the check for mirrored ones would pass with
        // no text drawn.
        EXPECT_GT(forwards, 0) << mirror;
        EXPECT_EQ(mirrored, 0) << mirror;
    }
    device.bKeepDraws = false;
}

}  // namespace
