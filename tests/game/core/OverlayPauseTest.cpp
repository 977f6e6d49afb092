#include "game/core/OverlayPause.h"

#include "engine/net/NetHost.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/app/GameGlobal.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuFixture.h"
#include "game/matchmaking/ContextNetManager.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"

#include <algorithm>
#include <array>

namespace {

constexpr int KEY_ESCAPE = 1;
constexpr int KEY_PAUSE = 197;
constexpr int KEY_RETURN = 28;
constexpr int KEY_UP = 200;
constexpr int KEY_DOWN = 208;

TEST(OverlayPauseTest, OnlyNetworkGamesAndPlaybacksShowThePlayersPointers)
{
    const struct {
        int gameType;
        bool bShown;
    } cases[] = {{NetRole::GAME_LOCAL, false},
                 {NetRole::GAME_TWO_PLAYERS, false},
                 {NetRole::GAME_LAN, true},
                 {NetRole::GAME_INTERNET, true},
                 {NetRole::GAME_PLAYBACK, true}};
    for (const auto& c : cases)
        EXPECT_EQ(OverlayPause::showsPointers(c.gameType), c.bShown) << c.gameType;
}

// A solo game of the loaded program, started as the menus start it and
// past its first story.
class OverlayPauseGameTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        game = &show(new ContextNetManager(NetHost::GAME_LOCAL, false, false));
        for (int frame = 0; frame < 60 * 60 && !isPlaying(); ++frame)
            stepPastStory(game->client);
        ASSERT_TRUE(isPlaying());
    }

    void TearDown() override
    {
        if (screens().getTop() == game)
            game->bFinished = true;
        step(2);
        MenuTest::TearDown();
    }

    MyRootObject* root() const { return game->client ? game->client->getGameRoot() : nullptr; }
    MyRootObject* hostRoot() const { return game->server->getGameRoot(); }
    OverlayPause* pause() const { return root() ? dynamic_cast<OverlayPause*>(root()->contextOverlay) : nullptr; }

    bool isPlaying() const
    {
        return root() && root()->gameController->state > GameController::STATE_CHAPTER_INTRO
               && !root()->contextOverlay;
    }

    void openPause(int key)
    {
        pressKey(key);
        for (int frame = 0; frame < 30 && !pause(); ++frame)
            step();
        ASSERT_NE(pause(), nullptr);
    }

    void waitForClose()
    {
        for (int frame = 0; frame < 30 && root()->contextOverlay; ++frame)
            step();
    }

    void clickOn(const MenuItem& item) { clickAt(item.position.x, item.position.y); }

    PlayerInfo& player() const { return *root()->listPlayers().at(0); }

    // The mouse points at a point of the screen; the ship goes where the
    // mouse points, a point that the wave's camera keeps moving.
    void pointAt(float x, float y)
    {
        moveTo(x + 10, y);
        step();
        moveTo(x, y);
        step(3);
        SCOPED_TRACE(testing::Message() << "pointing at " << x << ", " << y);
        const PlayerInfo& me = player();
        const float scale = root()->gameController->viewScale();
        EXPECT_EQ(me.sampledTarget.x > 0, x > 0) << "the mouse's point on the field";
        EXPECT_TRUE(me.bPointerControl);
        const std::array<float, 4>& field = root()->gameController->playRect;
        EXPECT_NEAR(me.steeredPosition.x, std::clamp(me.sampledTarget.x * scale, field[0], field[2]), 1);
        EXPECT_NEAR(me.steeredPosition.y, std::clamp(me.sampledTarget.y * scale, field[3], field[1]), 1);
    }

    void pauseAndResumeByKeys()
    {
        openPause(KEY_ESCAPE);
        step(10);
        for (const int key : {KEY_DOWN, KEY_UP, KEY_UP, KEY_UP, KEY_RETURN})
            pressKey(key);
        waitForClose();
        ASSERT_EQ(root()->contextOverlay, nullptr) << "Return on the top item resumes";
        step(3);
    }

    ContextNetManager* game = nullptr;
};

// Escape is the game's own key: it pauses and resumes, and never asks
// whether to leave the game.
TEST_F(OverlayPauseGameTest, EscapePausesTheGameAndResumesIt)
{
    openPause(KEY_ESCAPE);
    EXPECT_EQ(screens().getTop(), game) << "no question over the game";
    EXPECT_NE(hostRoot()->contextOverlay, nullptr);
    const double frozen = root()->gameController->time;
    step(20);
    EXPECT_EQ(root()->gameController->time, frozen) << "the game stands still";

    pressKey(KEY_ESCAPE);
    waitForClose();
    EXPECT_EQ(root()->contextOverlay, nullptr);
    EXPECT_EQ(hostRoot()->contextOverlay, nullptr);
    EXPECT_EQ(screens().getTop(), game);
    step(5);
    EXPECT_GT(root()->gameController->time, frozen) << "the game goes on";
}

// Either player's controller button for the menu pauses and resumes as
// Escape does; a binding of 0 is no button.
TEST_F(OverlayPauseGameTest, EitherPlayersControllerMenuButtonPausesTheGame)
{
    // Keyboard codes stand for the buttons: the input codes are one range.
    constexpr int FIRST = 48;
    constexpr int SECOND = 49;
    auto& menuButtons = GLOBAL->configuration.padBindings[GameConfigurationFields::PAD_MENU];
    menuButtons = {FIRST, 0};
    pressKey(SECOND);
    step(5);
    EXPECT_EQ(pause(), nullptr) << "an unbound button";
    for (const int button : {FIRST, SECOND}) {
        SCOPED_TRACE(button);
        menuButtons = {button == FIRST ? FIRST : 0, button == SECOND ? SECOND : 0};
        openPause(button);
        EXPECT_NE(hostRoot()->contextOverlay, nullptr);
        step(20);
        pressKey(button);
        waitForClose();
        EXPECT_EQ(hostRoot()->contextOverlay, nullptr);
    }
}

// The menu's buttons answer the mouse; resuming puts the pointer back where
// it was when the game paused.
TEST_F(OverlayPauseGameTest, ClickingResumeClosesTheMenuAndPutsThePointerBack)
{
    moveTo(120, -60);
    step();
    const Vec3 before = pointer();
    openPause(KEY_PAUSE);
    ASSERT_NE(pause()->resumeButton, nullptr);
    step(10);
    clickOn(*pause()->resumeButton);
    waitForClose();
    EXPECT_EQ(root()->contextOverlay, nullptr);
    EXPECT_EQ(hostRoot()->contextOverlay, nullptr);
    EXPECT_NEAR(pointer().x, before.x, 1);
    EXPECT_NEAR(pointer().y, before.y, 1);
}

// Working the menu with the arrow keys and Return leaves the ship to the
// mouse; flying it with the arrow keys takes it from the mouse, and a pause
// that puts the cursor back does not return it. Once the mouse moves, with
// no button down, the ship goes where it points again.
TEST_F(OverlayPauseGameTest, TheMouseSteersAgainOnceItMovesAfterTheArrowKeys)
{
    pointAt(-80, -30);
    pointAt(80, 30);
    pauseAndResumeByKeys();
    pointAt(-80, -30);

    script.holdKey(KEY_UP);
    step(20);
    script.releaseKey(KEY_UP);
    step(60);
    EXPECT_FALSE(player().bPointerControl) << "the keys took the ship";
    pauseAndResumeByKeys();
    EXPECT_FALSE(player().bPointerControl) << "the cursor put back is no move of the player's";
    pointAt(80, 30);
}

TEST_F(OverlayPauseGameTest, ClickingQuitEndsTheGame)
{
    openPause(KEY_ESCAPE);
    step(10);
    clickOn(*pause()->quitButton);
    step(3);
    EXPECT_NE(screens().getTop(), game) << "the game's screen went";
}

TEST_F(OverlayPauseGameTest, QuitPressedInTheFirstTenthOfASecondIsDropped)
{
    openPause(KEY_PAUSE);
    pause()->quitButton->activated = true;
    step();
    EXPECT_FALSE(pause()->quitButton->activated);
    EXPECT_EQ(game->client->quitReason, NetRole::QUIT_NONE);
}

}  // namespace
