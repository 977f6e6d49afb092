#include "game/core/ContextOverlay.h"

#include "game/core/MyRootObject.h"
#include "game/matchmaking/GameClient.h"
#include "game/matchmaking/GameServer.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

namespace {

constexpr int KEY_ESCAPE = 1;

bool isPaused(NetRole& role)
{
    return HeadlessGame::rootOf(role)->contextOverlay != nullptr;
}

void press(HeadlessGame& game, int key)
{
    game.input(0).holdKey(key);
    game.step();
    game.input(0).releaseKey(key);
}

// Escape opens the pause overlay; pressed again at once it does nothing,
// pressed later it closes the overlay on every peer.
TEST(ContextOverlayTest, EscapeClosesAnOverlayOnlyOnceItIsOldEnough)
{
    HeadlessGame game({.kind = GameSetup::Kind::SOLO});
    ASSERT_TRUE(game.join());
    for (int frame = 0; frame < 120 && (frame < 10 || isPaused(game.host())); ++frame)
        game.step();
    ASSERT_FALSE(isPaused(game.host())) << "the first story is over";
    press(game, KEY_ESCAPE);
    for (int frame = 0; frame < 30 && !isPaused(game.client(0)); ++frame)
        game.step();
    ASSERT_TRUE(isPaused(game.client(0)));
    ASSERT_TRUE(isPaused(game.host()));

    press(game, KEY_ESCAPE);
    game.step(20);
    EXPECT_TRUE(isPaused(game.host())) << "too young to close";
    EXPECT_FALSE(HeadlessGame::rootOf(game.client(0))->contextOverlay->bCloseRequested);

    press(game, KEY_ESCAPE);
    game.step(3);
    EXPECT_FALSE(isPaused(game.host()));
    EXPECT_FALSE(isPaused(game.client(0)));
    EXPECT_EQ(game.compareAll(), "");
}

}  // namespace
