#include "game/bosses/BossMotherDuz4Chip.h"
#include "game/core/GameServer.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int MOTHER_SHIP_WAVE = 29;
constexpr int FRAMES_PER_SECOND = 60;
// From the start of the game through the star system's arrival to the shell.
constexpr int SECONDS_TO_SHELL = 60;
// Light enough that every piece of the shell survives it.
constexpr int32_t LIGHT_HIT = 100;

template <class T>
bool hostHolds(HeadlessGame& game)
{
    for (const auto& [id, object] : game.host().registeredObjects()) {
        if (dynamic_cast<const T*>(object))
            return true;
    }
    return false;
}

// Every peer shows the game, as on the players' own computers. The shell's
// chips pale as they are hit: on every peer alike, whether it draws them or
// not.
TEST(MotherShipShownTest, EveryPeerAgreesOnTheHitShellWhileEveryPeerShowsIt)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK,
                       .players = 4,
                       .startWave = MOTHER_SHIP_WAVE,
                       .bEveryPeerShows = true});
    ASSERT_TRUE(game.join());
    game.shipsOnlyWatch();
    for (int frame = 0; frame < SECONDS_TO_SHELL * FRAMES_PER_SECOND && !hostHolds<BossMotherDuz4Chip>(game); ++frame)
        game.step();
    ASSERT_TRUE(hostHolds<BossMotherDuz4Chip>(game));
    ASSERT_GT(game.strikeAllEnemies(LIGHT_HIT), 0);
    for (int frame = 0; frame < FRAMES_PER_SECOND; ++frame)
        ASSERT_EQ(game.stepAndCompare(), "") << frame << " frames after the hits";
}

}  // namespace
