#include "engine/app/ScreenFader.h"
#include "engine/base/Language.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/frontend/ContextMain.h"
#include "game/frontend/ContextMessageBox.h"
#include "game/frontend/ContextStartGame.h"
#include "game/frontend/MenuButton.h"
#include "game/frontend/MenuFixture.h"
#include "game/frontend/MenuValueItems.h"
#include "game/frontend/StartupScreens.h"
#include "game/matchmaking/GameClient.h"
#include "game/matchmaking/ContextNetManager.h"
#include "game/matchmaking/GameServer.h"

#include <string>

namespace {

constexpr int KEY_ESCAPE = 1;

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
    for (BasicLink* node = intro->firstChild; node; node = node->next)
        ++children;
    EXPECT_EQ(children, 2) << "the maker line has gone; the logo and the legal line show";
    while (top<ContextIntroText>() && intro->time < 89)
        step(30);
    EXPECT_EQ(screens().screenFader->fadeTarget, 1.0f);
    step(90);
    EXPECT_NE(top<ContextMainGame>(), nullptr);
}

TEST_F(StartupFlowTest, EscapeOnTheMainMenuAsksAndNoKeepsIt)
{
    ContextMainGame& menu = reachMainMenu();
    pressKey(KEY_ESCAPE);
    auto* box = top<ContextMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message, engine->language->getText(TextId::CONFIRM));
    clickOn(*box->secondButton);
    step();
    EXPECT_EQ(top<ContextMainGame>(), &menu);
}

TEST_F(StartupFlowTest, ASoloGameStartsFromTheMainMenuAtEitherDifficultyAndReachesTheFirstWave)
{
    for (int difficulty = 0; difficulty <= 1; ++difficulty) {
        SCOPED_TRACE(difficulty);
        ContextMainGame& menu = difficulty == 0 ? reachMainMenu() : *top<ContextMainGame>();
        clickOn(*menu.startButton);
        auto* start = top<ContextStartGame>();
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->gameChoice, 0) << "flying solo is the first choice";
        clickOn(*start->nextButton);
        auto* settings = top<ContextGameSettings>();
        ASSERT_NE(settings, nullptr);
        if (difficulty == 1) {
            auto* item = static_cast<MenuOptionItem*>(settings->firstChild->next);
            clickAt(item->position.x + item->frameWidth() / 2 - 24, item->position.y);
        }
        EXPECT_EQ(settings->difficulty, difficulty);
        clickOn(*settings->nextButton);
        auto* game = top<ContextNetManager>();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->gameType, 0);
        GameController* controller = nullptr;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            step();
            const MyRootObject* root = game->client->getGameRoot();
            controller = root ? root->gameController : nullptr;
            if (controller && controller->currentWave)
                break;
        }
        ASSERT_NE(controller, nullptr);
        EXPECT_NE(controller->currentWave, nullptr);
        EXPECT_EQ(controller->waveIndex, 0);
        EXPECT_EQ(controller->difficulty, difficulty);

        game->bFinished = true;
        step(2);
        ASSERT_NE(top<ContextStartGame>(), nullptr) << "the settings went with the game";
        top<ContextStartGame>()->bFinished = true;
        step(2);
    }
}

}  // namespace
