/*
 * Checks the menu links that lead to web pages, the help file beside the program and the language
 * button of the options. A link is followed no further than the quit flag and the address left in
 * exitWebAddress, so no page is opened. The help file is compared with the default key bindings,
 * which ties its text to the code.
 */
#include "engine/app/ProgramEntry.h"
#include "engine/base/GameServices.h"
#include "engine/base/Language.h"
#include "engine/base/StringUtil.h"
#include "game/frontend/ContextCareer.h"
#include "game/frontend/ContextHighScores.h"
#include "game/frontend/ContextMain.h"
#include "game/frontend/ContextOptions.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuFixture.h"
#include "game/menu/MenuWidgets.h"
#include "game/records/GameConfiguration.h"
#include "support/TestFiles.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using OptionsTest = MenuTest;

// Every link of the menus, in the order of each screen's items: each ends
// the program, leaving its page to be opened after the shutdown.
TEST_F(OptionsTest, TheLinksEndTheProgramAndLeaveTheirPagesOfTheConfiguredHost)
{
    // The main menu's address uses the host alone, while the service pages also take the prefix:
    // "/svc/" and "careertable.php" give "/svc/careertable.php" after the host.
    engine->userSettings->setString(u"WebServices", u"host", u"http://127.0.0.1:8931");
    engine->userSettings->setString(u"WebServices", u"pathPrefix", u"/svc/");
    const struct {
        const char* screen;
        std::function<ContextMenu*()> make;
        std::vector<std::u16string> expected;
    } cases[] = {
        {"main menu", [] { return new ContextMainGame; }, {u"http://127.0.0.1:8931/?src=Rodirudi4.22"}},
        {"help", [] { return new ContextHelp; },
         {getProgramFolder() + u"readme.htm", u"http://127.0.0.1:8931/svc/onlinehelp.php"}},
        {"high-score options", [] { return new ContextHighScoreOptions; },
         {u"http://127.0.0.1:8931/svc/highscoretable.php"}},
        {"career", [] { return new ContextCareerMenu; }, {u"http://127.0.0.1:8931/svc/careertable.php"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        ContextMenu* screen = c.make();
        screen->bOwned = true;
        show(screen);
        std::vector<std::u16string> left;
        // The links are collected in the order of the navigation targets, which must match the
        // order in expected. Targets that are not link buttons are passed over.
        for (const auto& target : screen->navigationTargets) {
            auto* link = dynamic_cast<MenuLinkButton*>(target->target);
            if (!link)
                continue;
            // Both results are reset before each link, so one that sets nothing shows up as an
            // empty address or a missing quit, not as the result of the link before it.
            game->exitWebAddress.clear();
            screens().bQuit = false;
            link->activate();
            EXPECT_TRUE(screens().bQuit);
            left.push_back(game->exitWebAddress);
        }
        EXPECT_EQ(left, c.expected);
        // The quit is taken back before the step that closes this screen, so that the next case
        // starts with the program still running.
        screens().bQuit = false;
        game->exitWebAddress.clear();
        screen->bFinished = true;
        step();
    }
}

TEST_F(OptionsTest, TheHelpFileLiesBesideTheProgram)
{
    // The file name is appended directly, so getProgramFolder has to end with a separator.
    const std::string page = readFileBytes(wideToUtf8(getProgramFolder() + u"readme.htm"));
    EXPECT_NE(page.find("<h1>Kestrov</h1>"), std::string::npos);
    EXPECT_NE(page.find("<code>Kestrov.cfg</code>"), std::string::npos) << "the README's text, marked up";
}

// The help file teaches how to play with the keys that a new settings file
// binds: each action's row names both players' keys as the game names them.
TEST_F(OptionsTest, TheHelpFileTeachesTheDefaultKeys)
{
    const std::string page = readFileBytes(wideToUtf8(getProgramFolder() + u"readme.htm"));
    ASSERT_NE(page.find("<h2>How to play</h2>"), std::string::npos);
    // The page is written in English, whatever language a test before left.
    engine->language->setLanguage(Language::ENGLISH);
    // The page is held against the defaults alone, not the game's current configuration, whose
    // bindings may differ.
    const GameConfiguration defaults = GameConfiguration::defaultsOnly();
    const auto keyName = [this](int32_t code) { return wideToUtf8(engine->language->getKeyName(code)); };
    const struct {
        const char* action;
        GameConfiguration::KeyAction binding;
    } rows[] = {
        {"Fire", GameConfiguration::PRIMARY_FIRE},
        {"Fire the satellites", GameConfiguration::SATELLITE_FIRE},
        {"Missile", GameConfiguration::MISSILE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.action);
        // The closing tag is part of the search, or "Fire" would also match the row "Fire the
        // satellites".
        const size_t start = page.find(std::string("<tr><td>") + row.action + "</td>");
        ASSERT_NE(start, std::string::npos);
        // Cutting the text at the row's end keeps a key named in another row from satisfying the
        // check.
        const std::string cells = page.substr(start, page.find("</tr>", start) - start);
        for (const int32_t code : defaults.keyBindings[size_t(row.binding)])
            EXPECT_NE(cells.find(keyName(code)), std::string::npos) << keyName(code);
    }
    EXPECT_NE(page.find(keyName(defaults.chatKey) + " opens the chat line"), std::string::npos);
}

TEST_F(OptionsTest, TheLanguageButtonAsksAgainAfterARestartAndIsThereOnlyWithSeveralLanguages)
{
    engine->singleLanguage = 0;
    auto* single = new ContextOptions;
    EXPECT_EQ(single->languageButton, nullptr);
    // This screen was never shown, so the test still owns it and deletes it itself.
    delete single;

    engine->singleLanguage = -1;
    // Any value other than -1 would do here; it lets the check below see that the click has reset
    // the language.
    engine->defaultLanguage = 4;
    auto& options = show(new ContextOptions);
    ASSERT_NE(options.languageButton, nullptr);
    // A click at the button's position also shows that the button can be reached with the mouse,
    // which calling its action directly would not.
    clickAt(options.languageButton->position.x, options.languageButton->position.y);
    EXPECT_EQ(engine->defaultLanguage, -1);
    EXPECT_TRUE(bRestartRequested);
    // The restart was expected, so the request is withdrawn before the test ends.
    bRestartRequested = false;
}

}  // namespace
