#include "engine/net/NetRole.h"
#include "game/app/GameGlobal.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/cutscenes/OverlayStack.h"
#include "game/core/GameServer.h"
#include "harness/HeadlessGame.h"
#include "harness/ShootDown.h"

#include <gtest/gtest.h>

namespace {

using State = GameController::State;

// A solo game with the application's profiles beside it, started where the
// test says; the ship only watches, so that it neither dies nor catches
// anything.
class ControllerCareerTest : public ::testing::Test {
protected:
    void start(GameSetup setup)
    {
        game = std::make_unique<HeadlessGame>(setup);
        application = std::make_unique<GameGlobal>();
        profiles().createProfile(u"Pilot");
        ASSERT_TRUE(game->join());
        game->shipsOnlyWatch();
    }

    void runUntil(State state, int waveIndex)
    {
        const GameController& host = controller();
        while (!(host.state == state && host.waveIndex == waveIndex) && game->time < 120)
            game->step();
        ASSERT_EQ(host.state, state);
        ASSERT_EQ(host.waveIndex, waveIndex);
    }

    GameController& controller() { return *HeadlessGame::rootOf(game->host())->gameController; }
    PlayerInfo& player() { return *HeadlessGame::rootOf(game->host())->listPlayers().front(); }
    ProfileManager& profiles() { return application->profileManager; }
    ProfileData& profile() { return profiles().getCurrentProfile(); }

    // The engine comes with the game; the application goes first.
    std::unique_ptr<HeadlessGame> game;
    std::unique_ptr<GameGlobal> application;
};

// The end of a star system in which nothing was lost, fired or docked earns
// the three system medals of a clean record, and the wave goes into the
// profile's record at the index the game has reached.
TEST_F(ControllerCareerTest, AStarSystemEarnsItsMedalsAndTheWaveIsRecorded)
{
    const int last = quietSystemEnd();
    start(quietSystemEnd({}));
    runUntil(State::STATE_SAVING, last + 1);
    const std::array<int32_t, ProfileData::MEDALS> expected = {0, 0, 0, 0, 0, 1, 1, 1, 0};
    EXPECT_EQ(profile().medals, expected);
    EXPECT_EQ(profile().waveStats[0][size_t(last + 1)].wavesFlown, 1);
    // The weapon's usage samples go into the profile's record of the wave
    // alone.
    Stats flown = profile().waveStats[0][size_t(last + 1)];
    EXPECT_GT(flown.furtherCounters.back(), 0);
    flown.furtherCounters = controller().gameStats.furtherCounters;
    flown.furtherTotals = controller().gameStats.furtherTotals;
    EXPECT_EQ(flown, controller().gameStats) << "the game flew that one wave";
    EXPECT_EQ(profile().careerStats.wavesFlown, 0) << "the career counts only finished games";
}

// After the last wave the players are paid for what they have left, the
// game is won without a savegame, and the victory ends the game.
TEST_F(ControllerCareerTest, TheLastWavePaysOutLivesAndMissilesAndEndsTheGame)
{
    start({.startWave = 119});
    {
        RoleScope scope(game->host());
        player().rpc_local_setMissiles(2);
    }
    // The final boss falls as soon as it shows up, to no player's credit.
    runUntil(State::STATE_WAVE_RUNNING, 119);
    while (targetsInField(game->host()).empty() && game->time < 120)
        game->step();
    EXPECT_EQ(shootDownTargets(game->host()), 1);
    runUntil(State::STATE_WAVE_CLEAR, 120);
    EXPECT_EQ(player().score, PlayerInfo::START_LIVES * 25000 + 2 * 10000);
    runUntil(State::STATE_CAMPAIGN_COMPLETE, 120);
    EXPECT_FALSE(profile().hasSavegame(ProfileData::SAVEGAME_WAVE));
    EXPECT_EQ(profile().careerStats.missionsCompleted, 1);
    EXPECT_EQ(profile().careerStats.wavesFlown, 1);
    EXPECT_EQ(application->lastHighScoreRow, 0);
    const double won = game->time;
    int32_t endingStack = 0;
    while (game->host().quitReason == 0 && game->time < won + 12) {
        game->step();
        if (const auto* story = dynamic_cast<const OverlayStack*>(HeadlessGame::rootOf(game->host())->contextOverlay))
            endingStack = story->stackId;
    }
    EXPECT_EQ(endingStack, OverlayStack::ENDING_STACK);
    EXPECT_EQ(game->host().quitReason, NetRole::QUIT_GAME_OVER);
    // The empty ending closes as soon as an overlay may close: after 0.1 s.
    EXPECT_NEAR(game->time - won, 10.1, 0.1) << "the victory shows for ten seconds";
}

}  // namespace
