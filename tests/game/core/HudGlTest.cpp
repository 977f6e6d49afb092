#include "game/core/ContextHUD.h"

#include "engine/media/MemoryImageFile.h"
#include "engine/media/OxaInput.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/frontend/GlScreenFixture.h"
#include "game/menu/MenuFixture.h"
#include "game/matchmaking/ContextNetManager.h"
#include "game/records/Global.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "harness/HeadlessGame.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using pixel::blue;
using pixel::green;
using pixel::red;

constexpr uint32_t BLACK = 0xFF000000;

// A box of the virtual screen, y upwards, in whole units.
struct Box {
    int left;
    int bottom;
    int right;
    int top;
};

uint32_t pixelAt(const std::vector<uint32_t>& pixels, int x, int y)
{
    return pixels[size_t(240 - y) * GlTestDisplay::WIDTH + size_t(400 + x)];
}

// A solo game as the menus start it, drawn on the OpenGL device in an
// 800 x 480 window, so that a point (x, y) of the screen is back-buffer
// pixel (400 + x, 240 - y).
class HudGlTest : public GlScreenTest<MenuTest> {
protected:
    void SetUp() override
    {
        GlScreenTest<MenuTest>::SetUp();
        if (IsSkipped())
            return;
        solo = new ContextNetManager(NetHost::GAME_LOCAL, false, false);
        screens().push(solo);
        for (int frame = 0; frame < 60 * 60 && !shipAlive(); ++frame)
            stepPastStory(solo->client);
        ASSERT_TRUE(shipAlive());
    }

    bool shipAlive() const
    {
        const MyRootObject* root = solo->client ? HeadlessGame::rootOf(*solo->client) : nullptr;
        const std::vector<PlayerInfo*> players = root ? root->listPlayers() : std::vector<PlayerInfo*>{};
        const PlayerObject* ship = players.empty() ? nullptr : players.front()->getShip();
        return ship && ship->state == PlayerObject::STATE_ALIVE;
    }

    ContextHUD& hud() { return *HeadlessGame::rootOf(*solo->client)->gameController->hud; }

    // The display on its own over black, as the player's peer draws it.
    std::vector<uint32_t> drawHudAlone()
    {
        RoleScope scope(*solo->client);
        ContextHUD& display = hud();
        display.clearColour = BLACK;
        std::vector<uint32_t> pixels = draw(display);
        display.clearColour = 0;
        return pixels;
    }

    ContextNetManager* solo = nullptr;
};

bool anyPixel(const std::vector<uint32_t>& pixels, const Box& box, bool (*test)(uint32_t))
{
    for (int y = box.bottom; y <= box.top; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            if (test(pixelAt(pixels, x, y)))
                return true;
        }
    }
    return false;
}

bool isLit(uint32_t argb)
{
    return (argb & 0xFFFFFF) != 0;
}

// The score's white digits.
bool isWhite(uint32_t argb)
{
    return red(argb) > 200 && green(argb) > 200 && blue(argb) > 200;
}

// The counters' white at three quarters over the dark panel.
bool isLightGrey(uint32_t argb)
{
    return red(argb) > 150 && green(argb) > 150 && blue(argb) > 150;
}

// The lives icon's light blue.
bool isLivesIcon(uint32_t argb)
{
    return red(argb) < 150 && green(argb) > 120 && blue(argb) > 170;
}

// The panels' dark blue body.
bool isPanelBlue(uint32_t argb)
{
    return blue(argb) > red(argb) + 15 && blue(argb) > 30;
}

// The player's panels on the left, the score at the top and the counters at
// the bottom, the destruction gauge at the left edge: drawn over the
// running game at those places and nowhere on the other side.
TEST_F(HudGlTest, TheDisplayStandsAtItsPlacesOverARunningSoloGame)
{
    for (NetRole* peer : {static_cast<NetRole*>(solo->server), static_cast<NetRole*>(solo->client)})
        HeadlessGame::rootOf(*peer)->gameController->unlockables[GameController::UNLOCKABLE_DESTRUCTION_METER] = true;
    step(60);
    ASSERT_EQ(hud().hudSide, -1);
    const std::vector<uint32_t> game = draw(screens());
    keep(game, "hud-game");
    const std::vector<uint32_t> alone = drawHudAlone();
    keep(alone, "hud-alone");

    int lit = 0;
    for (uint32_t argb : game)
        lit += isLit(argb) ? 1 : 0;
    EXPECT_GT(lit, int(game.size() / 20)) << "a drawn game, not a black screen";

    const struct {
        const char* what;
        Box box;
        bool (*test)(uint32_t);
    } places[] = {
        {"upper panel", {-250, 214, -200, 218}, isPanelBlue},
        {"score", {-330, 218, -308, 230}, isWhite},
        {"lower panel", {-250, -238, -200, -234}, isPanelBlue},
        {"lives", {-374, -232, -360, -220}, isLightGrey},
        {"destruction gauge", {-392, -40, -388, 40}, isLit},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.what);
        EXPECT_TRUE(anyPixel(alone, place.box, place.test)) << "the display draws it there";
        EXPECT_TRUE(anyPixel(game, place.box, place.test)) << "and it shows over the game";
    }
    const Box otherSide[] = {{200, 196, 250, 200}, {200, -238, 250, -234}, {388, -40, 392, 40}};
    for (const Box& box : otherSide)
        EXPECT_FALSE(anyPixel(alone, box, isLit)) << box.left << "," << box.bottom;

    // The lives icon stands wholly on the screen, in the panel left of its
    // number: none of it touches the screen's edge (the rows below the
    // panel's light rims).
    EXPECT_TRUE(anyPixel(alone, {-396, -234, -375, -218}, isLivesIcon));
    EXPECT_FALSE(anyPixel(alone, {-400, -234, -398, -218}, isLivesIcon));
}

// On a touch screen the pause and missile buttons stand in the top corner
// away from the panels and the fire button in the bottom one, their faces
// whole on the screen; the play field below the upper pair is left clear.
TEST_F(HudGlTest, TheTouchButtonsStandInTheCornersAwayFromThePanels)
{
    engine->input->inputMode = OxaInput::INPUT_TOUCH;
    GLOBAL->configuration.touchFiringMode = 2;
    {
        RoleScope scope(*solo->client);
        HeadlessGame::rootOf(*solo->client)->listPlayers().front()->missiles = 3;
    }
    step(2);
    const std::vector<uint32_t> game = draw(screens());
    keep(game, "hud-touch-game");
    const std::vector<uint32_t> alone = drawHudAlone();
    keep(alone, "hud-touch-alone");
    const struct {
        const char* what;
        Box box;
        bool (*test)(uint32_t);
    } places[] = {
        {"pause button's bars", {291, 200, 297, 220}, isLightGrey},
        {"missile button", {360, 205, 380, 215}, isLit},
        {"fire button", {360, -215, 380, -205}, isLit},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.what);
        EXPECT_TRUE(anyPixel(alone, place.box, place.test));
    }
    EXPECT_FALSE(anyPixel(alone, {268, 0, 400, 140}, isLit)) << "the field below the upper pair";
}

// For a person to look at: the picture as a PPM file in the folder that
// KESTROV_CAPTURE_DIR names, when it is set.
void keepPicture(const MemoryImageFile& picture, const char* name)
{
    const char* folder = std::getenv("KESTROV_CAPTURE_DIR");
    if (!folder)
        return;
    FILE* file = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "P6\n%d %d\n255\n", picture.width, picture.height);
    for (const uint32_t argb : picture.pixels) {
        const unsigned char rgb[3] = {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
        std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
}

// The white pixels of a box of the virtual screen in a picture of it.
int whitePixels(const MemoryImageFile& picture, const Box& box)
{
    int count = 0;
    for (int y = box.bottom; y <= box.top; ++y) {
        for (int x = box.left; x <= box.right; ++x)
            count += isWhite(picture.pixels[size_t(240 - y) * size_t(picture.width) + size_t(400 + x)]) ? 1 : 0;
    }
    return count;
}

PlayerInfo& localPlayerOf(const NetRole& role)
{
    return *HeadlessGame::rootOf(role)->findLocalPlayerInfo();
}

// A peer's copy of the player.
PlayerInfo& playerOn(const NetRole& peer, const PlayerInfo& player)
{
    for (PlayerInfo* copy : HeadlessGame::rootOf(peer)->listPlayers())
        if (copy->playerID == player.playerID)
            return *copy;
    return *HeadlessGame::rootOf(peer)->listPlayers().front();
}

// A network game of four as the first player sees it with every part of
// the display at work: the scoreboard, five pop-ups, the oldest scrolling
// up under the upper panel, a tip and an overheated ship's warning. The
// panel is drawn over the leaving pop-up, so the score reads as well as
// without it.
TEST(HudNetworkGlTest, TheScoreReadsOverAPopupScrollingUnderThePanel)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 4, .bFirstClientShows = true,
                       .windowWidth = GlTestDisplay::WIDTH, .windowHeight = GlTestDisplay::HEIGHT});
    if (!game.displayError.empty())
        GTEST_SKIP() << game.displayError;
    ASSERT_TRUE(game.join());
    GameClient& client = game.client(0);
    const auto alive = [&client] {
        RoleScope scope(client);
        const PlayerObject* ship = localPlayerOf(client).getShip();
        return ship && ship->state == PlayerObject::STATE_ALIVE;
    };
    for (int frame = 0; frame < 10 * 60 && !alive(); ++frame)
        game.step(1);
    ASSERT_TRUE(alive());
    // Every peer alike, so that they still agree.
    for (NetRole* peer : game.peers()) {
        RoleScope scope(*peer);
        int32_t score = 98765432;
        for (PlayerInfo* player : HeadlessGame::rootOf(*peer)->listPlayers()) {
            player->score = score--;
            player->nextExtraLifeScore = std::numeric_limits<int32_t>::max();
        }
    }
    game.step(2);
    ContextHUD& hud = *HeadlessGame::rootOf(client)->gameController->hud;
    {
        RoleScope scope(client);
        hud.displayedScore.setValue(hud.displayedScore.to);
    }
    const Box score{-395, 214, -306, 234};
    const int alone = whitePixels(*game.picture(0), score);
    ASSERT_GT(alone, 40) << "the score's digits";
    PlayerInfo* shown = nullptr;
    {
        RoleScope scope(client);
        shown = &localPlayerOf(client);
    }
    {
        RoleScope scope(game.host());
        PlayerInfo& player = playerOn(game.host(), *shown);
        for (const int32_t type : {PlayerInfo::BONUS_PECKING_ORDER, PlayerInfo::BONUS_EXTRA_LIFE,
                                   PlayerInfo::BONUS_EXTRA_MISSILE, PlayerInfo::BONUS_EARLY_BIRD,
                                   PlayerInfo::BONUS_MULTI_KILL})
            player.rpc_local_giveBonus(type, 1000);
    }
    game.step(60 + 40);
    {
        RoleScope scope(client);
        hud.setMessage(3, u"Collect food to earn missiles. Missiles destroy every enemy on the screen.", 30);
        hud.displayedScore.setValue(hud.displayedScore.to);
    }
    for (NetRole* peer : game.peers()) {
        RoleScope scope(*peer);
        playerOn(*peer, *shown).getShip()->local_setOverheated(true);
    }
    game.step(20);
    ASSERT_EQ(hud.bonusPopups.size(), ContextHUD::POPUPS_SHOWN);
    ASSERT_GT(hud.popupScroll, 10) << "the oldest under the panel";
    const std::unique_ptr<MemoryImageFile> picture = game.picture(0);
    keepPicture(*picture, "hud-network");
    EXPECT_GE(whitePixels(*picture, score), alone * 9 / 10);
}

}  // namespace
