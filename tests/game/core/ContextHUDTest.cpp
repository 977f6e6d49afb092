#include "game/core/ContextHUD.h"

#include "engine/net/NetRole.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/matchmaking/GameClient.h"
#include "game/matchmaking/GameServer.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Kind = GameSetup::Kind;
using Item = ContextHUD::Item;

ContextHUD& hudOf(NetRole& role)
{
    return *HeadlessGame::rootOf(role)->gameController->hud;
}

PlayerInfo& playerOf(NetRole& role, int index)
{
    return *HeadlessGame::rootOf(role)->listPlayers().at(size_t(index));
}

// The client's display as it would draw it now.
std::vector<Item> layoutOf(NetRole& client)
{
    RoleScope scope(client);
    return hudOf(client).layout();
}

const Item* findText(const std::vector<Item>& items, const std::u16string& text, float y)
{
    const auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) {
        return item.kind == Item::TEXT && item.name == text && item.position.y == y;
    });
    return found == items.end() ? nullptr : &*found;
}

TEST(ContextHUDTest, ThePanelSideFollowsTheLanguageAndTheFireButton)
{
    const struct {
        bool bHeadless;
        bool bRightToLeft;
        int gameType;
        int32_t firing;
        int32_t side;
    } cases[] = {
        {false, false, NetRole::GAME_LAN, 0, -1},
        {true, false, NetRole::GAME_LAN, 0, 1},
        {false, true, NetRole::GAME_LOCAL, 0, 1},
        {false, false, NetRole::GAME_LOCAL, 1, 1},
        {false, false, NetRole::GAME_TWO_PLAYERS, 1, -1},
        {false, false, NetRole::GAME_TWO_PLAYERS, 2, 1},
        {false, true, NetRole::GAME_INTERNET, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameType * 10 + c.firing);
        EXPECT_EQ(ContextHUD::sideFor(c.bHeadless, c.bRightToLeft, c.gameType, c.firing), c.side);
    }
}

TEST(ContextHUDTest, HeatLayersFillOneAfterAnother)
{
    EXPECT_EQ(ContextHUD::heatLayerFill(0, 0.96f), 1.0f);
    EXPECT_EQ(ContextHUD::heatLayerFill(0, 0.0f), 0.0f);
    EXPECT_EQ(ContextHUD::heatLayerFill(4, 0.40f), 0.0f);
    EXPECT_GT(ContextHUD::heatLayerFill(4, 0.41f), 0.0f);
    EXPECT_EQ(ContextHUD::heatLayerFill(4, 1.0f), 1.0f);
    EXPECT_NEAR(ContextHUD::heatLayerFill(2, 0.59f), 0.5f, 1e-5f);
}

// A solo game: the panels on the headless client's side (right), the
// score, the heat gauge and the counters; no scoreboard. The host draws
// nothing.
TEST(ContextHUDTest, OnePlayerSeesItsPanelsAndCounters)
{
    HeadlessGame game({.kind = Kind::SOLO});
    ASSERT_TRUE(game.join());
    game.step(30);
    const std::vector<Item> items = layoutOf(game.client(0));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(hudOf(game.client(0)).hudSide, 1);

    const Item& upper = items.front();
    EXPECT_EQ(upper.name, u"hud");
    EXPECT_EQ(upper.position, Vec3(400, 240, 0));
    EXPECT_EQ(upper.scale, Vec3(-1, 1, 1));
    const int heatBars = int(std::count_if(items.begin(), items.end(), [](const Item& item) {
        return item.kind == Item::BAR && item.name == u"hudHeat" && item.position == Vec3(232, 224, 0);
    }));
    EXPECT_EQ(heatBars, ContextHUD::HEAT_LAYERS);

    const Item* score = findText(items, u"0", 224);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->position.x, 308);
    EXPECT_EQ(score->font, ContextHUD::FONT_MEDIUM);
    EXPECT_EQ(score->flags, ContextHUD::ALIGN_LEFT_MIDDLE);

    const Item* lives = findText(items, u"5", -226);
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ(lives->position.x, 466 - 204);
    EXPECT_EQ(lives->colour, 0xC0FFFFFFu);
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const Item& item) { return item.name == u"gui-game-scoreboard"; }),
              0);

    RoleScope host(game.host());
    EXPECT_TRUE(hudOf(game.host()).layout().empty());
}

// Four players over the network: the scoreboard lists each by name in its
// colour, in the order of the player list.
TEST(ContextHUDTest, FourPlayersSeeTheScoreboard)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 4});
    ASSERT_TRUE(game.join());
    game.step(30);
    const std::vector<Item> items = layoutOf(game.client(2));
    const auto board = std::find_if(items.begin(), items.end(), [](const Item& item) { return item.name == u"gui-game-scoreboard"; });
    ASSERT_NE(board, items.end());
    EXPECT_EQ(board->position, Vec3(190, 120, 0));
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const PlayerInfo& player = playerOf(game.client(2), k);
        const Item* name = findText(items, player.playerName, 238 - 24.0f * float(k + 1));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->position.x, 199);
        EXPECT_EQ(name->colour, PlayerInfo::playerID2color(player.playerID));
    }
}

// A score that jumps counts up on screen and never shows more than the
// real one.
TEST(ContextHUDTest, TheScoreCountsUpWithoutPassingTheRealOne)
{
    HeadlessGame game({.kind = Kind::SOLO});
    ASSERT_TRUE(game.join());
    game.step(10);
    {
        RoleScope scope(game.host());
        playerOf(game.host(), 0).rpc_local_addScore(1000);
    }
    int32_t previous = 0;
    bool bCounted = false;
    for (int frame = 0; frame < 90; ++frame) {
        game.step();
        const Item* score = nullptr;
        const std::vector<Item> items = layoutOf(game.client(0));
        for (const Item& item : items) {
            if (item.kind == Item::TEXT && item.position.y == 224)
                score = &item;
        }
        ASSERT_NE(score, nullptr);
        std::u16string digits;
        std::copy_if(score->name.begin(), score->name.end(), std::back_inserter(digits),
                     [](char16_t c) { return c >= u'0' && c <= u'9'; });
        const int32_t shown = std::stoi(std::string(digits.begin(), digits.end()));
        EXPECT_LE(shown, 1000);
        EXPECT_GE(shown, previous);
        bCounted = bCounted || (shown > 0 && shown < 1000);
        previous = shown;
    }
    EXPECT_TRUE(bCounted);
    EXPECT_EQ(previous, 1000);
}

// The beep sounds once when the reserve falls below 0.15 and may sound
// again only after it rose above 0.3.
TEST(ContextHUDTest, TheOverheatBeepRearmsOnlyAboveThirtyPercent)
{
    HeadlessGame game({.kind = Kind::SOLO});
    ASSERT_TRUE(game.join());
    game.step(10);
    const auto setHeat = [&](float value) {
        RoleScope scope(game.host());
        playerOf(game.host(), 0).getShip()->rpc_local_setHeat(value);
    };
    ContextHUD& hud = hudOf(game.client(0));
    EXPECT_TRUE(hud.bOverheatBeepArmed);
    setHeat(0.1f);
    game.step(2);
    EXPECT_FALSE(hud.bOverheatBeepArmed);
    setHeat(0.2f);
    game.step(2);
    EXPECT_FALSE(hud.bOverheatBeepArmed);
    game.step(30);
    EXPECT_TRUE(hud.bOverheatBeepArmed);
}

}  // namespace
