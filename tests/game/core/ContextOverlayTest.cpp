#include "game/core/ContextOverlay.h"

#include "engine/media/OxaInput.h"
#include "game/core/MyRootObject.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/core/OverlayPause.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <memory>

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

// While a player types a chat line, Escape is the chat's: the pause stays.
TEST(ContextOverlayTest, EscapeLeavesTheOverlayOpenWhileTheChatLineIs)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 2, .bFirstClientShows = true});
    ASSERT_TRUE(game.join());
    press(game, KEY_ESCAPE);
    for (int frame = 0; frame < 30 && !isPaused(game.client(0)); ++frame)
        game.step();
    ASSERT_TRUE(isPaused(game.host()));
    game.step(20);

    MyRootObject& client = *HeadlessGame::rootOf(game.client(0));
    client.chatBar.input = std::make_unique<ContextChatInput>();
    press(game, KEY_ESCAPE);
    EXPECT_FALSE(client.contextOverlay->bCloseRequested);
    game.step(10);
    EXPECT_TRUE(isPaused(game.host()));

    client.chatBar.input.reset();
    press(game, KEY_ESCAPE);
    game.step(10);
    EXPECT_FALSE(isPaused(game.host()));
    EXPECT_EQ(game.compareAll(), "");
}

// A player who joins while the pause menu is open enters it as the others
// did: the menu keeps where that player's pointer was, to put it back there
// when it closes, rather than at the middle of the screen.
TEST(ContextOverlayTest, APlayerWhoJoinsDuringThePauseEntersItWithItsPointer)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 1});
    ASSERT_TRUE(game.join());
    press(game, KEY_ESCAPE);
    for (int frame = 0; frame < 30 && !isPaused(game.host()); ++frame)
        game.step();
    ASSERT_TRUE(isPaused(game.host()));

    game.addLatePlayer();
    game.input(1).mouseMove(200, 150);
    for (int frame = 0; frame < 600 && !game.everyoneJoined(); ++frame)
        ASSERT_EQ(game.stepAndCompare(), "");
    ASSERT_TRUE(game.everyoneJoined());
    const auto* pause = dynamic_cast<const OverlayPause*>(HeadlessGame::rootOf(game.client(1))->contextOverlay);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->savedInputMode, OxaInput::INPUT_MOUSE);
    EXPECT_FALSE(pause->savedPointerPosition == Vec3()) << "the joiner's pointer, off the middle";

    game.step(20);
    press(game, KEY_ESCAPE);
    game.step(10);
    EXPECT_FALSE(isPaused(game.client(1)));
    EXPECT_EQ(game.runInAgreement(2), "");
}

}  // namespace
