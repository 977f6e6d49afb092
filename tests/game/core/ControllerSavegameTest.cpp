#include "engine/object/SavegamePacket.h"
#include "game/app/GameGlobal.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/GameServer.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using State = GameController::State;

GameController& hostController(HeadlessGame& game)
{
    return *HeadlessGame::rootOf(game.host())->gameController;
}

// A solo game that starts at the last wave of the first star system, with
// the application's profiles beside it.
class ControllerSavegameTest : public ::testing::Test {
protected:
    ControllerSavegameTest() { profiles.createProfile(u"Pilot"); }

    void runUntilState(State state)
    {
        const GameController& host = hostController(game);
        while (host.state != state && game.time < 120)
            game.step();
        ASSERT_EQ(host.state, state);
    }

    ProfileData& profile() { return profiles.getCurrentProfile(); }

    HeadlessGame game{quietSystemEnd({})};
    GameGlobal application;
    ProfileManager& profiles = application.profileManager;
};

TEST_F(ControllerSavegameTest, TheNextStarSystemIsSavedInBothKindsAndALostGameKeepsItsStart)
{
    ASSERT_TRUE(game.join());
    runUntilState(State::STATE_HYPERSPACE);
    ASSERT_TRUE(profile().hasSavegame(ProfileData::SAVEGAME_WAVE));
    ASSERT_TRUE(profile().hasSavegame(ProfileData::SAVEGAME_PLANET));
    const std::unique_ptr<SavegamePacket> packet =
        profile().loadSavegamePacket(ProfileData::SAVEGAME_PLANET, profiles.keys.savegameSalt);
    ASSERT_NE(packet, nullptr);
    int32_t waveIndex = 0;
    packet->doInt(waveIndex);
    EXPECT_EQ(waveIndex, quietSystemEnd() + 1) << "the first wave of the next star system";
    {
        // The flags reached the profile file with the user data.
        const ProfileManager reread(profiles.keys);
        EXPECT_EQ(reread.getCurrentProfile().savegamePresent, (std::array<bool, 2>{true, true}));
    }

    {
        RoleScope scope(game.host());
        hostController(game).rpc_local_gotoState(State::STATE_GAME_LOST, 0);
    }
    runUntilState(State::STATE_GAME_LOST);
    EXPECT_FALSE(profile().savegamePresent[ProfileData::SAVEGAME_WAVE]);
    EXPECT_TRUE(profile().savegamePresent[ProfileData::SAVEGAME_PLANET]);
}

// A forged file whose controller lists itself among its parts: the read
// fails and ends the controller once, without the controller ending itself
// again from its own destructor.
TEST(ControllerReadTest, AControllerListedAsItsOwnPartIsRefusedAndEndedOnce)
{
    HeadlessGame game({});
    RoleScope scope(game.host());
    SavegamePacket saved;
    {
        GameController forged;
        forged.pendingEnemies = &forged;
        OxaBase* written = &forged;
        saved.doPointer2(written);
        forged.pendingEnemies = nullptr;
    }
    saved.rewindToRead();
    OxaBase* read = nullptr;
    EXPECT_FALSE(saved.doPointer2(read));
    EXPECT_TRUE(saved.isFailed());
    EXPECT_EQ(read, nullptr);
}

}  // namespace
