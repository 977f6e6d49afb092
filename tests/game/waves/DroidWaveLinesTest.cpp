#include "engine/base/Language.h"
#include "engine/base/TextId.h"
#include "game/effects/SpeechBubble.h"
#include "game/frontend/SoloGameFixture.h"
#include "harness/ShootDown.h"

#include <functional>
#include <string>

namespace {

using State = GameController::State;

// What the ship says over the droid waves of a solo game.
class DroidWaveLinesTest : public SoloGameTest {
protected:
    bool says(TextId id)
    {
        const SpeechBubble* speech = soloShipOf(*solo->client)->speech.get();
        if (!speech || speech->remainingTime <= 0)
            return false;
        SpeechBubble expected(nullptr, false);
        expected.setText(0, engine->language->getText(id), 0);
        return speech->frameWidth == expected.frameWidth && speech->frameHeight == expected.frameHeight;
    }
    bool stepUntil(const std::function<bool()>& done, int frames)
    {
        for (int frame = 0; frame < frames && !done(); ++frame)
            step();
        return done();
    }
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
        {
            RoleScope scope(*solo->server);
            hostController().rpc_local_setWave(c.index);
            hostController().rpc_local_gotoState(State::STATE_WAVE_SETUP, 0);
        }
        EXPECT_TRUE(stepUntil([&] { return says(c.opening); }, 60 * 10));
        ASSERT_TRUE(stepUntil([&] { return hostController().state == State::STATE_WAVE_RUNNING; }, 60 * 20));
        clearWave();
        EXPECT_EQ(stepUntil([&] { return says(TextId::BUBBLECANDY); }, 60 * 2), c.bCandy);
    }
}

}  // namespace
