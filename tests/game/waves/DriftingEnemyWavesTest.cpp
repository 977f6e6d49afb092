#include "game/core/GameController.h"
#include "game/core/GameServer.h"
#include "game/core/MyRootObject.h"
#include "game/core/NavTargets.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/Feather.h"
#include "harness/HeadlessGame.h"
#include "harness/PilotedGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr double ARRIVAL_LIMIT = 30;

// The waves whose enemies the clients turn and push at the precision the
// host sends them, and how long their fight is flown.
struct DriftCase {
    const char* name;
    int wave;
    double seconds;
    std::function<bool(const OxaBase&)> drifter;
};

class DriftingEnemyWavesTest : public ::testing::TestWithParam<DriftCase> {};

// Four pilots shoot at the drifting enemies over a link that loses and
// reorders datagrams, every peer showing the game: the clients' shells,
// feathers and spun formations drift from the host's, and stay within their
// drift at every network tick.
TEST_P(DriftingEnemyWavesTest, FourPilotsOverABadLinkAgreeWithinTheDrift)
{
    const DriftCase& c = GetParam();
    PilotedGame piloted({.kind = GameSetup::Kind::NETWORK,
                         .players = 4,
                         .loss = 0.2,
                         .reorder = 0.2,
                         .seed = 3,
                         .startWave = c.wave,
                         .bEveryPeerShows = true});
    ASSERT_TRUE(piloted.join());
    HeadlessGame& game = piloted.game;
    const GameController& host = *HeadlessGame::rootOf(game.host())->gameController;
    for (double waited = 0; waited < ARRIVAL_LIMIT && host.state != GameController::STATE_WAVE_RUNNING;
         waited += HeadlessGame::FRAME) {
        piloted.fly();
        game.step();
    }
    ASSERT_EQ(host.state, GameController::STATE_WAVE_RUNNING);
    bool bSeen = false;
    game.driftsApart = 0;
    for (double played = 0; played < c.seconds; played += HeadlessGame::FRAME) {
        ASSERT_EQ(piloted.flyAndCompare(), "") << "after " << played << " s of wave " << c.wave;
        for (const auto& [id, object] : game.host().registeredObjects())
            bSeen = bSeen || c.drifter(*object);
    }
    EXPECT_TRUE(bSeen) << "the wave's drifting enemies flew";
    EXPECT_GT(game.driftsApart, 0) << "no client's copy drifted from the host's";
}

template <class T>
bool isA(const OxaBase& object)
{
    return dynamic_cast<const T*>(&object) != nullptr;
}

INSTANTIATE_TEST_SUITE_P(ShellsFeathersAndSpins, DriftingEnemyWavesTest,
                         ::testing::Values(DriftCase{"Eggshells", 3, 6, isA<Eggshell>},
                                           DriftCase{"Feathers", 30, 6, isA<Feather>},
                                           // The larger ball: three spins deep, the widest drift.
                                           DriftCase{"Spins", 81, 12, isA<NavTargetSpin>}),
                         [](const ::testing::TestParamInfo<DriftCase>& info) { return std::string(info.param.name); });

}  // namespace
