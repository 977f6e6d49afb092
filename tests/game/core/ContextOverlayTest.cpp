#include "game/core/ContextOverlay.h"

#include "engine/media/OxaInput.h"
#include "game/core/MyRootObject.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/core/OverlayPause.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuValueItems.h"
#include "game/records/Global.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int KEY_ESCAPE = 1;
constexpr int KEY_RETURN = 28;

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

// Frames of the players' computers while the host's frames are held up, as
// over a link that brings them in bunches: each client plays out what it
// has and then plays nothing.
void stallHost(HeadlessGame& game, int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        game.beginFrame();
        for (int index = 0; index < game.clientCount(); ++index)
            game.tickClient(index);
    }
}

OverlayPause* pauseOf(NetRole& role)
{
    return dynamic_cast<OverlayPause*>(HeadlessGame::rootOf(role)->contextOverlay);
}

MenuSettingsCheckBox* muteBoxOf(OverlayPause& pause)
{
    for (BasicLink* link = pause.firstChild; link; link = link->next) {
        if (auto* box = dynamic_cast<MenuSettingsCheckBox*>(static_cast<OxaBase*>(link)))
            return box;
    }
    return nullptr;
}

// The player's pointer on a widget, and a click on it in frames in which
// the host's frames are held up; none of it may be lost.
class StalledClick {
public:
    StalledClick(HeadlessGame& game, int player) : game(game), player(player) {}

    void pointAt(MenuWidget& widget)
    {
        at = OXA->input->virtualToWindow(widget.getAnchor(0));
        game.input(player).mouseMove(int(at.x), int(at.y));
        stallHost(game, 1);
    }

    void click()
    {
        game.input(player).mouseDown(int(at.x), int(at.y));
        stallHost(game, 1);
        game.input(player).mouseUp(int(at.x), int(at.y));
        stallHost(game, 3);
    }

    void confirmByKey()
    {
        game.input(player).holdKey(KEY_RETURN);
        stallHost(game, 1);
        game.input(player).releaseKey(KEY_RETURN);
        stallHost(game, 4);
    }

private:
    HeadlessGame& game;
    int player;
    Vec3 at;
};

// The player's pause menu is open and old enough to act on; the host's
// frames then stop until the client holds none to play.
void pauseAndStall(HeadlessGame& game, int player)
{
    NetRole& client = game.client(player);
    game.input(player).holdKey(KEY_ESCAPE);
    game.step();
    game.input(player).releaseKey(KEY_ESCAPE);
    for (int frame = 0; frame < 60 && !pauseOf(client); ++frame)
        game.step();
    ASSERT_NE(pauseOf(client), nullptr);
    game.step(20);
    // What the client holds is its cushion against a late message: a
    // second at most.
    for (int frame = 0; frame < 60 && client.bFramePending; ++frame)
        stallHost(game, 1);
    stallHost(game, 12);
    ASSERT_FALSE(client.bFramePending) << "the client has played all it had";
}

// A click or Return on the pause menu counts in the frame of the player's
// own computer in which it is made, whether or not a frame of the host
// came in it: the mute box switches at once, Return on "Resume game" closes
// the menu through the host, "Quit game" ends the game. So it is for the
// host's own player, for two players at one keyboard and for a player
// whose host's frames come late and in bunches.
TEST(ContextOverlayTest, EveryClickOnThePauseMenuCountsWhileTheHostsFramesAreHeldUp)
{
    const struct {
        const char* name;
        GameSetup setup;
        int player;
    } cases[] = {
        {"the host's own player", {.kind = GameSetup::Kind::SOLO, .bFirstClientShows = true}, 0},
        {"two at one keyboard", {.kind = GameSetup::Kind::TWO_ON_ONE_COMPUTER, .bFirstClientShows = true}, 0},
        {"a player over a late link",
         {.kind = GameSetup::Kind::NETWORK, .players = 2, .delay = 0.075, .jitter = 0.015, .bFirstClientShows = true},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each game stands for a program of its own: the menus' keyboard
        // mode starts afresh.
        ContextMenu::menuNavigationMode = ContextMenu::POINTER_NAVIGATION;
        ContextMenu::menuNavigationModeFrame = -1;
        HeadlessGame game(c.setup);
        ASSERT_TRUE(game.join());
        NetRole& client = game.client(c.player);
        StalledClick player(game, c.player);

        ASSERT_NO_FATAL_FAILURE(pauseAndStall(game, c.player));
        MenuSettingsCheckBox* mute = muteBoxOf(*pauseOf(client));
        ASSERT_NE(mute, nullptr);
        const bool bMuted = GLOBAL->configuration.bMuteAudio;
        player.pointAt(*mute);
        player.click();
        EXPECT_NE(GLOBAL->configuration.bMuteAudio, bMuted) << "the mute box";
        GLOBAL->configuration.bMuteAudio = bMuted;

        player.pointAt(*pauseOf(client)->resumeButton);
        player.confirmByKey();
        game.step(30);
        EXPECT_EQ(HeadlessGame::rootOf(game.host())->contextOverlay, nullptr) << "Return on Resume game";
        EXPECT_EQ(pauseOf(client), nullptr);
        EXPECT_EQ(game.runInAgreement(20), "");

        ASSERT_NO_FATAL_FAILURE(pauseAndStall(game, c.player));
        player.pointAt(*pauseOf(client)->quitButton);
        player.click();
        EXPECT_EQ(client.quitReason, NetRole::QUIT_USER) << "Quit game";
    }
}

}  // namespace
