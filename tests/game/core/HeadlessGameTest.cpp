#include "engine/base/StringUtil.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "harness/HeadlessGame.h"
#include "harness/Pilot.h"
#include "harness/StateHash.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

MyRootObject& rootOf(const NetRole& role)
{
    return *HeadlessGame::rootOf(role);
}

// A peer that went astray is named with the first object and value in which
// it differs from the host, at the first network tick that shows it.
TEST(HeadlessGameTest, NamesTheFirstObjectAndValueThatDiffer)
{
    const struct {
        const char* name;
        std::function<void(NetRole&)> stray;
        std::string expected;
    } cases[] = {
        {"generator", [](NetRole& peer) { peer.netRandom.next(); }, "client 2: role netRandom: host "},
        {"contents", [](NetRole& peer) { rootOf(peer).gameController->local_setWave(37); },
         "client 2: GameController " + wideToUtf8(GameController::classRecord.getName()) + " #"},
        {"property", [](NetRole& peer) { rootOf(peer).playerInfoList->state = 3; },
         " StateBase.state: host 00, peer 03 (3)"},
        {"child order",
         [](NetRole& peer) {
             OxaBase* list = rootOf(peer).playerInfoList;
             BasicLink* first = list->firstChild;
             list->removeChild(first);
             list->addChild(first);
         },
         "client 2: OxaBase OxaBase #"},
    };
    for (const auto& c : cases) {
        HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 2});
        ASSERT_TRUE(game.join());
        ASSERT_EQ(game.runInAgreement(3), "");
        // The client has yet to play the frame of the host's last network
        // tick: the stray shows when that frame is compared.
        const int ticks = game.hostTicks;
        c.stray(game.client(1));
        const std::string difference = game.runInAgreement(3);
        EXPECT_NE(difference.find("network tick " + std::to_string(ticks) + ", "), std::string::npos)
            << c.name << ": " << difference;
        EXPECT_NE(difference.find(c.expected), std::string::npos) << c.name << ": " << difference;
        EXPECT_NE(game.comparedHashes[2], game.comparedHashes[0]) << c.name;
        EXPECT_EQ(game.comparedHashes[1], game.comparedHashes[0]) << c.name;
    }
}

// A value that each peer corrects on its own agrees within its drift and
// no further; every other value agrees only whole.
TEST(HeadlessGameTest, ADriftingValueAgreesWithinItsDriftAndNoFurther)
{
    const auto entry = [](float number, bool bDrifts) {
        return StateEntry{"Feather #7", "position.y", {uint8_t(number)}, std::to_string(number), number, 4, bDrifts};
    };
    EXPECT_EQ(firstDifference({entry(10, true)}, {entry(13.5f, true)}), "");
    EXPECT_NE(firstDifference({entry(10, true)}, {entry(14.5f, true)}), "");
    EXPECT_NE(firstDifference({entry(10, false)}, {entry(13.5f, false)}), "");
}

// A client's recording, played back, rebuilds the state that the client
// held at every frame compared; a client that went its own way after the
// recording started is not rebuilt, and the frame says where.
TEST(HeadlessGameTest, AReplayRebuildsTheRecordedClientsStates)
{
    const std::string file = testUserFolder() + "replay.traffic";
    for (const bool bStray : {false, true}) {
        HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 2});
        ASSERT_TRUE(game.join());
        game.recordClient(1, file);
        ASSERT_EQ(game.runInAgreement(10), "");
        if (bStray)
            game.client(1).netRandom.next();
        game.step(3);
        game.compareAll();
        int compared = 0;
        const std::string difference = game.replay(file, compared);
        if (bStray) {
            EXPECT_NE(difference.find("frame "), std::string::npos) << difference;
            EXPECT_NE(difference.find(": replayed "), std::string::npos) << difference;
        } else {
            EXPECT_EQ(difference, "");
            EXPECT_GE(compared, 10);
        }
    }
}

TEST(HeadlessGameTest, StartsEveryPeerAtTheGivenWave)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 2, .startWave = 37});
    ASSERT_TRUE(game.join());
    for (NetRole* peer : game.peers()) {
        const GameController& controller = *rootOf(*peer).gameController;
        EXPECT_EQ(controller.waveIndex, 37);
        EXPECT_EQ(controller.planet, 3);
        EXPECT_EQ(controller.waveInPlanet, 7);
    }
}

// Hashing reads the game: a game whose state is hashed every frame plays
// exactly as one that is never hashed, shots, items and all.
TEST(HeadlessGameTest, HashingEveryFrameLeavesTheGameAsItWas)
{
    constexpr int FRAMES = 1800;
    auto play = [](bool bHashEveryFrame) {
        HeadlessGame game({.kind = GameSetup::Kind::SOLO});
        EXPECT_TRUE(game.join());
        Pilot pilot(game, 0);
        for (int frame = 0; frame < FRAMES; ++frame) {
            pilot.fly();
            game.step();
            if (bHashEveryFrame)
                stateHash(game.host());
        }
        return describeState(game.host());
    };
    const std::vector<StateEntry> hashed = play(true);
    EXPECT_EQ(firstDifference(play(false), hashed), "");
}

}  // namespace
