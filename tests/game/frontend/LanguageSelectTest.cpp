/*
 * Checks the screen on which the player picks a language by its flag. The grid's positions and the
 * lookup of a flag by its ISO code are static functions and are tested by plain calls; the screen
 * itself is opened in the menu and clicked, with the choice read back from the engine's
 * defaultLanguage.
 */
#include "game/frontend/ContextLanguageSelect.h"
#include "game/menu/MenuFixture.h"
#include "game/menu/MenuWidgets.h"

#include <algorithm>
#include <vector>

namespace {

// Flags stand 100 units apart and the grid is centred on the origin: three make one column, four
// make 2 x 2 and eight a 3 x 3 grid with its last cell empty.
TEST(LanguageSelectLayoutTest, TheFlagsFillAGridByTheNumberOfLanguagesAndTheLastRowStartsLeft)
{
    const struct {
        int count;
        std::vector<Vec3> positions;
    } cases[] = {
        {3, {{0, 100, 0}, {0, 0, 0}, {0, -100, 0}}},
        {4, {{-50, 50, 0}, {50, 50, 0}, {-50, -50, 0}, {50, -50, 0}}},
        {8,
         {{-100, 100, 0}, {0, 100, 0}, {100, 100, 0}, {-100, 0, 0}, {0, 0, 0}, {100, 0, 0}, {-100, -100, 0},
          {0, -100, 0}}},
    };
    for (const auto& c : cases) {
        for (int index = 0; index < c.count; ++index)
            EXPECT_EQ(ContextLanguageSelect::flagPosition(index, c.count), c.positions[size_t(index)]) << c.count;
    }
    // Eleven flags take three columns and four rows. Index 10 is row 10 / 3 = 3 and column 10 % 3
    // = 1, so x = 0 and y = 150 - 3 * 100 = -150.
    EXPECT_EQ(ContextLanguageSelect::flagPosition(10, 11), Vec3(0, -150, 0));
}

using LanguageSelectTest = MenuTest;

TEST_F(LanguageSelectTest, AClickOnAFlagChoosesItsLanguageAndEscapeDoesNothing)
{
    // Starts from a value that no flag has, so the 2 found after the click can only come from the
    // click.
    engine->defaultLanguage = -1;
    auto& screen = show(new ContextLanguageSelect);
    // One flag for each offered language, in language order: English, French
    // and German at least.
    std::vector<LanguageFlag*> flags;
    for (BasicLink* child = screen.firstChild; child; child = child->next)
        if (auto* flag = dynamic_cast<LanguageFlag*>(child))
            flags.push_back(flag);
    ASSERT_GE(flags.size(), 3u);
    for (size_t index = 0; index < flags.size(); ++index)
        EXPECT_EQ(flags[index]->position, ContextLanguageSelect::flagPosition(int(index), int(flags.size())));
    EXPECT_EQ(flags[0]->language, 0);
    EXPECT_EQ(flags[1]->language, 1);
    EXPECT_EQ(flags[2]->language, 2);
    // Russian, Hebrew, Greek, Romanian and Polish are offered once all their rows exist.
    std::vector<int> offered;
    for (const LanguageFlag* flag : flags)
        offered.push_back(flag->language);
    EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end()));
    for (int language : {5, 6, 7, 8, 10})
        EXPECT_NE(std::find(offered.begin(), offered.end(), language), offered.end()) << language;
    pressKey(ContextManager::KEY_ESCAPE);
    EXPECT_EQ(screens().getTop(), &screen);
    clickAt(flags[2]->position.x, flags[2]->position.y);
    EXPECT_EQ(engine->defaultLanguage, 2);
    EXPECT_NE(screens().getTop(), &screen);
}

TEST_F(LanguageSelectTest, AnUnknownFlagCodeIsFatal)
{
    EXPECT_EQ(ContextLanguageSelect::isoCode2skinIndex(u"pl"), 8);
    EXPECT_EQ(ContextLanguageSelect::isoCode2skinIndex(u"he"), 6);
    EXPECT_EQ(ContextLanguageSelect::isoCode2skinIndex(u"el"), 7);
    EXPECT_EQ(ContextLanguageSelect::isoCode2skinIndex(u"ro"), 9);
    // The exit runs in a child process, so it does not end the test run. Upper-case EN is not
    // matched to any flag.
    EXPECT_EXIT(ContextLanguageSelect::isoCode2skinIndex(u"EN"), ::testing::ExitedWithCode(255),
                "Could not find flag for ISO code 'EN'");
}

}  // namespace
