#include "engine/base/EngineCore.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/RecordingRenderDevice.h"
#include "engine/media/VertexBatch.h"
#include "game/effects/LoadedGameFixture.h"
#include "game/enemies/EnemyAnchor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using EnemyDebugViewTest = LoadedGameTest;

// With the enemies' debug view on, an enemy is drawn with its health and,
// a little lower, its class name in yellow: an invisible anchor shows
// where it is and what it is.
TEST_F(EnemyDebugViewTest, AnEnemyShowsItsHealthAndClassNameInTheDebugView)
{
    auto& device = dynamic_cast<RecordingRenderDevice&>(OXA_MEDIA->pOxaGraphics->device());
    device.bKeepDraws = true;
    constexpr uint32_t YELLOW = 0xFFFFFF00;
    const auto yellowHeights = [&](int debugLevel) {
        OXA_CORE->debugLevel = debugLevel;
        EnemyAnchor anchor;
        anchor.position = {0, 0, 0};
        anchor.updateVisuals();
        VertexBatch::instance().flush(device);
        device.draws.clear();
        anchor.render();
        VertexBatch::instance().flush(device);
        std::vector<float> heights;
        for (const RecordingRenderDevice::Draw& draw : device.draws)
            for (const RenderVertex& vertex : draw.vertices)
                if (vertex.color == YELLOW)
                    heights.push_back(vertex.y);
        OXA_CORE->debugLevel = 0;
        return heights;
    };
    EXPECT_TRUE(yellowHeights(0).empty());
    const std::vector<float> shown = yellowHeights(Enemy::DEBUG_ENEMIES);
    ASSERT_FALSE(shown.empty());
    const auto [low, high] = std::minmax_element(shown.begin(), shown.end());
    EXPECT_GE(*high - *low, 10.0f) << "two lines, the name 10 units below the health";
}

}  // namespace
