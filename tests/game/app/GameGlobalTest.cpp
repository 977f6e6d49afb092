/*
 * Runs the game's global object on an engine with a null display and checks start-up, settings and
 * shutdown. Starting numbers the classes and pushes the loader, whose last step builds the other
 * screens; finishing the screens empties the stack and ends the program. The settings tests change
 * the configuration, apply it and read the effect from the mixer, timer, input and screens. Other
 * results come from the log and the user files. Crash files change which screens appear, so the
 * fixture clears them first.
 */
#include "game/app/GameGlobal.h"

#include "engine/app/ScreenFader.h"
#include "engine/base/FileManager.h"
#include "engine/base/GameServices.h"
#include "engine/base/OxaTimer.h"
#include "engine/base/StringUtil.h"
#include "engine/base/TimeKeeper.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "engine/object/ResourceManager.h"
#include "engine/object/RuntimeClass.h"
#include "engine/media/AudioFixture.h"
#include "game/app/GameFixture.h"
#include "game/frontend/ContextCrashReport.h"
#include "game/effects/ContextStarfieldBackground.h"
#include "game/frontend/ContextMain.h"
#include "game/frontend/StartupScreens.h"
#include "platform/Mixer.h"
#include "support/OggEncoder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <typeinfo>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

void removeCrashFiles()
{
    for (const std::u16string& path : {getCrashMiniDumpPath(), getCrashLogPath()})
        std::filesystem::remove(wideToUtf8(path));
}

// The user files that are renamed into their place in the user folder while
// the action runs, in the order they arrive.
std::vector<std::string> filesWrittenDuring(const std::function<void()>& action)
{
    // Watching starts before the action, since only later events are queued. A file written under
    // another name and then renamed yields one IN_MOVED_TO event here. If no watch can be set, the
    // action still runs and the list stays empty.
    const int watcher = inotify_init1(IN_NONBLOCK);
    const std::string folder = wideToUtf8(getUserFolder());
    const bool bWatching = watcher >= 0 && inotify_add_watch(watcher, folder.c_str(), IN_MOVED_TO) >= 0;
    action();
    const std::string gameId = wideToUtf8(getGameID());
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[16384];
    // The queue is non-blocking, so read fails with -1 once it is empty and ends the loop; a
    // blocking one would wait for ever.
    for (ssize_t got; bWatching && (got = read(watcher, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // The name field may be padded with zero bytes; building the string from a char
            // pointer stops at the first.
            const std::string name = event->len ? event->name : "";
            if (name.starts_with(gameId))
                names.push_back(name);
            // Events vary in length: a fixed header, then len bytes of name.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    if (watcher >= 0)
        close(watcher);
    return names;
}

// Fatal errors of death tests leave crash files in the folder they share.
class GlobalTest : public GameTest {
protected:
    void SetUp() override { removeCrashFiles(); }
};

TEST_F(GlobalTest, InitPreLoaderNumbersTheClassesAndOpensTheScreenStackWithTheLoader)
{
    startGame();
    EXPECT_GE(OxaBase::classRecord.index, 0);
    ASSERT_NE(game->contextManager, nullptr);
    EXPECT_EQ(stack(), std::vector<Context*>{&gameLoader()});
    EXPECT_FALSE(screens().bQuit);
    EXPECT_TRUE(engine->fileManager->fileExistsWad(u"gfx/gui/game/progressbar.tga")) << "the data archive is mounted";
    EXPECT_NE(engine->resourceManager->find(false, u"mousePointer:3"), nullptr);
}

TEST(GlobalDeathTest, TwoClassesOfOneNameStopTheGame)
{
    const auto run = [] {
        // Built only when run is called, in the child process of the death test, so the second
        // OxaBase record never reaches the registry of the other tests.
        static RuntimeClass twin(RuntimeClass::idOfName(u"OxaBase"), u"OxaBase", &OxaBase::classRecord, nullptr);
        static FakeClock clock;
        new Oxa(clock);
        GameGlobal game;
        game.initPreLoader();
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(255), "Statement: !m->bBadClasses");
}

TEST_F(GlobalTest, OnlyOutsideReleaseModeArePrintedTheRecordSizes)
{
    startGame(false);
    std::string log = logText();
    EXPECT_NE(log.find("sizeof(GameConfiguration)=3336"), std::string::npos);
    EXPECT_NE(log.find("sizeof(HIGHSCOREENTRY)=296"), std::string::npos);
    EXPECT_NE(log.find("sizeof(Stats)=168"), std::string::npos);
    EXPECT_NE(log.find("sizeof(NetAddress)=16"), std::string::npos);
    EXPECT_NE(log.find("sizeof(ProfileData)=61600"), std::string::npos);
    EXPECT_NE(log.find("sizeof(ProfileManager)=616008"), std::string::npos);

    restartEngine();
    // Measured after the restart and before the second start, so that lines from the first start
    // are not searched.
    const size_t before = logText().size();
    startGame(true);
    EXPECT_EQ(logText().find("sizeof(", before), std::string::npos);
}

// Screen classes on the stack, bottom first.
std::vector<std::string> classesOf(const std::vector<Context*>& screens)
{
    std::vector<std::string> names;
    // Dereferencing gives the object's dynamic type; the names serve only for comparison with
    // those of classOf.
    for (Context* screen : screens)
        names.push_back(typeid(*screen).name());
    return names;
}

template <class T>
std::string classOf()
{
    return typeid(T).name();
}

TEST_F(GlobalTest, TheStartUpScreensLieOverTheLoaderAndACrashLeftTheWizardOnTop)
{
    const struct {
        std::u16string crashFile;
        bool bWizard;
    } cases[] = {{u"", false}, {getCrashMiniDumpPath(), true}, {getCrashLogPath(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.crashFile));
        // A file left by the previous case would spoil this one.
        removeCrashFiles();
        if (!c.crashFile.empty())
            std::ofstream(wideToUtf8(c.crashFile)) << "crash";
        // The loader's last step builds the start-up screens, with the
        // resources they draw.
        startGame();
        loadEverything();
        std::vector<std::string> expected = {classOf<Loader>(), classOf<ContextMainGame>(),
                                             classOf<ContextIntroText>(), classOf<ContextLogoSplash>()};
        if (c.bWizard)
            expected.push_back(classOf<ContextCrashReport>());
        EXPECT_EQ(classesOf(stack()), expected);

        Context* menu = stack()[1];
        EXPECT_EQ(menu->preObject, static_cast<Context*>(game->starfieldBackground));
        EXPECT_EQ(menu->postObject, game->menuForeground);
        Context* intro = stack()[2];
        EXPECT_EQ(intro->preObject, static_cast<Context*>(game->starfieldBackground));
        EXPECT_TRUE(intro->bOwned && intro->bEscapeCloses && intro->bFireCloses);
        EXPECT_FALSE(intro->bShowPointer);
        EXPECT_NE(logText().find("Global::initPostLoader(): Global initialization complete at t="), std::string::npos);
        // Takes the game down before its engine and leaves a new engine for the next case.
        restartEngine();
    }
}

TEST_F(GlobalTest, TheScreensOfTheStartUpCloseInTurnAndTheLastOneEndsTheProgram)
{
    startGame();
    loadEverything();
    // Four, not five: SetUp removed the crash files, so there is no wizard.
    ASSERT_EQ(stack().size(), 4u);
    EXPECT_TRUE(gameLoader().bFinished);
    // A player with a name: the main menu asks a nameless one for a name.
    game->profileManager.createProfile(u"Ada");
    game->profileManager.selectProfile(game->profileManager.countProfiles() - 1);

    Context* splash = stack().back();
    EXPECT_EQ(splash->timeLimit, ContextLogoSplash::SHOWN_SECONDS);
    splash->bFinished = true;
    frame();
    EXPECT_EQ(classesOf(stack()).back(), classOf<ContextIntroText>());
    stack().back()->bFinished = true;
    frame();
    // The loader is finished too but stays while the menu covers it.
    EXPECT_EQ(classesOf(stack()), (std::vector<std::string>{classOf<Loader>(), classOf<ContextMainGame>()}));
    // The finished loader goes once it is on top again, and the stack is
    // empty.
    stack().back()->bFinished = true;
    frame();
    EXPECT_TRUE(screens().bQuit);
}

class GameSettingsTest : public GlobalTest {
protected:
    void SetUp() override
    {
        GlobalTest::SetUp();
        // The old audio goes first, so that two never exist together; assigning alone would build
        // the new one before destroying the old. The game starts afterwards and meets only the new
        // one.
        engine->audio.reset();
        // The test renders the mixer itself.
        engine->audio = std::make_unique<OxaAudio>(*engine->userSettings, *engine->fileManager,
                                                  std::make_unique<OfflineOutput>(std::vector<std::string>{},
                                                                                  std::set<int>{}));
        startGame();
    }

    platform::Mixer& mixer() { return engine->audio->getMixer(); }

    // The loudest output of a channel once the group volume has settled.
    // Stopping ends a sample's channel, and only halts a stream.
    float loudness(platform::AudioHandle channel)
    {
        // The buffer holds 4096 stereo frames, or 8192 floats. Only the second half is searched,
        // which leaves 2048 frames for the volume to settle.
        constexpr int frames = 4096;
        mixer().play(channel, true);
        std::vector<float> out(frames * 2);
        mixer().render(out.data(), frames);
        mixer().stop(channel);
        float peak = 0;
        for (size_t i = out.size() / 2; i < out.size(); ++i)
            peak = std::max(peak, std::fabs(out[i]));
        return peak;
    }
};

TEST_F(GameSettingsTest, TheSoundAndMusicVolumesReachTheMixersGroups)
{
    constexpr int rate = platform::Mixer::kDefaultOutputRate;
    // A constant level makes the peak equal to level times volume.
    const std::vector<float> level(rate, 0.5f);
    const platform::AudioHandle sample = mixer().createSample(level, 1, rate, 1, true);
    std::vector<float> tone(rate);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.5 * std::sin(2 * 3.14159265358979 * 441.0 * double(i) / rate));
    // Encoding does not keep the tone exactly, hence the wider tolerance for the music below.
    const std::vector<uint8_t> ogg = encodeOgg(tone, 1, rate);
    const platform::AudioHandle music = mixer().createStream(ogg, true);

    // A volume of 24 is full: music at 15 gives 0.5 * 15 / 24 = 0.3125, and at 6 it gives 0.125.
    // Mute silences both groups although their volumes are not zero.
    const struct {
        int32_t soundVolume;
        int32_t musicVolume;
        bool bMute;
        float effectLevel;
        float musicLevel;
    } cases[] = {
        {24, 15, false, 0.5f, 0.3125f},
        {12, 24, false, 0.25f, 0.5f},
        {0, 6, false, 0.0f, 0.125f},
        {24, 15, true, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soundVolume * 100 + c.musicVolume);
        game->configuration.soundVolume = c.soundVolume;
        game->configuration.musicVolume = c.musicVolume;
        game->configuration.bMuteAudio = c.bMute;
        game->applyGameSettings(-1, -1);
        // The effect needs a new channel each time because stopping ended the last one; the stream
        // is simply played again.
        EXPECT_NEAR(loudness(mixer().newChannel(sample)), c.effectLevel, 0.001f);
        EXPECT_NEAR(loudness(music), c.musicLevel, 0.03f);
    }
}

TEST_F(GameSettingsTest, TheFrameRateDisplayDetailDeadZoneAndFireKeysReachTheEngine)
{
    GameConfiguration& settings = game->configuration;
    settings.maxFramesPerSecond = 125;
    settings.audioQuality = 2;
    settings.detail = 0;
    settings.deadZone = 5;
    settings.bLetterbox = false;
    settings.bShowFrameRate = true;
    settings.keyBindings[GameConfiguration::PRIMARY_FIRE] = {44, 45};
    // Moves the time on, so that a timer still counting from the start of the game would differ
    // from one set now.
    clock.advance(3);
    game->applyGameSettings(-1, -1);

    EXPECT_DOUBLE_EQ(engine->timer->getPeriod(), 0.008);
    EXPECT_DOUBLE_EQ(engine->timer->getLastWaitEnd(), engine->timeKeeper->getTime()) << "timed from now";
    EXPECT_EQ(engine->audio->frequency, 44100);
    EXPECT_FALSE(engine->pOxaGraphics->bTextShadows);
    EXPECT_FALSE(engine->pOxaGraphics->bAllowLetterbox);
    EXPECT_TRUE(engine->bRestartGraphics) << "a new presentation";
    // A dead zone of 5 arrives as 5 / 48 = 0.1041667.
    EXPECT_NEAR(engine->input->joystickDeadZone, 0.1041667, 1e-6);
    // The two bound keys come first; the other two codes are not set by this test.
    EXPECT_EQ(screens().fireCodes, (std::array<int, 4>{44, 45, 272, 320}));
    EXPECT_TRUE(screens().bShowFrameRate);
    EXPECT_EQ(screens().screenFader->detailOption, 0);

    // Applying again must also undo: shadows return with detail 1, and 100 frames per second make
    // a period of 0.01.
    settings.detail = 1;
    settings.maxFramesPerSecond = 100;
    game->applyGameSettings(-1, -1);
    EXPECT_TRUE(engine->pOxaGraphics->bTextShadows);
    EXPECT_DOUBLE_EQ(engine->timer->getPeriod(), 0.01);
}

TEST_F(GlobalTest, UserFilesAreWrittenAtEachSaveAndThePlayTimeGrowsOnlyAtShutdown)
{
    startGame();
    const std::string engineFile = wideToUtf8(getUserConfigPath());
    // Removed so that finding it again proves the save wrote it.
    std::filesystem::remove(engineFile);
    game->configuration.soundVolume = 9;
    game->saveUserData();
    EXPECT_TRUE(std::filesystem::exists(engineFile));
    EXPECT_NE(logText().find("Global::saveUserData(): Saving."), std::string::npos);
    // Reads the settings back from the saved file, independently of the running game.
    GameConfiguration saved(readHighScoreFileKey());
    EXPECT_EQ(saved.soundVolume, 9);
    const uint32_t playTime = game->configuration.playTime;
    EXPECT_EQ(saved.playTime, playTime) << "saving the user data counts no play time";

    // Moves the start of the run back by 60, so the run looks longer without any waiting.
    game->configuration.runStart -= 60;
    // Destroying the game is the shutdown; playTime was copied before because the configuration
    // goes with it.
    const std::vector<std::string> written = filesWrittenDuring([&] { game.reset(); });
    const std::vector<std::string> expected = {wideToUtf8(getProfileFileName()), wideToUtf8(getHighScoreFileName())};
    // The comparison is exact: a file written twice or out of turn fails.
    EXPECT_EQ(written, expected) << "the profiles once, then the settings";
    GameConfiguration afterShutdown(readHighScoreFileKey());
    EXPECT_GE(afterShutdown.playTime, playTime + 60);
}

}  // namespace
