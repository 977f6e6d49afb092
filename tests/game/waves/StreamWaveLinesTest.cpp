#include "engine/base/Language.h"
#include "engine/base/TextId.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/effects/SpeechBubble.h"
#include "game/effects/ZoneBanner.h"
#include "game/frontend/SoloGameFixture.h"

#include <functional>

namespace {

using State = GameController::State;

// What the ship says and what the field shows as the streams of the later
// star systems begin, on the solo game's client.
class StreamWaveLinesTest : public SoloGameTest {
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
    GameController& clientController() { return *HeadlessGame::rootOf(*solo->client)->gameController; }
    void startWave(int index)
    {
        RoleScope scope(*solo->server);
        hostController().rpc_local_setWave(index);
        hostController().rpc_local_gotoState(State::STATE_WAVE_SETUP, 0);
    }
    bool stepUntil(const std::function<bool()>& done, int frames)
    {
        for (int frame = 0; frame < frames && !done(); ++frame)
            step();
        return done();
    }
    const DangerZoneBanner* dangerBanner()
    {
        for (const BasicLink* link = clientController().lowerEffects->firstChild; link; link = link->next) {
            if (const auto* banner = dynamic_cast<const DangerZoneBanner*>(static_cast<const OxaBase*>(link)))
                return banner;
        }
        return nullptr;
    }
};

TEST_F(StreamWaveLinesTest, TheSprayAndTheGyroscopeHaveTheShipSpeak)
{
    const struct {
        int wave;
        TextId line;
    } cases[] = {{41, TextId::BUBBLEWATERINGLAWN}, {22, TextId::BUBBLEGYROSCOPEMALFUNCTION}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wave);
        startWave(c.wave);
        EXPECT_TRUE(stepUntil([&] { return says(c.line); }, 60 * 6));
    }
}

TEST_F(StreamWaveLinesTest, TheGyroscopeMarksTheBottomOfTheFieldAsDangerous)
{
    startWave(22);
    ASSERT_TRUE(stepUntil([&] { return dangerBanner() != nullptr; }, 60 * 3));
    EXPECT_FLOAT_EQ(dangerBanner()->position.x, 0);
    EXPECT_FLOAT_EQ(dangerBanner()->position.y, -192);
}

}  // namespace
