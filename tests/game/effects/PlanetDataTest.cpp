/*
 * Checks the lookup tables that give each system its hyperspace flag, music and starfield, and the
 * texts chosen for tips and game over hints. The music numbers lead on to sound streams found by
 * resource name, so the main fixture loads the resources, while a second one leaves them out to
 * reach the failure. Tips also depend on the current input mode, which the tests set before
 * asking.
 */
#include "game/effects/PlanetData.h"

#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/media/OxaInput.h"
#include "engine/media/SoundStream.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/LoadedGameFixture.h"

#include <set>

namespace {

using namespace PlanetData;

class PlanetDataTest : public LoadedGameTest {
protected:
    static std::u16string text(TextId id) { return OXA->language->getText(id); }
    static void setTouch(bool bTouch) { OXA->input->inputMode = bTouch ? OxaInput::INPUT_TOUCH : OxaInput::INPUT_MOUSE; }
};

TEST_F(PlanetDataTest, EachSystemHasItsHyperspaceMusicAndStarfield)
{
    const bool hyperspace[PLANETS] = {true, false, true, true, true, false, true, true, true, true, true, false};
    const int32_t music[PLANETS] = {1, 2, 3, 7, 1, 2, 4, 7, 1, 2, 3, 8};
    // One entry more than there are systems: the starfield lookup also accepts the index just past
    // the last system, and gives 0 for it.
    const int32_t style[PLANETS + 1] = {0, 0, 0, 0, 0, 0, 2, 1, 0, 3, 0, 0, 0};
    for (int32_t planet = 0; planet < PLANETS; ++planet) {
        EXPECT_EQ(enterHyperspace(planet), hyperspace[planet]) << planet;
        EXPECT_EQ(getPlanetMusic(planet), music[planet]) << planet;
    }
    for (int32_t planet = 0; planet <= PLANETS; ++planet)
        EXPECT_EQ(getStarfieldStyle(planet), style[planet]) << planet;

    EXPECT_EQ(musicEnum2SoundStream(MUSIC_NONE), nullptr);
    for (int32_t m = MUSIC_GAME1; m < MUSIC_COUNT; ++m)
        EXPECT_NE(musicEnum2SoundStream(m), nullptr) << m;
    // Ties the numbers to actual tracks: system 6 has music 4 in the table above and system 11 has
    // music 8, so reordering the enum or the streams would show here.
    EXPECT_EQ(musicEnum2SoundStream(getPlanetMusic(6)), OXA->resourceManager->find(false, u"musicGameRetro"));
    EXPECT_EQ(musicEnum2SoundStream(getPlanetMusic(11)), OXA->resourceManager->find(false, u"musicTheme"));
}

// Every game loads its music before it plays any: a track that is not
// loaded is a missing resource like any other.
class PlanetDataUnloadedTest : public GameTest {
protected:
    // Starts the game without loading its resources, so no music is registered.
    void SetUp() override { startGame(); }
};

TEST_F(PlanetDataUnloadedTest, AMusicNotLoadedIsFatal)
{
    EXPECT_EQ(musicEnum2SoundStream(MUSIC_NONE), nullptr);
    // The exit happens in a child process, so the test run itself goes on.
    EXPECT_EXIT(musicEnum2SoundStream(MUSIC_GAME1), ::testing::ExitedWithCode(255),
                "Could not find resource 'musicGame1'\\.");
}

TEST_F(PlanetDataTest, TipsFollowTheInputModeAndNameTheKeys)
{
    setTouch(false);
    EXPECT_EQ(getTipText(0), text(TextId::TIPAUTOFIRE));
    // The expected text is built with the key's name from the current language, so the check holds
    // under any translation.
    EXPECT_EQ(getTipText(1), formatString(text(TextId::TIPMISSILES), OXA->language->getKeyName(28)));
    EXPECT_EQ(getTipText(3), text(TextId::TIPSIMULTANEOUSFIRE));
    EXPECT_EQ(getTipText(8), formatString(text(TextId::TIPPAUSE), OXA->language->getKeyName(1)));
    EXPECT_EQ(getTipText(10), u"");
    EXPECT_EQ(getTipText(12), u"");
    EXPECT_EQ(getTipText(-1), u"");

    // The same indices are asked again after the switch. Tip 1 now has a text that takes no key
    // name, and tip 3 changes to another subject.
    setTouch(true);
    EXPECT_EQ(getTipText(0), text(TextId::IOS_TIPAUTOFIRE));
    EXPECT_EQ(getTipText(1), text(TextId::IOS_TIPMISSILES));
    EXPECT_EQ(getTipText(3), text(TextId::CONTROLMETHODCHANGE));
    EXPECT_EQ(getTipText(8), u"");
    EXPECT_EQ(getTipText(2), text(TextId::TIPHEAT));
}

TEST_F(PlanetDataTest, GameOverHintsDependOnTheSystemAndTheWave)
{
    const auto hintsOf = [](int32_t planet, int32_t wave) {
        std::set<std::u16string> seen;
        // The hint is drawn at random, so repeated draws collect the whole choice. Comparing sets
        // then catches a missing hint as well as a foreign one; with three equally likely hints,
        // 64 draws miss one less than once in a billion runs.
        for (int i = 0; i < 64; ++i)
            seen.insert(getGameOverTipText(planet, wave));
        return seen;
    };
    using Set = std::set<std::u16string>;
    EXPECT_EQ(hintsOf(4, 9), (Set{text(TextId::TIPCRAB1), text(TextId::TIPCRAB2)}));
    EXPECT_EQ(hintsOf(7, 3), (Set{text(TextId::TIPSUPERNOVA1), text(TextId::TIPSUPERNOVA2), text(TextId::TIPSUPERNOVA3)}));
    EXPECT_EQ(hintsOf(7, 8), (Set{u""}));
    // The same system drew from three other hints at wave 3, so the wave counts as much as the
    // system.
    EXPECT_EQ(hintsOf(7, 9), (Set{text(TextId::TIPAPPLECORE)}));
    EXPECT_EQ(hintsOf(9, 9), (Set{text(TextId::TIPCHEF1), text(TextId::TIPCHEF2)}));
    EXPECT_EQ(hintsOf(4, 8), (Set{u""}));
    EXPECT_EQ(hintsOf(0, 9), (Set{u""}));
}

}  // namespace
