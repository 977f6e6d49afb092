#include "engine/app/ProgramEntry.h"
#include "engine/base/GameServices.h"
#include "game/frontend/ContextOptions.h"
#include "game/frontend/MenuButton.h"
#include "game/frontend/MenuFixture.h"
#include "game/frontend/MenuWidgets.h"

namespace {

using OptionsTest = MenuTest;

TEST_F(OptionsTest, TheHelpFileLinkLeadsBesideTheProgramAndEndsIt)
{
    auto& help = show(new ContextHelp);
    auto* documentation = dynamic_cast<MenuLinkButton*>(help.firstChild->next);
    ASSERT_NE(documentation, nullptr);
    clickAt(documentation->position.x, documentation->position.y);
    EXPECT_EQ(game->exitWebAddress, getProgramFolder() + u"readme.htm");
    EXPECT_TRUE(screens().bQuit);
}

TEST_F(OptionsTest, TheLanguageButtonAsksAgainAfterARestartAndIsThereOnlyWithSeveralLanguages)
{
    engine->singleLanguage = 0;
    auto* single = new ContextOptions;
    EXPECT_EQ(single->languageButton, nullptr);
    delete single;

    engine->singleLanguage = -1;
    engine->defaultLanguage = 4;
    auto& options = show(new ContextOptions);
    ASSERT_NE(options.languageButton, nullptr);
    clickAt(options.languageButton->position.x, options.languageButton->position.y);
    EXPECT_EQ(engine->defaultLanguage, -1);
    EXPECT_TRUE(bRestartRequested);
    bRestartRequested = false;
}

}  // namespace
