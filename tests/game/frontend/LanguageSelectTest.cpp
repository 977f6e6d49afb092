#include "game/frontend/ContextLanguageSelect.h"
#include "game/menu/MenuFixture.h"
#include "game/menu/MenuWidgets.h"

#include <vector>

namespace {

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
    EXPECT_EQ(ContextLanguageSelect::flagPosition(10, 11), Vec3(0, -150, 0));
}

using LanguageSelectTest = MenuTest;

TEST_F(LanguageSelectTest, AClickOnAFlagChoosesItsLanguageAndEscapeDoesNothing)
{
    engine->defaultLanguage = -1;
    auto& screen = show(new ContextLanguageSelect);
    auto* flag = static_cast<LanguageFlag*>(screen.firstChild);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->position, Vec3(0, 0, 0)) << "one language: one flag in the middle";
    pressKey(ContextManager::KEY_ESCAPE);
    EXPECT_EQ(screens().getTop(), &screen);
    clickAt(0, 0);
    EXPECT_EQ(engine->defaultLanguage, 0);
    EXPECT_NE(screens().getTop(), &screen);
}

TEST_F(LanguageSelectTest, AnUnknownFlagCodeIsFatal)
{
    EXPECT_EQ(ContextLanguageSelect::isoCode2skinIndex(u"pl"), 8);
    EXPECT_EXIT(ContextLanguageSelect::isoCode2skinIndex(u"EN"), ::testing::ExitedWithCode(255),
                "Could not find flag for ISO code 'EN'");
}

}  // namespace
