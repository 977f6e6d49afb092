/*
 * Checks the high score table: its reset with the question before it, the pulsing highlight, the
 * way in from the main menu, and the entry made by a lost game. The menu tests click through the
 * real screens and read the result from the game's configuration and lastHighScoreRow, where -1
 * means that no row is marked. The last test plays in a solo game instead, forces the loss on the
 * server and follows it until the table is on top.
 */
#include "engine/media/OxaAudio.h"
#include "engine/media/SoundStream.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/frontend/ContextHighScores.h"
#include "game/frontend/ContextMain.h"
#include "game/menu/ContextMessageBox.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuFixture.h"
#include "game/frontend/SoloGameFixture.h"
#include "platform/Mixer.h"

namespace {

class HighScoresTest : public MenuTest {
protected:
    void clickOn(const MenuItem& item) { clickAt(item.position.x, item.position.y); }

    // Gives null when the screen on top is of another type, so it serves both to fetch a screen
    // and to check which one is shown.
    template <class Screen>
    Screen* top()
    {
        return dynamic_cast<Screen*>(screens().getTop());
    }

    // Opens the options over the table and presses reset, answering the
    // question with the box's first (YES) or second (NO) button.
    void resetAnswering(bool bYes)
    {
        auto& table = show(new ContextHighScores);
        clickOn(*table.optionsButton);
        auto* options = top<ContextHighScoreOptions>();
        ASSERT_NE(options, nullptr);
        clickOn(*options->resetButton);
        auto* box = top<ContextMessageBox>();
        ASSERT_NE(box, nullptr);
        clickOn(bYes ? *box->firstButton : *box->secondButton);
        step();
        EXPECT_EQ(top<ContextHighScoreOptions>(), options);
        EXPECT_FALSE(options->resetButton->activated) << "the latch was read in the tick";
    }

    GameConfiguration& settings() { return game->configuration; }
};

TEST_F(HighScoresTest, ResetAsksFirstAndYesRestoresTheDefaultTableAndDropsTheHighlight)
{
    settings().highScores[0].name.assign(u"Ada");
    settings().highScores[0].score = 123456;
    game->lastHighScoreRow = 0;

    // NO goes first, while there is still a changed row and a highlight to lose; both must survive
    // it.
    resetAnswering(false);
    EXPECT_EQ(settings().highScores[0].name.retrieve(), u"Ada");
    EXPECT_EQ(game->lastHighScoreRow, 0);

    resetAnswering(true);
    // The default table falls evenly: row 0 has 100,000 points and wave 10, row 1 has 90,000 and
    // wave 9.
    for (int row = 0; row < GameConfiguration::HIGH_SCORE_ROWS; ++row) {
        const HIGHSCOREENTRY& entry = settings().highScores[size_t(row)];
        EXPECT_EQ(entry.name.retrieve(), u"");
        EXPECT_EQ(entry.score, 100000 - 10000 * row);
        EXPECT_EQ(entry.waveReached, 10 - row);
    }
    EXPECT_EQ(game->lastHighScoreRow, -1) << "the table below loses its highlight at once";
}

// Colours are compared as whole ARGB numbers, in which red outweighs green and blue. The full
// range is 0xFFC0FF80 - 0xFF80FF00 = 0x400080, so a spread above 0x300000 is about three quarters
// of it, seen within 30 frames.
TEST_F(HighScoresTest, TheLastRowPulsesBetweenBrightAndPaleGreen)
{
    auto& table = show(new ContextHighScores);
    uint32_t least = 0xFFFFFFFF;
    uint32_t most = 0;
    for (int frame = 0; frame < 30; ++frame) {
        step();
        least = std::min(least, table.highlightColour);
        most = std::max(most, table.highlightColour);
    }
    EXPECT_GE(least, 0xFF80FF00u);
    EXPECT_LE(most, 0xFFC0FF80u);
    EXPECT_GT(most - least, 0x300000u) << "it moves through most of its range within half a second";
}

TEST_F(HighScoresTest, TheMainMenuOpensTheTable)
{
    auto* menu = new ContextMainGame;
    menu->bOwned = true;
    show(menu);
    clickOn(*menu->highScoresButton);
    EXPECT_NE(top<ContextHighScores>(), nullptr);
}

TEST_F(SoloGameTest, ALostGameEntersTheTableWhichComesUpWithItsRowMarked)
{
    GameController& controller = hostController();
    {
        RoleScope scope(*solo->server);
        // Between the default 100,000 and 90,000, so the new entry must land in row 1.
        HeadlessGame::rootOf(*solo->server)->findRuvaPlayerInfo()->score = 95000;
        controller.rpc_local_gotoState(GameController::STATE_GAME_LOST, 0);
    }
    // Read now, before the steps that end the game. waveIndex counts from 0, so the first wave is
    // entered as 1.
    const int32_t waveReached = controller.waveIndex + 1;
    // Gives up after 3600 steps, a minute of game time, so a table that never comes fails the test
    // instead of hanging it.
    for (int frame = 0; frame < 60 * 60 && !dynamic_cast<ContextHighScores*>(screens().getTop()); ++frame)
        step();
    auto* table = dynamic_cast<ContextHighScores*>(screens().getTop());
    ASSERT_NE(table, nullptr) << "the game over brings up the table";
    step(30);
    auto* menuMusic = static_cast<SoundStream*>(engine->resourceManager->find(false, u"musicMenu"));
    ASSERT_NE(menuMusic, nullptr);
    EXPECT_EQ(engine->audio->currentMusic, menuMusic) << "the table comes with the menu music";
    EXPECT_FALSE(menuMusic->bSilent);
    EXPECT_EQ(engine->audio->getMixer().state(menuMusic->pStream), platform::ChannelState::Playing);

    ASSERT_EQ(game->lastHighScoreRow, 1) << "below the 100,000 of the first row";
    const HIGHSCOREENTRY& row = game->configuration.highScores[1];
    EXPECT_EQ(row.name.retrieve(), u"Pilot");
    EXPECT_EQ(row.score, 95000);
    EXPECT_EQ(row.waveReached, waveReached);

    constexpr int KEY_ESCAPE = 1;
    pressKey(KEY_ESCAPE);
    step();
    EXPECT_EQ(dynamic_cast<ContextHighScores*>(screens().getTop()), nullptr);
    EXPECT_EQ(dynamic_cast<ContextNetManager*>(screens().getTop()), nullptr) << "the finished game's screen went too";
}

}  // namespace
