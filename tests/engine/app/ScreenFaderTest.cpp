#include "engine/app/ScreenFader.h"

#include "engine/app/ContextManager.h"
#include "engine/media/DrawingFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ScreenFaderTest : public DrawingFixture {
protected:
    // The band's width at step i of the core strip.
    float bandWidth(int i) { return distance(fader.core[2 * i], fader.core[2 * i + 1]); }

    static float distance(const RenderVertex& a, const RenderVertex& b) { return std::hypot(b.x - a.x, b.y - a.y); }

    // One frame of the main loop on the manager, `seconds` after the last.
    void frame(double seconds)
    {
        nextFrame(seconds);
        manager.tick(0, 0);
    }

    ScreenFader fader;
    ContextManager manager;
};

TEST_F(ScreenFaderTest, RadiiGrowByAWideningStep)
{
    EXPECT_FLOAT_EQ(fader.spiralRadii[0], 2.0f);
    EXPECT_NEAR(fader.spiralRadii[63], 73.77f, 0.01f);
    EXPECT_NEAR(fader.spiralRadii[383], 908.93f, 0.01f);
}

TEST_F(ScreenFaderTest, HalfCoverageDrawsAThinTaperingArmOverOneAndAHalfTurns)
{
    fader.buildStrips(0.5f);
    // A sixteenth of the spacing between turns up to step 40 (the spacing
    // is the radius itself in the first turn) ...
    for (int i : {0, 20, 40})
        EXPECT_NEAR(bandWidth(i), fader.spiralRadii[size_t(i)] / 16, 1e-3f) << i;
    // ... half of that halfway through the taper, against the turn inside ...
    const float spacing = fader.spiralRadii[68] - fader.spiralRadii[4];
    EXPECT_NEAR(bandWidth(68), spacing / 32, 1e-3f);
    // ... and nothing from step 96 on.
    for (int i : {96, 200, 383})
        EXPECT_NEAR(bandWidth(i), 0, 1e-3f) << i;
}

TEST_F(ScreenFaderTest, SoftEdgesRunFromTheBandToAQuarterOfItsWidthOutside)
{
    fader.buildStrips(1.0f);
    const int i = 200;
    const float width = bandWidth(i);
    EXPECT_GT(width, 0);
    EXPECT_EQ(fader.innerEdge[2 * i].color, 0x00000000u);
    EXPECT_EQ(fader.innerEdge[2 * i + 1].color, 0xFF000000u);
    EXPECT_NEAR(distance(fader.innerEdge[2 * i], fader.core[2 * i]), width / 4, 1e-2f);
    EXPECT_EQ(fader.outerEdge[2 * i].color, 0xFF000000u);
    EXPECT_EQ(fader.outerEdge[2 * i + 1].color, 0x00000000u);
    EXPECT_NEAR(distance(fader.outerEdge[2 * i + 1], fader.core[2 * i + 1]), width / 4, 1e-2f);
    // Full coverage: neighbouring turns touch.
    EXPECT_NEAR(fader.core[2 * i + 1].x, fader.core[2 * (i + 64)].x, 1e-2f);
}

TEST_F(ScreenFaderTest, TheDetailOptionAddsTheBlendedSoftEdges)
{
    fader.render();
    flush();
    EXPECT_TRUE(recorder->draws.empty()) << "nothing at zero coverage";

    struct Case {
        int detailOption;
        size_t draws;
    };
    for (const Case c : {Case{0, 1}, Case{1, 3}}) {
        recorder->draws.clear();
        fader.fadeValue = 1;
        fader.detailOption = c.detailOption;
        fader.render();
        flush();
        ASSERT_EQ(recorder->draws.size(), c.draws) << c.detailOption;
        // The core is opaque and drawn without blending; the edges follow
        // blended, shaded by their vertices.
        const RecordingRenderDevice::Draw& core = recorder->draws[0];
        EXPECT_FALSE(core.bAlphaBlend);
        EXPECT_EQ(core.texture, 0u);
        EXPECT_EQ(core.colorOp, StageOp::ModulateVertex);
        EXPECT_EQ(core.vertices.size(), 3u * 766);
        for (size_t edge = 1; edge < c.draws; ++edge) {
            EXPECT_TRUE(recorder->draws[edge].bAlphaBlend);
            EXPECT_EQ(recorder->draws[edge].colorOp, StageOp::ModulateVertex);
        }
    }
    EXPECT_NE(VertexBatch::instance().state.colorOp, StageOp::ModulateVertex) << "later draws use the factor";
}

TEST_F(ScreenFaderTest, CoverageMovesAtOneUnitPerSecondWithTheScreensCappedStep)
{
    Context screen;
    manager.push(&screen);
    ScreenFader& managed = *manager.screenFader;
    frame(0.02);
    managed.fadeTarget = 1;
    for (int i = 0; i < 25; ++i)
        frame(0.02);
    EXPECT_NEAR(managed.fadeValue, 0.5f, 1e-4f);
    // A stall of two seconds counts as the half second a screen may step.
    frame(2.0);
    EXPECT_NEAR(managed.fadeValue, 1.0f, 1e-4f);
    frame(0.02);
    EXPECT_FLOAT_EQ(managed.fadeValue, 1.0f) << "no overshoot";

    // A new screen on top uncovers the screen again.
    Context next;
    manager.push(&next);
    frame(0.25);
    EXPECT_FLOAT_EQ(managed.fadeTarget, 0.0f);
    EXPECT_NEAR(managed.fadeValue, 0.75f, 1e-4f);
}

}  // namespace
