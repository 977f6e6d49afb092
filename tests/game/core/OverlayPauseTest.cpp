#include "game/core/OverlayPause.h"

#include "engine/net/NetRole.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/frontend/ContextLocalGame.h"
#include "game/frontend/MenuButton.h"
#include "game/frontend/MenuFixture.h"
#include "game/matchmaking/GameClient.h"
#include "game/matchmaking/GameServer.h"

namespace {

constexpr int KEY_PAUSE = 197;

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

// A solo game of the loaded program, past its first story.
class OverlayPauseGameTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        game = &show(new ContextLocalGame(NetRole::GAME_LOCAL, 0));
        for (int frame = 0; frame < 600 && !isPlaying(); ++frame)
            step();
        ASSERT_TRUE(isPlaying());
    }

    void TearDown() override
    {
        game->bFinished = true;
        step(2);
        MenuTest::TearDown();
    }

    MyRootObject* root() const { return game->clients[0]->getGameRoot(); }
    MyRootObject* hostRoot() const { return game->server->getGameRoot(); }
    OverlayPause* pause() const { return root() ? dynamic_cast<OverlayPause*>(root()->contextOverlay) : nullptr; }

    bool isPlaying() const
    {
        return root() && root()->gameController->state > GameController::STATE_CHAPTER_INTRO
               && !root()->contextOverlay;
    }

    void openPause()
    {
        pressKey(KEY_PAUSE);
        for (int frame = 0; frame < 30 && !pause(); ++frame)
            step();
        ASSERT_NE(pause(), nullptr);
    }

    ContextLocalGame* game = nullptr;
};

// Resuming closes the menu on both peers and puts the pointer back where
// it was when the game paused.
TEST_F(OverlayPauseGameTest, ResumeClosesTheMenuAndPutsThePointerBack)
{
    moveTo(120, -60);
    step();
    const Vec3 before = pointer();
    openPause();
    ASSERT_NE(pause()->resumeButton, nullptr);
    ASSERT_NE(pause()->quitButton, nullptr);
    EXPECT_NE(hostRoot()->contextOverlay, nullptr);
    const double frozen = root()->gameController->time;
    moveTo(0, 50);
    step(10);
    EXPECT_EQ(root()->gameController->time, frozen) << "the game stands still";

    pause()->resumeButton->activated = true;
    for (int frame = 0; frame < 30 && root()->contextOverlay; ++frame)
        step();
    EXPECT_EQ(root()->contextOverlay, nullptr);
    EXPECT_EQ(hostRoot()->contextOverlay, nullptr);
    EXPECT_NEAR(pointer().x, before.x, 1);
    EXPECT_NEAR(pointer().y, before.y, 1);
}

TEST_F(OverlayPauseGameTest, QuitPressedInTheFirstTenthOfASecondIsDropped)
{
    openPause();
    pause()->quitButton->activated = true;
    step();
    EXPECT_FALSE(pause()->quitButton->activated);
    EXPECT_EQ(game->clients[0]->quitReason, NetRole::QUIT_NONE);
    step(10);
    pause()->quitButton->activated = true;
    step();
    EXPECT_EQ(game->clients[0]->quitReason, NetRole::QUIT_USER);
}

}  // namespace
