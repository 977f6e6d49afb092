#include "game/bosses/BossMotherDuz4Chip.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameServer.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int MOTHER_SHIP_WAVE = 29;
constexpr int FRAMES_PER_SECOND = 60;
// From the start of the game through the star system's arrival to the shell.
constexpr int SECONDS_TO_SHELL = 60;
// Light enough that every piece of the shell survives it.
constexpr int32_t LIGHT_HIT = 100;

std::vector<BossMotherDuz4Chip*> hostChips(HeadlessGame& game)
{
    std::vector<BossMotherDuz4Chip*> chips;
    for (const auto& [id, object] : game.host().registeredObjects()) {
        if (auto* chip = dynamic_cast<BossMotherDuz4Chip*>(object))
            chips.push_back(chip);
    }
    return chips;
}

// The host's script hits every chip once through its circle, as a shot
// would; the shell hangs on its ship, outside the wave's enemy list.
void hitEveryChip(HeadlessGame& game)
{
    RoleScope scope(game.host());
    for (BossMotherDuz4Chip* chip : hostChips(game)) {
        auto* circle = static_cast<CollisionCircle*>(chip->circles.firstChild);
        circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), LIGHT_HIT, DAMAGE_SHOT, circle->centre.x,
                                     circle->centre.y, Unsent(circle->centre.z));
    }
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
    for (int frame = 0; frame < SECONDS_TO_SHELL * FRAMES_PER_SECOND && hostChips(game).empty(); ++frame)
        game.step();
    ASSERT_FALSE(hostChips(game).empty());
    hitEveryChip(game);
    for (int frame = 0; frame < FRAMES_PER_SECOND; ++frame)
        ASSERT_EQ(game.stepAndCompare(), "") << frame << " frames after the hits";
    const BossMotherDuz4Chip& chip = *hostChips(game).front();
    EXPECT_LT(chip.health, chip.startHealth) << "the chips were hit";
}

// The host's state hash once a second from the start, and a second after
// the shell is built.
std::vector<uint64_t> hostHashesThroughTheShell(const GameSetup& setup)
{
    HeadlessGame game(setup);
    EXPECT_TRUE(game.join());
    game.shipsOnlyWatch();
    std::vector<uint64_t> hashes;
    for (int frame = 0; frame < SECONDS_TO_SHELL * FRAMES_PER_SECOND && hostChips(game).empty(); ++frame) {
        game.step();
        if (frame % FRAMES_PER_SECOND == 0)
            hashes.push_back(game.hashes().front());
    }
    EXPECT_FALSE(hostChips(game).empty());
    game.step(FRAMES_PER_SECOND);
    hashes.push_back(game.hashes().front());
    return hashes;
}

// The shell is laid out from the chip pictures' sizes and origins, which a
// host that shows nothing reads from the game's data as well: it plays the
// game exactly as a host that shows it.
TEST(MotherShipShownTest, AHostThatShowsNothingPlaysAsOneThatShowsTheGame)
{
    const GameSetup headless{.kind = GameSetup::Kind::NETWORK, .players = 1, .startWave = MOTHER_SHIP_WAVE};
    GameSetup shown = headless;
    shown.bEveryPeerShows = true;
    const std::vector<uint64_t> fromHeadless = hostHashesThroughTheShell(headless);
    EXPECT_EQ(fromHeadless, hostHashesThroughTheShell(shown));
}

}  // namespace
