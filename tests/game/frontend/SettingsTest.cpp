/*
 * Works the options screens by mouse and Escape and checks where each setting ends up: in the
 * configuration, in the mixer or in the graphics object. Switches and volumes take effect at the
 * click, while the video mode and full screen are held back until their screen closes. That is why
 * the video tests first set up a mode list and clear the restart flag, then close the screen and
 * run a frame before they look at the flag.
 */
#include "engine/app/Oxa.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/OxaGraphics.h"
#include "game/records/Global.h"
#include "game/frontend/ContextOptions.h"
#include "game/frontend/ContextSettings.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuFixture.h"
#include "game/menu/MenuValueItems.h"
#include "platform/Mixer.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace {

using platform::VolumeGroup;

constexpr int KEY_ESCAPE = 1;

class SettingsTest : public MenuTest {
protected:
    template <class Screen>
    Screen* top()
    {
        return dynamic_cast<Screen*>(screens().getTop());
    }

    void clickOn(const MenuItem& item) { clickAt(item.position.x, item.position.y); }

    template <class Item>
    Item* itemAt(ContextMenu& screen, int index)
    {
        // The index follows the screen's navigation order, and the result is null if the item
        // there is of another type. Inserting an item into a screen shifts the indices used by the
        // tests.
        return dynamic_cast<Item*>(screen.navigationTargets[size_t(index)]->target);
    }

    // Read from the mixer and not from the configuration, to show that a change has reached the
    // sound output.
    float groupVolume(VolumeGroup group) { return engine->audio->getMixer().groupVolume(group); }

    void setModes(const std::vector<std::pair<int, int>>& modes, int width, int height)
    {
        OxaGraphics& graphics = *engine->pOxaGraphics;
        // The list is emptied first, so it holds exactly the given modes, or none for an empty
        // vector.
        graphics.videoModes.deleteAllChildren();
        for (const auto& [w, h] : modes)
            graphics.addVideoMode(w, h);
        // The current size is set apart from the list and need not occur in it, which one of the
        // cases below relies on.
        graphics.videoModeWidth = width;
        graphics.videoModeHeight = height;
        // Cleared so that a flag found set later must come from the screen under test.
        engine->bRestartGraphics = false;
    }

    GameConfiguration& settings() { return game->configuration; }
};

TEST_F(SettingsTest, TheOptionsOpenEachSettingsScreen)
{
    auto& options = show(new ContextOptions);
    // The second argument only carries the expected screen type. It is a null pointer that is
    // never dereferenced; decltype reads the class from it.
    const auto opens = [&](MenuButton* button, auto* expected) {
        clickOn(*button);
        EXPECT_NE(top<std::remove_pointer_t<decltype(expected)>>(), nullptr) << button->position.y;
        // The opened screen must go before the next click, which is meant for the options below
        // it.
        screens().getTop()->bFinished = true;
        step();
    };
    opens(options.gameplayButton, static_cast<ContextGameplayOptions*>(nullptr));
    opens(options.controlsButton, static_cast<ContextControlsDevice*>(nullptr));
    opens(options.graphicsButton, static_cast<ContextGraphicsOptions*>(nullptr));
    opens(options.soundButton, static_cast<ContextSoundOptions*>(nullptr));
}

TEST_F(SettingsTest, TheGameplaySwitchesToggleTheirSettings)
{
    auto& screen = show(new ContextGameplayOptions);
    // In the order of the check boxes on the screen: entry i is the setting that navigation target
    // i must toggle.
    const std::vector<bool*> fields = {&settings().bInGameHelp, &settings().bAllowWingman,
                                       &settings().bSatelliteAutoFire, &settings().bAllowCheats};
    for (size_t i = 0; i < fields.size(); ++i) {
        // Compared with the value before the click, so the test does not depend on the defaults.
        const bool before = *fields[i];
        clickOn(*itemAt<MenuCheckBox>(screen, int(i)));
        EXPECT_NE(*fields[i], before) << i;
    }
}

TEST_F(SettingsTest, VolumesAndMutingReachTheMixerAtOnce)
{
    // A level of 24 is full volume: one step down to 23 must give the samples a gain of 23/24,
    // about 0.958.
    settings().soundVolume = 24;
    settings().musicVolume = 12;
    settings().bMuteAudio = false;
    auto& screen = show(new ContextSoundOptions);
    auto* sound = itemAt<MenuLevelItem>(screen, 1);
    ASSERT_NE(sound, nullptr);
    // Anchor 0 lowers the level by one.
    clickVirtual(sound->getAnchor(0));
    EXPECT_EQ(settings().soundVolume, 23);
    EXPECT_NEAR(groupVolume(VolumeGroup::Samples), 23.0f / 24, 1e-4);

    auto* mute = itemAt<MenuSettingsCheckBox>(screen, 4);
    ASSERT_NE(mute, nullptr);
    // Muting silences both groups but must keep the levels, so the second click brings the streams
    // back to 12/24, or 0.5.
    clickOn(*mute);
    EXPECT_EQ(groupVolume(VolumeGroup::Samples), 0.0f);
    EXPECT_EQ(groupVolume(VolumeGroup::Streams), 0.0f);
    clickOn(*mute);
    EXPECT_NEAR(groupVolume(VolumeGroup::Streams), 12.0f / 24, 1e-4);
}

// A size that the list does not hold shows the first mode, which closing
// the screen then applies; a display that lists no modes keeps its size.
TEST_F(SettingsTest, ClosingTheVideoOptionsUnchangedAppliesTheModeShown)
{
    struct Case {
        std::vector<std::pair<int, int>> modes;
        std::pair<int, int> current;
        std::vector<std::u16string> names;
        std::pair<int, int> applied;
    };
    const std::vector<Case> cases = {
        {{{640, 480}, {800, 600}}, {800, 600}, {u"640x480 (4:3)", u"800x600 (4:3)"}, {800, 600}},
        {{}, {800, 480}, {u"800x480 (5:3)"}, {800, 480}},
        {{{640, 480}, {800, 600}}, {1024, 576}, {u"640x480 (4:3)", u"800x600 (4:3)"}, {640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current.first);
        setModes(c.modes, c.current.first, c.current.second);
        auto& screen = show(new ContextAdvancedVideoOptions);
        // The names carry the reduced aspect ratio: 800 and 480 share the divisor 160, which gives
        // 5:3.
        EXPECT_EQ(screen.modeNames, c.names);
        EXPECT_EQ(screen.modeSizes[size_t(screen.modeIndex)], c.applied);
        screen.bFinished = true;
        step();
        // A restart is due only when the applied size differs from the current one. Of the three
        // cases only the last does, going from 1024x576 to 640x480.
        EXPECT_EQ(engine->bRestartGraphics, c.applied != c.current);
        EXPECT_EQ(engine->pOxaGraphics->videoModeWidth, c.applied.first);
    }
}

TEST_F(SettingsTest, EscapeClosesTheAdvancedVideoOptionsAsBackDoes)
{
    setModes({{640, 480}, {800, 600}}, 800, 600);
    auto& graphics = show(new ContextGraphicsOptions);
    clickOn(*graphics.advancedButton);
    auto* advanced = top<ContextAdvancedVideoOptions>();
    ASSERT_NE(advanced, nullptr);
    // Chosen directly instead of through the item on the screen; index 0 is 640x480, while 800x600
    // is in use.
    advanced->modeIndex = 0;
    pressKey(KEY_ESCAPE);
    step();
    EXPECT_EQ(screens().getTop(), &graphics);
    EXPECT_TRUE(engine->bRestartGraphics) << "closing applies the chosen mode";
    EXPECT_EQ(engine->pOxaGraphics->videoModeWidth, 640);
}

TEST_F(SettingsTest, AnotherModeOrFullScreenRestartsWhenTheScreenCloses)
{
    setModes({{640, 480}, {800, 600}}, 800, 600);
    // Starts windowed, so that the click below turns full screen on and the letterbox switch has a
    // reason to be disabled.
    settings().bFullScreen = false;
    auto& screen = show(new ContextAdvancedVideoOptions);
    EXPECT_TRUE(screen.letterboxBox->bDisabled) << "letterboxing is for full screen only";
    clickOn(*screen.fullScreenBox);
    EXPECT_TRUE(settings().bFullScreen);
    // The letterbox switch is checked only after a frame, in which the screen can take up the new
    // setting.
    step();
    EXPECT_FALSE(screen.letterboxBox->bDisabled);
    EXPECT_FALSE(engine->bRestartGraphics) << "nothing applies while the screen is open";
    screen.modeIndex = 0;
    screen.bFinished = true;
    step();
    EXPECT_TRUE(engine->bRestartGraphics);
    EXPECT_EQ(engine->pOxaGraphics->videoModeWidth, 640);
    // This is the graphics object's own flag; the configuration already changed at the click.
    EXPECT_TRUE(engine->pOxaGraphics->bFullScreen);
}

}  // namespace
