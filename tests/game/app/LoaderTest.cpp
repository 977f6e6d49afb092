/*
 * Runs a loader frame by frame to check how many steps fit in a frame, what interrupts them and
 * how a language is chosen, then runs the game's own steps to the end and compares the registered
 * resources with the resource table. The fixtures build on one another: the base one starts the
 * game, and the two derived from it add the language flags or load everything. Tests of single
 * steps first swap in a loader of their own, then call frame() and read the step count, the
 * progress bar, the screen stack or the engine's language. Tests of the loaded game look resources
 * up by name.
 */
#include "game/app/Loader.h"

#include "engine/base/FileManager.h"
#include "engine/base/FormatString.h"
#include "engine/base/StringUtil.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/Skin.h"
#include "engine/media/Sound.h"
#include "engine/media/SoundStream.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"
#include "game/app/GameFixture.h"
#include "game/records/GameUtil.h"
#include "game/app/LoaderSteps.h"
#include "game/app/ResourceTable.h"
#include "game/effects/ProgressBar.h"
#include "game/effects/SoundGroup.h"
#include "game/frontend/ContextLanguageSelect.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// The step count and the clock live in the fixture, so steps made by timedSteps can reach both
// through the captured this.
class LoaderTest : public GameTest {
protected:
    void SetUp() override { startGame(); }

    // Puts a loader of the given steps in the place of the game's.
    Loader& replaceLoader(std::vector<Loader::Step> steps)
    {
        // The loader must be the top screen here, which holds right after startGame. It leaves the
        // stack before it is deleted, and enteredScreen is cleared so that it can't keep pointing
        // at the deleted screen. A second call in one test deletes the loader of the first, so a
        // reference returned earlier is then dead.
        Context* original = screens().getTop();
        screens().removeChild(original);
        screens().enteredScreen = nullptr;
        delete original;
        Loader* loader = new Loader(std::move(steps));
        screens().push(loader);
        return *loader;
    }

    // Steps that count their runs, each taking the given time.
    std::vector<Loader::Step> timedSteps(int count, double seconds)
    {
        // With seconds at 0 the clock stands still during the steps, so the time limit can't end a
        // frame and a test sees just the other reasons for stopping.
        std::vector<Loader::Step> steps;
        for (int i = 0; i < count; ++i)
            steps.push_back([this, seconds](Loader&) {
                ++stepsRun;
                clock.advance(seconds);
            });
        return steps;
    }

    // Passing false makes an absent name come back as null, which the tests use to check that a
    // name is not registered.
    OxaBase* find(const std::u16string& name) { return engine->resourceManager->find(false, name); }

    // Counts on across frames and is not reset by replaceLoader.
    int stepsRun = 0;
};

TEST_F(LoaderTest, TheFirstFrameRunsOneStepAndLaterFramesRunStepsForAQuarterOfASecond)
{
    Loader& loader = replaceLoader(timedSteps(10, 0.1));
    EXPECT_EQ(loader.total, 10);
    // One step takes 0.1 s and would leave room for more within the quarter second, but the first
    // frame stops after it all the same.
    frame();
    EXPECT_EQ(stepsRun, 1);
    EXPECT_FLOAT_EQ(loader.progressBar->progress, 0.1f);
    // Begun at 0.2 s, the third step still runs and ends the frame at 0.3 s.
    frame();
    EXPECT_EQ(stepsRun, 4);
    // At three steps a frame the count goes from 4 to 7 and then to 10.
    frame();
    frame();
    EXPECT_EQ(stepsRun, 10);
    EXPECT_EQ(loader.loadStuff(false), 10) << "nothing after the last step";
    EXPECT_EQ(stepsRun, 10);
    EXPECT_FLOAT_EQ(loader.progressBar->progress, 1.0f);
}

TEST_F(LoaderTest, TheBarShowsOnlyWhenEveryFileIsLoadedAtOnce)
{
    // Delayed loading hides the bar; without it the bar shows. The second pass replaces the loader
    // of the first, because the setting must be in place before the loader is built.
    for (bool bDelayed : {true, false}) {
        engine->bEnableDelayedLoad = bDelayed;
        Loader& loader = replaceLoader(timedSteps(2, 0.1));
        EXPECT_EQ(loader.progressBar->bHidden, bDelayed);
    }
}

TEST_F(LoaderTest, AStepThatAsksForItEndsTheFrame)
{
    std::vector<Loader::Step> steps = timedSteps(6, 0);
    // The steps take no time, so bOneStep alone can end the second frame, after the steps at index
    // 1 and 2. The third frame runs the remaining three, which shows that the request doesn't
    // carry over to later frames.
    steps[2] = [this](Loader& loader) {
        ++stepsRun;
        loader.bOneStep = true;
    };
    replaceLoader(std::move(steps));
    frame();
    frame();
    EXPECT_EQ(stepsRun, 3);
    frame();
    EXPECT_EQ(stepsRun, 6);
}

TEST_F(LoaderTest, AScreenPushedByAStepHoldsTheLoaderUntilItClosesThenOneStepRuns)
{
    Context* asked = nullptr;
    std::vector<Loader::Step> steps = timedSteps(6, 0);
    // The lambda captures by reference, so asked and the fixture must outlive the loader's last
    // step; both last until the test ends.
    steps[1] = [&](Loader&) {
        ++stepsRun;
        asked = new Context;
        asked->bOwned = true;
        screens().push(asked);
    };
    Loader& loader = replaceLoader(std::move(steps));
    frame();
    frame();
    EXPECT_EQ(stepsRun, 2) << "the push ends the frame";
    frame();
    frame();
    EXPECT_EQ(stepsRun, 2) << "not ticked under the pushed screen";
    EXPECT_EQ(loader.stepCounter, 2);

    // Closing the screen reveals the loader within the same frame, and that frame runs one step
    // although the steps take no time. The next frame is unrestricted again and runs the last
    // three, from 3 to 6.
    asked->bFinished = true;
    frame();
    EXPECT_EQ(stepsRun, 3) << "the frame that reveals the loader runs one step";
    frame();
    EXPECT_EQ(stepsRun, 6);
}

class LanguageModeTest : public LoaderTest {
protected:
    void SetUp() override
    {
        // The game has to be started before its file manager can be used. The flags are loaded
        // while the language archive is selected, and the main archive is selected again
        // afterwards so that later loads read from it.
        LoaderTest::SetUp();
        FileManager& files = *engine->fileManager;
        files.useWad(getDataArchivePath() + u".language.v2");
        Loader::addTexture(new Texture(0, u"gfx/system/languageflags.tga"), u"languageFlags");
        files.useWad(getDataArchivePath());
    }
};

TEST_F(LanguageModeTest, TheLanguageComesFromTheEditionTheSystemAnEarlierChoiceOrThePlayer)
{
    // A singleLanguage of 0 or more wins outright; -1 leaves the choice to defaultLanguage. There,
    // 0 or more stands as given, -2 matches the system locale and -1 asks the player. The locale
    // rows show that the country doesn't matter (de_AT gives 2, as German does), that case does
    // (DE_DE is not found) and that an unmatched locale falls back to 0.
    const struct {
        int singleLanguage;
        int defaultLanguage;
        const char* systemLocale;
        int expectedLanguage;
        bool bAsksThePlayer;
        const char* logLine;
    } cases[] = {
        {2, -1, "de_DE", 2, false, "Single language mode (2)."},
        {-1, -2, "xx_XX", 0, false, "Multilanguage mode (-2)."},
        {-1, -2, "en_GB.UTF-8", 0, false, "Found match."},
        {-1, -2, "fr_FR.UTF-8", 1, false, "Found match."},
        {-1, -2, "de_AT", 2, false, "Found match."},
        {-1, -2, "ru_RU.UTF-8", 5, false, "Found match."},
        {-1, -2, "pl_PL", 10, false, "Found match."},
        {-1, -2, "he_IL.UTF-8", 6, false, "Found match."},
        {-1, -2, "el_GR.UTF-8", 7, false, "Found match."},
        {-1, -2, "ro_RO.UTF-8", 8, false, "Found match."},
        {-1, -2, "DE_DE", 0, false, "Not found."},
        {-1, 4, "en_GB", 4, false, "Multilanguage mode (4)."},
        {-1, -1, "en_GB", -1, true, "Multilanguage mode (-1)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logLine);
        // LC_ALL overrides the other locale variables, so the machine's own settings can't change
        // the result. It must be set before frame(), which runs the step.
        setenv("LC_ALL", c.systemLocale, 1);
        engine->singleLanguage = c.singleLanguage;
        engine->defaultLanguage = c.defaultLanguage;
        Loader& loader = replaceLoader({chooseLanguageMode});
        frame();
        EXPECT_EQ(engine->defaultLanguage, c.expectedLanguage);
        EXPECT_EQ(dynamic_cast<ContextLanguageSelect*>(screens().getTop()) != nullptr, c.bAsksThePlayer);
        EXPECT_NE(logText().find(c.logLine), std::string::npos);
        if (c.bAsksThePlayer) {
            // Only a flag ends the screen, storing its language; the loader
            // waits under it.
            Context* select = screens().getTop();
            EXPECT_FALSE(select->bEscapeCloses);
            // Stands in for a click on a flag: the language is stored first, then the screen is
            // finished. The 3 must survive the frame that reveals the loader.
            engine->defaultLanguage = 3;
            select->bFinished = true;
            frame();
            EXPECT_EQ(screens().getTop(), &loader);
            EXPECT_EQ(engine->defaultLanguage, 3);
        }
    }
    // The environment belongs to the whole process, so the last case's locale would otherwise
    // reach later tests.
    unsetenv("LC_ALL");
}

// The names that the sources look up by a literal, as in
// find(true, u"name") or "name:3".
std::set<std::u16string> namesLookedUpInTheSources()
{
    const std::filesystem::path sources = KESTROV_SOURCE_DIR;
    std::set<std::u16string> names;
    for (const auto& file : std::filesystem::recursive_directory_iterator(sources)) {
        if (!file.is_regular_file())
            continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string content = text.str();
        // The text must match to the character, including the space after the comma. The name runs
        // from behind the opening quote to the next one: for a 13-character call found at 100 and
        // the name hud, start is 113, the closing quote is at 116 and the length is 3.
        for (const std::string call : {"find(true, u\"", "find(false, u\""}) {
            for (size_t at = content.find(call); at != std::string::npos; at = content.find(call, at + 1)) {
                const size_t start = at + call.size();
                const std::string name = content.substr(start, content.find('"', start) - start);
                // A name with a percent sign is a format pattern filled in at run time, so it
                // can't be looked up as it stands.
                if (name.find('%') == std::string::npos)
                    names.insert(utf8ToWide(name));
            }
        }
    }
    return names;
}

class LoadedGameTest : public LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        loadEverything();
    }

    template <class T>
    T* found(const std::u16string& name)
    {
        // Gives null both for an absent name and for a resource of another type, so a check
        // against null tests the type as well.
        return dynamic_cast<T*>(find(name));
    }
};

TEST_F(LoadedGameTest, EveryNameOfTheTableAndOfTheSourcesIsRegistered)
{
    int textures = 0;
    for (const ResourceEntry& entry : resourceTable()) {
        const std::u16string name(entry.name);
        SCOPED_TRACE(wideToUtf8(name));
        switch (entry.kind) {
        case ResourceEntry::Kind::Texture: {
            ++textures;
            Texture* texture = found<Texture>(name);
            ASSERT_NE(texture, nullptr);
            // Frames are numbered from 0: with four frames, the suffix :3 must give the last skin
            // and :4 must give nothing.
            ASSERT_EQ(int(texture->skins.size()), entry.frames);
            EXPECT_EQ(find(formatString(u"%s:%d", name, entry.frames - 1)), texture->skins.back());
            EXPECT_EQ(find(formatString(u"%s:%d", name, entry.frames)), nullptr);
            break;
        }
        case ResourceEntry::Kind::Sound:
            EXPECT_NE(found<Sound>(name), nullptr);
            break;
        case ResourceEntry::Kind::Stream:
            EXPECT_NE(found<SoundStream>(name), nullptr);
            break;
        case ResourceEntry::Kind::SoundGroup:
            EXPECT_NE(found<SoundGroup>(name), nullptr);
            break;
        }
    }
    EXPECT_EQ(textures, 184);
    for (const GameFontSpec& font : GAME_FONTS) {
        // The field is a pointer to a member of the game, so this compares the registered font
        // with the very object the game holds.
        EXPECT_EQ(found<FontQuad>(std::u16string(font.name)), (*game).*font.field);
        EXPECT_NE(find(std::u16string(font.textureBase) + u"1"), nullptr);
    }
    EXPECT_NE(find(u"fontSmallTex1"), nullptr);

    const std::set<std::u16string> looked = namesLookedUpInTheSources();
    // If the scan came back empty, the loop below would pass without checking a single name.
    EXPECT_TRUE(looked.contains(u"mousePointer")) << "the scan finds the lookups";
    for (const std::u16string& name : looked)
        EXPECT_NE(find(name), nullptr) << wideToUtf8(name);
}

// Pictures the code tiles, wraps or scrolls keep a texture of their own;
// the others that fit a page whole share the atlas.
TEST_F(LoadedGameTest, TexturesShareTheAtlasUnlessTheTableMarksThemTiled)
{
    for (const ResourceEntry& entry : resourceTable()) {
        if (entry.kind != ResourceEntry::Kind::Texture)
            continue;
        const Texture* texture = found<Texture>(std::u16string(entry.name));
        ASSERT_NE(texture, nullptr);
        // An unmarked picture is not checked here, since one too large for a page may also stand
        // alone; the names below sample both outcomes.
        if (entry.bTile) {
            EXPECT_FALSE(texture->isPacked()) << wideToUtf8(std::u16string(entry.name));
        }
    }
    for (const char16_t* name : {u"laser", u"warningBeam", u"starfield", u"ringA"})
        EXPECT_FALSE(found<Texture>(name)->isPacked()) << wideToUtf8(name);
    for (const char16_t* name : {u"flareBig", u"spark", u"mousePointer"})
        EXPECT_TRUE(found<Texture>(name)->isPacked()) << wideToUtf8(name);
}

TEST_F(LoadedGameTest, TheStepsSetTheAnchorsIntervalsAndGroupsOfTheTable)
{
    EXPECT_EQ(gameLoader().total, 364);
    Texture* hud = found<Texture>(u"hud");
    ASSERT_NE(hud, nullptr);
    const int anchors[] = {7, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        // The expected origin comes from setAlignment on a blank skin with the same size and
        // centre offset, so the test needs no anchor formula of its own. Frames 0 to 3 use anchors
        // 7, 1, 3 and 4.
        Skin expected;
        expected.width = hud->skins[size_t(i)]->width;
        expected.height = hud->skins[size_t(i)]->height;
        expected.centerOffset = hud->skins[size_t(i)]->centerOffset;
        expected.setAlignment(anchors[i]);
        EXPECT_EQ(hud->skins[size_t(i)]->origin, expected.origin) << i;
    }
    for (Skin* medal : found<Texture>(u"medals")->skins)
        EXPECT_EQ(medal->origin, medal->centerOffset);

    EXPECT_NE(find(u"musicMenu"), find(u"musicTheme"));
    EXPECT_EQ(engine->audio->currentMusic, find(u"musicMenu"));
    EXPECT_DOUBLE_EQ(found<Sound>(u"pop")->minInterval, 0.025);
    EXPECT_DOUBLE_EQ(found<Sound>(u"vanish")->minInterval, 0.5);
    SoundGroup* rocks = found<SoundGroup>(u"rocks");
    ASSERT_EQ(rocks->memberCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // Members count from 0 but the sounds from 1, so member 0 is rock1. The order counts too,
        // and each member carries the interval of 0.25 s.
        EXPECT_EQ(rocks->member(i), find(formatString(u"rock%d", i + 1)));
        EXPECT_DOUBLE_EQ(rocks->member(i)->minInterval, 0.25);
    }
    EXPECT_EQ(found<SoundGroup>(u"impactMetal2s")->memberCount(), 4);
    EXPECT_EQ(found<SoundGroup>(u"explosionMetals")->memberCount(), 2);
    EXPECT_DOUBLE_EQ(found<Sound>(u"impactMetal1")->minInterval, 0) << "not a member of impactMetal2s";
    EXPECT_DOUBLE_EQ(found<Sound>(u"eatHuge")->minInterval, 0);

    FontQuad* medium = game->fontMedium;
    EXPECT_EQ(medium->emptyGlyphWidth, 6);
    EXPECT_EQ(medium->glyphSpacing, 0);
    EXPECT_FALSE(found<FontQuad>(u"fontLarge")->bCacheable);
    EXPECT_EQ(game->fontSmallOutline->glyphSpacing, -1);
    EXPECT_FALSE(game->fontSmallOutline->bClearCacheWhite);
    EXPECT_TRUE(game->fontSmall->bClearCacheWhite);
    EXPECT_NE(found<Texture>(u"fontSmallTex1")->getSavedSourceData(), nullptr) << "the text cache reads the pages";
}

}  // namespace
