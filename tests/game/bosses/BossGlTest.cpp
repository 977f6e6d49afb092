#include "game/bosses/BossSuperChick.h"

#include "game/app/GlGameFixture.h"

namespace {

class BossGlTest : public GlGameTest {
protected:
    // Whether anything was drawn at a point of the virtual screen.
    bool drawnAt(int x, int y) const { return at(x, y) != (MAGENTA & 0xFFFFFF); }
};

// Half size keeps the whole chick inside the screen: torso, head and both
// limbs reaching out to either side.
TEST_F(BossGlTest, TheChickIsDrawnWholeWithBothLimbs)
{
    BossSuperChick boss;
    boss.bodyScale = 1.0f;
    boss.position = {0, 0, 0};
    boss.scale = {1, 1, 1};
    boss.updateVisuals();
    drawFrame(boss);
    EXPECT_TRUE(drawnAt(0, 0)) << "the torso";
    EXPECT_TRUE(drawnAt(0, 40)) << "the head";
    EXPECT_TRUE(drawnAt(-100, 0)) << "the left limb";
    EXPECT_TRUE(drawnAt(100, 0)) << "the right limb";
    EXPECT_FALSE(drawnAt(0, 200)) << "nothing far above";
    EXPECT_FALSE(drawnAt(300, 0)) << "nothing beyond the limbs";
}

}  // namespace
