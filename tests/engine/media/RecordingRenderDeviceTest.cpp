/*
 * Checks that the recording device counts draws and vertices in both modes, and that with
 * bKeepDraws set it also stores copies of the draws and lists them among its calls.
 */
#include "engine/media/RecordingRenderDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Draws are always counted; their vertices and states are copied only when
// the journal of draws is asked for.
TEST(RecordingRenderDeviceTest, CountsEveryDrawAndCopiesItOnlyWhenAsked)
{
    for (const bool bKeep : {false, true}) {
        SCOPED_TRACE(bKeep);
        RecordingRenderDevice device;
        device.bKeepDraws = bKeep;
        std::vector<RenderVertex> vertices(6);
        vertices[0].color = 0xFF102030;
        device.setTexture(7);
        device.draw(Primitive::TriangleStrip, vertices.data(), 4);
        device.draw(Primitive::TriangleList, vertices.data(), 6);
        // An empty draw counts too: three draws, and 4 + 6 + 0 = 10 vertices.
        device.draw(Primitive::LineList, vertices.data(), 0);
        // Changing the buffer after the draws shows whether the device copied the vertices or kept
        // a pointer to them.
        vertices[0].color = 0;
        device.clear(0xFF000000);

        EXPECT_EQ(device.drawCount, 3);
        EXPECT_EQ(device.vertexCount, 10);
        if (!bKeep) {
            EXPECT_TRUE(device.draws.empty());
            EXPECT_EQ(device.calls, std::vector<std::string>{"clear ff000000"});
            continue;
        }
        ASSERT_EQ(device.draws.size(), 3u);
        EXPECT_EQ(device.draws[0].primitive, Primitive::TriangleStrip);
        ASSERT_EQ(device.draws[0].vertices.size(), 4u);
        EXPECT_EQ(device.draws[0].vertices[0].color, 0xFF102030u) << "a copy, not the caller's buffer";
        EXPECT_EQ(device.draws[1].vertices.size(), 6u);
        EXPECT_EQ(device.draws[2].texture, 7u);
        // A draw is listed as its primitive's number and its vertex count; without bKeepDraws the
        // clear alone is listed.
        EXPECT_EQ(device.calls, (std::vector<std::string>{"draw 5 4", "draw 4 6", "draw 2 0", "clear ff000000"}));
    }
}

}  // namespace
