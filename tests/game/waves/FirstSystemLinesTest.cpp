#include "WaveLinesTest.h"

#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/base/TextId.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/OxaInput.h"
#include "engine/media/SoundStream.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"
#include "game/records/GameConfiguration.h"
#include "game/core/Dock.h"
#include "game/core/PlayerInput.h"
#include "game/records/Global.h"
#include "game/effects/SpeechBubble.h"
#include "game/effects/ZoneBanner.h"
#include "game/waves/WaveBossSuperChickA.h"
#include "game/waves/WaveSafeboxIntroduction.h"
#include "game/weapons/AddonHalo.h"
#include "game/weapons/Satellite.h"

#include <algorithm>
#include <string>

namespace {

using State = GameController::State;

// The first star system's waves as the solo game's client shows them: what
// the ship says and the tips on the tip line.
class FirstSystemLinesTest : public WaveLinesTest {
protected:
    void SetUp() override
    {
        SoloGameTest::SetUp();
        OXA_MEDIA->input->inputMode = OxaInput::INPUT_MOUSE;
    }

    std::u16string text(TextId id) { return engine->language->getText(id); }
    std::u16string tipLine() { return clientController().messageLines[3].text; }
    // Starts the wave and steps until its script runs.
    void startWave(int index)
    {
        WaveLinesTest::startWave(index);
        ASSERT_TRUE(stepUntil([&] { return hostController().state == State::STATE_WAVE_RUNNING; }));
    }
    // Moves the host's wave script to the state.
    void gotoScriptState(int32_t state)
    {
        RoleScope scope(*solo->server);
        hostController().currentWave->rpc_local_gotoState(state, 0);
    }
    std::u16string satelliteTip(TextId format)
    {
        const GameConfigurationFields& settings = playerSettings();
        const int32_t button = settings.mouseButtons[GameConfigurationFields::MOUSE_SATELLITE_FIRE];
        const int32_t key = settings.keyBindings[GameConfigurationFields::SATELLITE_FIRE][0];
        const std::u16string keyName = engine->language->getKeyName(key);
        EXPECT_FALSE(keyName.empty()) << "the tip names the bound key";
        return formatString(text(format), text(TextId(int32_t(TextId::ENUMCONTROLSMOUSEBUTTON0) + button)), keyName);
    }
};

TEST_F(FirstSystemLinesTest, TheFlagAndTheOnslaughtHaveTheShipSpeak)
{
    startWave(0);
    EXPECT_TRUE(stepUntil([&] { return says(TextId::BUBBLEFEATHERSFLY); }, 60 * 5)) << "the first wave's flag";
    startWave(4);
    EXPECT_TRUE(stepUntil([&] { return says(TextId::BUBBLEONSLAUGHT360); }, 60 * 5));
}

TEST_F(FirstSystemLinesTest, TheSpiralMarksTheMiddleAsSafe)
{
    const auto banners = [&] {
        int found = 0;
        for (const BasicLink* link = clientController().lowerEffects->firstChild; link; link = link->next)
            found += dynamic_cast<const SafeZoneBanner*>(static_cast<const OxaBase*>(link)) ? 1 : 0;
        return found;
    };
    ASSERT_EQ(banners(), 0);
    {
        RoleScope scope(*solo->server);
        hostController().rpc_local_setWave(6);
        hostController().rpc_local_gotoState(State::STATE_WAVE_SETUP, 0);
    }
    int most = 0;
    for (int frame = 0; frame < 60 * 10 && hostController().state != State::STATE_WAVE_RUNNING; ++frame) {
        step();
        most = std::max(most, banners());
    }
    EXPECT_EQ(most, 1);
}

// The container's tip, the docking tip, then target practice with the
// satellite-fire tip in mouse mode.
TEST_F(FirstSystemLinesTest, TheSafeboxWaveTeachesTheSatellites)
{
    startWave(8);
    EXPECT_TRUE(stepUntil([&] { return tipLine() == text(TextId::TIPSAFEBOX); }));
    gotoScriptState(WaveSafeboxIntroduction::STEP_DOCK);
    EXPECT_TRUE(stepUntil([&] { return tipLine() == text(TextId::TIPSATELLITEDOCK); }));
    gotoScriptState(WaveSafeboxIntroduction::STEP_PRACTICE);
    // The script may pass through its pause on the way.
    EXPECT_TRUE(stepUntil([&] { return says(TextId::BUBBLETARGETPRACTICE); }, 60 * 4));
    EXPECT_EQ(tipLine(), satelliteTip(TextId::TIPSATELLITEFIRE));
}

// A late joiner resumes the script's timing: the time in its state travels
// with the wave.
TEST_F(FirstSystemLinesTest, TheSafeboxWaveSendsItsTimeInState)
{
    startWave(8);
    step(90);
    Wave& wave = *hostController().currentWave;
    Packet packet(Packet::FLAG_NETWORK);
    wave.netSerializeContents(packet);
    const double inState = wave.timeInState;
    ASSERT_GT(inState, 1.0);
    wave.timeInState = 0;
    packet.rewindToRead();
    wave.netSerializeContents(packet);
    EXPECT_FALSE(packet.isFailed());
    EXPECT_NEAR(wave.timeInState, inState, 0.01);
}

// The remark with its jingle, the satellite reminder with the boss's cry
// when a satellite is docked, and the gulp as the boss comes. A halo keeps
// the ship whole until the reminder: a ship downed before it (which some
// seeds of the engine's generator bring) has lost its satellite.
TEST_F(FirstSystemLinesTest, TheBossWaveRemarksRemindsAndGulps)
{
    startWave(9);
    {
        RoleScope scope(*solo->server);
        PlayerObject& ship = *soloShipOf(*solo->server);
        auto* halo = new AddonHalo;
        GameController::registerNew(halo);
        halo->rpc_local_construct(ship.playerOwnerOrNull(), 20.0);
        halo->rpc_local_netPostReplicate();
        halo->rpc_local_netPostInitialState();
        ship.addons->rpc_local_addChild(halo);
        Satellite* satellite = Satellite::createByType(0);
        GameController::registerNew(satellite);
        satellite->rpc_local_spawn(0.0f, 0.0f, Unsent(0));
        satellite->rpc_local_netPostReplicate();
        satellite->rpc_local_netPostInitialState();
        hostController().freeSatellites->rpc_local_addChild(satellite);
        for (BasicLink* link = ship.docks->firstChild; link; link = link->next) {
            auto* dock = static_cast<Dock*>(static_cast<OxaBase*>(link));
            if (!dock->bDisabled) {
                dock->rpc_local_dockSatellite(satellite);
                break;
            }
        }
    }
    auto* jingle = dynamic_cast<SoundStream*>(engine->resourceManager->find(true, u"soundMinorWinFail"));
    gotoScriptState(WaveBossSuperChickA::STATE_REMARK);
    EXPECT_TRUE(stepUntil([&] { return says(TextId::BUBBLEEASY); }, 10));
    EXPECT_EQ(engine->audio->getMixer().state(jingle->pStream), platform::ChannelState::Playing);
    // Each state leads to the next on its own time.
    EXPECT_TRUE(stepUntil([&] { return tipLine() == satelliteTip(TextId::TIPSATELLITEFIREREMINDER); }, 60 * 6));
    EXPECT_TRUE(stepUntil([&] { return says(TextId::BUBBLEGULP); }, 60 * 4));
}

}  // namespace
