#pragma once

#include "engine/base/Language.h"
#include "engine/base/TextId.h"
#include "game/effects/SpeechBubble.h"
#include "game/frontend/SoloGameFixture.h"

#include <functional>

// What the ship says and the field shows over the waves of a solo game, on
// its client.
class WaveLinesTest : public SoloGameTest {
protected:
    // The client's ship says the text in its bubble now.
    bool says(TextId id)
    {
        const SpeechBubble* speech = soloShipOf(*solo->client)->speech.get();
        if (!speech || speech->remainingTime <= 0)
            return false;
        SpeechBubble expected(speech->owner, false);
        expected.setText(0, engine->language->getText(id), 0);
        return speech->frameWidth == expected.frameWidth && speech->frameHeight == expected.frameHeight;
    }
    GameController& clientController() { return *HeadlessGame::rootOf(*solo->client)->gameController; }
    // Sends the host on to the wave's set-up.
    void startWave(int index)
    {
        RoleScope scope(*solo->server);
        hostController().rpc_local_setWave(index);
        hostController().rpc_local_gotoState(GameController::State::STATE_WAVE_SETUP, 0);
    }
    bool stepUntil(const std::function<bool()>& done, int frames = 60 * 20)
    {
        for (int frame = 0; frame < frames && !done(); ++frame)
            step();
        return done();
    }
};
