#include "WaveLinesTest.h"

#include "harness/ShootDown.h"

#include <string>

namespace {

using State = GameController::State;

// What the ship says over the droid waves of a solo game.
class DroidWaveLinesTest : public WaveLinesTest {
protected:
    // The host shoots everything down until the wave is cleared.
    void clearWave()
    {
        ASSERT_TRUE(stepUntil(
            [&] {
                shootDownTargets(*solo->server);
                return hostController().state == State::STATE_WAVE_CLEAR;
            },
            60 * 60));
    }
};

// The pilot's running remark opens each supply wave; only the straight
// crossing ends with the candy line.
TEST_F(DroidWaveLinesTest, TheSupplyWavesOpenWithTheirRemarkAndOnlyTheFirstEndsWithCandy)
{
    const struct {
        int index;
        TextId opening;
        bool bCandy;
    } cases[] = {{90, TextId::BUBBLEGALAXY1, true}, {95, TextId::BUBBLEGALAXY6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        startWave(c.index);
        EXPECT_TRUE(stepUntil([&] { return says(c.opening); }, 60 * 10));
        ASSERT_TRUE(stepUntil([&] { return hostController().state == State::STATE_WAVE_RUNNING; }, 60 * 20));
        clearWave();
        EXPECT_EQ(stepUntil([&] { return says(TextId::BUBBLECANDY); }, 60 * 2), c.bCandy);
    }
}

}  // namespace
