/*
 * Drives the name entry and the player list with scripted keys, clicks and touches, then checks
 * the widgets and the profile store behind them. A test shows a screen, feeds it input and asks
 * which screen is on top afterwards. Screens close through their own buttons, through Escape or by
 * setting bFinished, and the tests run a frame before they look at the result. A second fixture
 * starts without a named player, which makes the main menu force the name entry.
 */
#include "engine/media/OxaInput.h"
#include "game/records/Global.h"
#include "game/frontend/ContextMain.h"
#include "game/menu/ContextMessageBox.h"
#include "game/frontend/ContextPlayers.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuFixture.h"
#include "game/menu/MenuLabel.h"
#include "game/frontend/StartupScreens.h"

#include <string>
#include <vector>

namespace {

constexpr int KEY_ESCAPE = 1;
constexpr char16_t ENTER = 13;
constexpr char16_t BACKSPACE = 8;

class PlayersTest : public MenuTest {
protected:
    template <class Screen>
    Screen* top()
    {
        // Null when the top screen is of another type, so the tests use this both to fetch a
        // screen and to show that it has gone.
        return dynamic_cast<Screen*>(screens().getTop());
    }

    void clickOn(const MenuItem& item) { clickAt(item.position.x, item.position.y); }

    void typeText(std::u16string_view text)
    {
        // Each character gets a frame of its own, so a text of 33 characters advances the menus by
        // 33 steps.
        for (const char16_t c : text) {
            script.type(c);
            step();
        }
    }

    ContextMainGame& showMainMenu()
    {
        auto* menu = new ContextMainGame;
        menu->bOwned = true;
        return show(menu);
    }

    ProfileManager& profiles() { return game->profileManager; }

    void makeProfiles(int count)
    {
        // The letters count up from A: three profiles are Player A, Player B and Player C.
        std::vector<std::u16string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(u"Player " + std::u16string(1, char16_t(u'A' + i)));
        useProfiles(names);
    }
};

class NamelessPlayersTest : public PlayersTest {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the flag is already cleared when
    // the setup runs.
    NamelessPlayersTest() { bNamedPlayer = false; }
};

TEST_F(NamelessPlayersTest, WithoutANameTheMenuInsistsOnOneAndStoresItTrimmedWithItsAccents)
{
    showMainMenu();
    // The main menu needs a frame to put the name entry on top of itself.
    step();
    auto* entry = top<ContextEnterName>();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(game->configuration.bProfilePrompt);
    pressKey(KEY_ESCAPE);
    ASSERT_EQ(top<ContextEnterName>(), entry) << "Escape does nothing in forced mode";

    // These blanks stay in the field, so the name typed below has three in front and one behind.
    // The blank between its two words must survive the trimming.
    typeText(u"   ");
    EXPECT_TRUE(entry->okButton->bDisabled) << "blanks alone are no name";
    // Help is switched off here so that finding it on later shows that storing the name turned it
    // on.
    game->configuration.bInGameHelp = false;
    typeText(u"Zo\u00EB \u00C5sa ");
    typeText(std::u16string(1, ENTER));
    step();
    EXPECT_EQ(profiles().countProfiles(), 1);
    EXPECT_EQ(profiles().getCurrentProfile().name.retrieve(), u"Zo\u00EB \u00C5sa");
    EXPECT_TRUE(game->configuration.bInGameHelp);
    auto* menu = top<ContextMainGame>();
    ASSERT_NE(menu, nullptr);
    // One more frame gives the menu the chance to ask again; the same pointer on top shows that it
    // did not.
    step();
    EXPECT_EQ(top<ContextMainGame>(), menu) << "a named player is not asked again";
    EXPECT_FALSE(game->configuration.bProfilePrompt);
}

TEST_F(PlayersTest, TheNameTakesThirtyTwoCharactersAndBackspaceRemovesTheLast)
{
    auto& entry = show(new ContextEnterName(true));
    // One character more than fits: 33 typed, 32 kept, and the backspace then leaves 31.
    typeText(std::u16string(33, u'x'));
    EXPECT_EQ(entry.name.size(), ContextEnterName::MAX_NAME);
    typeText(std::u16string(1, BACKSPACE));
    EXPECT_EQ(entry.name, std::u16string(31, u'x'));
    typeText(u"\u0007");
    EXPECT_EQ(entry.name.size(), 31u) << "control characters are not typed";
    pressKey(KEY_ESCAPE);
    step();
    EXPECT_EQ(top<ContextEnterName>(), nullptr) << "Escape leaves add mode";
    EXPECT_EQ(profiles().countProfiles(), 1) << "nothing was created";
}

TEST_F(PlayersTest, TouchModeBringsTheOnScreenKeysAndKeepsTheName)
{
    auto& entry = show(new ContextEnterName(true));
    typeText(u"Al");
    // A copy, because the layout change below moves the button itself.
    const Vec3 keyboardOk = entry.okButton->position;
    engine->input->inputMode = OxaInput::INPUT_TOUCH;
    entry.onInputModeChange();
    EXPECT_EQ(entry.navigationTargets.size(), 29u) << "OK and 28 keys";
    EXPECT_NE(entry.okButton->position.y, keyboardOk.y);
    EXPECT_EQ(entry.name, u"Al");
    // Target 0 is left to OK, so the letter keys are expected from index 1.
    auto* keyA = dynamic_cast<MenuKeyButton*>(entry.navigationTargets[1]->target);
    ASSERT_NE(keyA, nullptr);
    EXPECT_EQ(keyA->value, u'a');
    // A mouse click would bring the keyboard layout back: the key is tapped.
    const Vec3 window = engine->input->virtualToWindow(keyA->position + Vec3(400, 240, 0));
    // Touches take window pixels, so the key's menu position was first shifted by (400, 240) and
    // then converted.
    script.touchDown(1, int(window.x), int(window.y));
    step();
    script.touchUp(1, int(window.x), int(window.y));
    step(2);
    EXPECT_EQ(entry.name, u"Ala");
}

TEST_F(PlayersTest, AddAndDeleteFollowTheNumberOfPlayers)
{
    struct Case {
        int players;
        bool bAddDisabled;
        bool bDeleteDisabled;
    };
    // One player cannot be deleted and eight close the list to additions; ten shows that a store
    // already beyond that point still allows deleting.
    for (const Case c : {Case{1, false, true}, Case{2, false, false}, Case{8, true, false}, Case{10, true, false}}) {
        makeProfiles(c.players);
        auto& list = show(new ContextPlayers);
        step();
        EXPECT_EQ(list.addButton->bDisabled, c.bAddDisabled) << c.players;
        EXPECT_EQ(list.deleteButton->bDisabled, c.bDeleteDisabled) << c.players;
        list.bFinished = true;
        step();
    }
}

TEST_F(PlayersTest, AClickOnANamePicksThePlayerAndDeleteAsksFirst)
{
    makeProfiles(3);
    // Starting from index 0 makes sure that the 1 expected below comes from the click.
    profiles().selectProfile(0);
    auto& list = show(new ContextPlayers);
    // Kept before the deletion, since afterwards index 1 holds the next player's name.
    const std::u16string second = profiles().getProfileName(1);
    // One and a half rows below the top of the list is the middle of the second row, index 1.
    clickAt(0, ContextPlayers::LIST_TOP - ContextPlayers::ROW_PITCH * 1.5f);
    EXPECT_EQ(profiles().currentIndex, 1);

    clickOn(*list.deleteButton);
    auto* box = top<ContextMessageBox>();
    ASSERT_NE(box, nullptr);
    clickOn(*box->firstButton);
    step();
    EXPECT_EQ(profiles().countProfiles(), 2);
    EXPECT_NE(profiles().getCurrentProfile().name.retrieve(), second);
    EXPECT_EQ(profiles().currentIndex, 1) << "the player after the deleted one is current";
}

TEST_F(PlayersTest, TheGreetingOpensThePlayersAndAddCreatesAPlayer)
{
    auto& menu = showMainMenu();
    step();
    clickAt(0, 20);
    auto* list = top<ContextPlayers>();
    ASSERT_NE(list, nullptr) << "the greeting at (0, 35) reaches down to y = -1";
    clickOn(*list->addButton);
    ASSERT_NE(top<ContextEnterName>(), nullptr);
    typeText(u"Bo");
    clickOn(*top<ContextEnterName>()->okButton);
    step();
    EXPECT_EQ(top<ContextPlayers>(), list);
    EXPECT_EQ(profiles().getCurrentProfile().name.retrieve(), u"Bo");
    (void)menu;
}

}  // namespace
