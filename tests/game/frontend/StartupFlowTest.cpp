/*
 * Follows the program from the logo splash through the prologue to the main menu, and from there
 * into solo games, the settings and the network wizard. The tests click and press keys as a player
 * would, step frames until the next screen is due and check what is on top. Each later screen lies
 * above the one that opened it, so the tests that loop over cases close what they opened, top
 * first, before the next round. The stored difficulty links several tests: it lives in the
 * profile, and the screens read and correct it there.
 */
#include "engine/app/ScreenFader.h"
#include "engine/base/Language.h"
#include "game/records/ProfileManager.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/effects/DiscSkin.h"
#include "game/frontend/ContextCareer.h"
#include "game/effects/TextLabel.h"
#include "game/frontend/ContextCredits.h"
#include "game/frontend/ContextMain.h"
#include "game/menu/ContextMessageBox.h"
#include "game/frontend/ContextNetworkWizard.h"
#include "game/frontend/ContextStartGame.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuFixture.h"
#include "game/menu/MenuValueItems.h"
#include "game/frontend/StartupScreens.h"
#include "game/core/GameClient.h"
#include "game/matchmaking/ContextNetManager.h"
#include "game/core/GameServer.h"

#include <string>

namespace {

constexpr int KEY_ESCAPE = 1;

template <class Screen>
bool isA(Context* screen)
{
    // A plain function rather than a lambda at each use, so its address can stand in a table of
    // expected screens.
    return dynamic_cast<Screen*>(screen) != nullptr;
}

class StartupFlowTest : public MenuTest {
protected:
    template <class Screen>
    Screen* top()
    {
        return dynamic_cast<Screen*>(screens().getTop());
    }

    void clickOn(const MenuItem& item) { clickAt(item.position.x, item.position.y); }

    // Skips the splash and the prologue; the main menu comes on top.
    ContextMainGame& reachMainMenu()
    {
        // The first click ends the splash and brings the prologue; Escape then skips the prologue.
        clickAt(0, 0);
        EXPECT_NE(top<ContextIntroText>(), nullptr);
        pressKey(KEY_ESCAPE);
        step();
        ContextMainGame* menu = top<ContextMainGame>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
};

TEST_F(StartupFlowTest, TheLogoAndThePrologueGiveWayToTheMainMenuWhichSavesTheUserData)
{
    ASSERT_NE(top<ContextLogoSplash>(), nullptr);
    step(30);
    // The search below starts at this offset, so a save logged earlier cannot satisfy it.
    const size_t logBefore = logText().size();
    ContextMainGame& menu = reachMainMenu();
    EXPECT_NE(logText().find("Global::saveUserData(): Saving.", logBefore), std::string::npos);
    EXPECT_TRUE(menu.bEscapeConfirms);
    EXPECT_FALSE(screens().screenFader->fadeTarget != 0) << "a prologue skipped early leaves the fader open";
}

TEST_F(StartupFlowTest, ThePrologueShowsItsEventsOnceEachAndEndsAtNinetySeconds)
{
    clickAt(0, 0);
    ContextIntroText* intro = top<ContextIntroText>();
    ASSERT_NE(intro, nullptr);
    EXPECT_LT(intro->time, 0.1) << "its clock starts when it comes on top";
    while (intro->time < 7)
        step();
    int children = 0;
    // Counts whatever hangs on the screen at this moment, so any extra child shown at 7 seconds
    // breaks the expectation of 2.
    for (BasicLink* node = intro->firstChild; node; node = node->next)
        ++children;
    EXPECT_EQ(children, 2) << "the maker line has gone; the logo and the legal line show";
    // One second past the point where the story begins to roll, so the roll must exist by then.
    while (intro->time < 16)
        step();
    int rolls = 0;
    std::u16string first;
    std::u16string last;
    for (BasicLink* node = intro->firstChild; node; node = node->next) {
        auto* roll = dynamic_cast<ContextTextRoll*>(static_cast<OxaBase*>(node));
        if (!roll)
            continue;
        ++rolls;
        // The first and last labels mark the extent of the story, from INTRO11 to INTRO71, without
        // checking each line between them.
        first = static_cast<TextLabel*>(roll->entries->firstChild)->text;
        last = static_cast<TextLabel*>(roll->entries->lastChild)->text;
    }
    EXPECT_EQ(rolls, 1) << "the story rolls from 15 s";
    EXPECT_EQ(first, OXA->language->getText(TextId::INTRO11));
    EXPECT_EQ(last, OXA->language->getText(TextId::INTRO71));
    // The order of the two conditions matters: intro may be gone once it has left the top, so its
    // clock is read only while it is still there.
    while (top<ContextIntroText>() && intro->time < 89)
        step(30);
    EXPECT_EQ(screens().screenFader->fadeTarget, 1.0f);
    // The fade has begun at about 89 seconds; these frames carry the prologue past its end and let
    // the main menu come up.
    step(90);
    EXPECT_NE(top<ContextMainGame>(), nullptr);
}

// The glows behind the logo are discs turned half round whose rims wobble
// as the logo ticks.
TEST_F(StartupFlowTest, TheLogosCoronasAreWobblingDiscs)
{
    TitleLogo logo;
    for (const DiscSprite* corona : {&logo.corona1, &logo.corona2})
        EXPECT_FLOAT_EQ(corona->rotation.z, 3.1415927f);
    const auto rimOf = [](const DiscSprite& corona) {
        return static_cast<DiscSkin*>(corona.pSkin)->vertexBuffer[1].x;
    };
    // The rim is sampled after a first tick, so the difference found later comes from the movement
    // between two ticks and not from the first filling of the buffer. The second tick begins at
    // 0.25, where the first one ended.
    logo.tick(0, 0.25);
    const float before = rimOf(logo.corona1);
    logo.tick(0.25, 0.5);
    EXPECT_NE(rimOf(logo.corona1), before);
}

TEST_F(StartupFlowTest, EscapeOnTheMainMenuAsksAndNoKeepsIt)
{
    ContextMainGame& menu = reachMainMenu();
    pressKey(KEY_ESCAPE);
    auto* box = top<ContextMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message, engine->language->getText(TextId::CONFIRM));
    // The second button is the No of the question.
    clickOn(*box->secondButton);
    step();
    EXPECT_EQ(top<ContextMainGame>(), &menu);
}

TEST_F(StartupFlowTest, ASoloGameStartsFromTheMainMenuAtEachDifficultyAndReachesTheFirstWave)
{
    ProfileData& profile = game->profileManager.getCurrentProfile();
    // Switches on the hardest level; without it a difficulty of 2 would be brought down to 1.
    profile.switchedOn[0] = 1;
    for (int difficulty = 0; difficulty <= 2; ++difficulty) {
        SCOPED_TRACE(difficulty);
        // Only the first round comes from the splash. Later rounds find the main menu on top,
        // because each round closes all it opened.
        ContextMainGame& menu = difficulty == 0 ? reachMainMenu() : *top<ContextMainGame>();
        clickOn(*menu.startButton);
        auto* start = top<ContextStartGame>();
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->gameChoice, 0) << "flying solo is the first choice";
        clickOn(*start->nextButton);
        auto* career = top<ContextCareerMenu>();
        ASSERT_NE(career, nullptr);
        // With the continue button enabled, the menu may stand on another choice. The click 75
        // units below it selects the new mission, which the next check makes sure of.
        if (!career->continueButton->bDisabled)
            clickAt(career->continueButton->position.x, career->continueButton->position.y - 75);
        ASSERT_EQ(career->choice, ContextCareerMenu::NEW_MISSION);
        clickOn(*career->difficultyButtons[size_t(difficulty)]);
        EXPECT_EQ(profile.lastDifficulty, difficulty);
        clickOn(*career->nextButton);
        // Hides the fixture's own game for the rest of the loop body; the profile was fetched
        // before the loop for use here.
        auto* game = top<ContextNetManager>();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->gameType, 0);
        GameController* controller = nullptr;
        // At most 36000 frames, so a game that never reaches a wave fails the checks below instead
        // of hanging.
        for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
            stepPastStory(game->client);
            // Fetched anew each frame, since the client may have no root yet while the game is
            // starting.
            const MyRootObject* root = game->client->getGameRoot();
            controller = root ? root->gameController : nullptr;
            if (controller && controller->currentWave)
                break;
        }
        ASSERT_NE(controller, nullptr);
        EXPECT_NE(controller->currentWave, nullptr);
        EXPECT_EQ(controller->waveIndex, 0);
        EXPECT_EQ(controller->difficulty, difficulty);

        // Closing the game also takes the career menu away, which leaves the start screen to be
        // closed separately before the next round.
        game->bFinished = true;
        step(2);
        ASSERT_NE(top<ContextStartGame>(), nullptr) << "the career menu went with the game";
        top<ContextStartGame>()->bFinished = true;
        step(2);
    }
}

TEST_F(StartupFlowTest, NextLeadsEachKindOfGameToItsScreenAndNetworkGamesToTheWizardFirst)
{
    struct Case {
        int choice;
        bool bConfigured;
        bool (*opened)(Context*);
    };
    // Choices 0 and 1 open their screens without a configured network. Choices 2 and 3 lead to the
    // wizard while it is unconfigured; 2 and 4 go straight to the settings once it is.
    const Case cases[] = {
        {0, false, &isA<ContextCareerMenu>},     {1, false, &isA<ContextGameSettings>},
        {2, false, &isA<ContextNetworkWizard1>}, {2, true, &isA<ContextGameSettings>},
        {3, false, &isA<ContextNetworkWizard1>}, {4, true, &isA<ContextGameSettings>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        game->configuration.bNetworkConfigured = c.bConfigured;
        auto* start = new ContextStartGame;
        screens().push(start);
        // Set after the push and followed by a frame, so the screen has taken up the choice when
        // NEXT is clicked.
        start->gameChoice = c.choice;
        step();
        clickOn(*start->nextButton);
        Context* opened = screens().getTop();
        EXPECT_TRUE(c.opened(opened));
        EXPECT_EQ(opened->prev, start) << "the choice stays below";
        opened->bFinished = true;
        start->bFinished = true;
        step(2);
    }
}

TEST_F(StartupFlowTest, TheSettingsTakeTheStoredDifficultyIntoWhatTheProfileMayChoose)
{
    ProfileData& profile = game->profileManager.getCurrentProfile();
    // The value is clamped from 0 up to 1, or up to 2 with the hardest level on: a stored 7
    // becomes 1 or 2, and -3 becomes 0.
    const struct {
        int32_t stored;
        int32_t hardestOn;
        int32_t expected;
    } cases[] = {{2, 0, 1}, {2, 1, 2}, {-3, 1, 0}, {7, 0, 1}, {7, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << ", hardest on " << c.hardestOn);
        // Both values must be in place before the screen is created, as the correction is expected
        // as soon as it shows.
        profile.lastDifficulty = c.stored;
        profile.switchedOn[0] = c.hardestOn;
        auto& settings = show(new ContextGameSettings(1, false));
        EXPECT_EQ(profile.lastDifficulty, c.expected) << "the profile's own value is mended";
        clickOn(*settings.unlockablesButton);
        EXPECT_NE(top<ContextCareerUnlockables>(), nullptr);
        top<ContextCareerUnlockables>()->bFinished = true;
        settings.bFinished = true;
        step(2);
    }
}

TEST_F(StartupFlowTest, ADifficultyChangedInTheSettingsStaysWhenTheyAreLeft)
{
    ProfileData& profile = game->profileManager.getCurrentProfile();
    profile.switchedOn[0] = 1;
    for (const bool bEscape : {false, true}) {
        SCOPED_TRACE(bEscape ? "Escape" : "BACK");
        // Reset in each round, or the second would start from the 1 left by the first and the
        // click would prove nothing.
        profile.lastDifficulty = 0;
        auto& settings = show(new ContextGameSettings(2, false));
        auto* difficulty = dynamic_cast<MenuOptionItem*>(settings.navigationTargets[0]->target);
        ASSERT_NE(difficulty, nullptr);
        // Anchor 1 moves the option one step up, here from 0 to 1.
        clickVirtual(difficulty->getAnchor(1));
        EXPECT_EQ(profile.lastDifficulty, 1);
        if (bEscape) {
            pressKey(KEY_ESCAPE);
        } else {
            auto* back = dynamic_cast<MenuBackButton*>(settings.navigationTargets[2]->target);
            ASSERT_NE(back, nullptr);
            clickOn(*back);
        }
        step();
        EXPECT_EQ(top<ContextGameSettings>(), nullptr);
        // Checked again after leaving, so neither way out may restore the value from before the
        // screen opened.
        EXPECT_EQ(profile.lastDifficulty, 1);
    }
}

}  // namespace
