#include "game/core/ContextHUD.h"

#include "engine/app/Oxa.h"
#include "engine/base/Language.h"
#include "engine/media/FontQuad.h"
#include "engine/media/Skin.h"
#include "engine/net/NetRole.h"
#include "game/bosses/BossSuperChickA.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/GameResources.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/core/Wave.h"
#include "game/records/Global.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/effects/SpaceshipVisual.h"
#include "game/enemies/Astronaut.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numbers>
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
// colour, in the order of the player list, a row every 24 units under the
// header, which hangs 2 units below the top edge. Its frame holds the
// header and four rows; the values end a unit from the side edge.
TEST(ContextHUDTest, FourPlayersSeeTheScoreboard)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 4});
    ASSERT_TRUE(game.join());
    game.step(30);
    const std::vector<Item> items = layoutOf(game.client(2));
    const auto board = std::find_if(items.begin(), items.end(), [](const Item& item) { return item.name == u"gui-game-scoreboard"; });
    ASSERT_NE(board, items.end());
    // A headless client's panels stand on the right, so the board is on the
    // left, mirrored, its frame's corner 210 units in and 120 down.
    EXPECT_EQ(board->position, Vec3(-190, 120, 0));
    EXPECT_EQ(board->scale, Vec3(-1, 1, 1));
    const Item* header = findText(items, OXA->language->getText(TextId::SCORE), 238);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->position.x, -199);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const PlayerInfo& player = playerOf(game.client(2), k);
        const Item* name = findText(items, player.playerName, 238 - 24.0f * float(k + 1));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->position.x, -199);
        EXPECT_EQ(name->element, ContextHUD::ELEMENT_SCOREBOARD);
        EXPECT_EQ(name->colour, PlayerInfo::playerID2color(player.playerID));
        const auto value = std::find_if(items.begin(), items.end(), [&](const Item& item) {
            return item.kind == Item::TEXT && item.position == Vec3(-399, name->position.y, 0);
        });
        EXPECT_NE(value, items.end()) << "the score at the row's end";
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

// The display's items of one kind and texture, in drawing order.
std::vector<Item> itemsOf(const std::vector<Item>& items, Item::Kind kind, const std::u16string& name)
{
    std::vector<Item> found;
    std::copy_if(items.begin(), items.end(), std::back_inserter(found),
                 [&](const Item& item) { return item.kind == kind && item.name == name; });
    return found;
}

int alphaOf(const Item& item)
{
    return int(item.colour >> 24);
}

// A game whose client shows it: resources loaded, the panels on the left.
class ShownHUDTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.join());
        // The game settles for two seconds after the opening story.
        game.step(120);
    }
    GameClient& client() { return game.client(0); }
    ContextHUD& hud() { return hudOf(client()); }
    // The client's HUD alone, by the game's frames, so that no banner of the
    // game replaces the test's text mid-way.
    void stepHud(int frames)
    {
        RoleScope scope(client());
        for (int i = 0; i < frames; ++i)
            hud().tick(0, HeadlessGame::FRAME);
    }
    // Every message line empty, then the text on one of them.
    void showOnly(size_t line, std::u16string_view text, double seconds)
    {
        RoleScope scope(client());
        for (size_t i = 0; i < ContextHUD::MESSAGE_LINES; ++i)
            hud().setMessage(i, u"", 0);
        hud().setMessage(line, text, seconds);
    }
    std::vector<Item> sprites() { return itemsOf(layoutOf(client()), Item::SPRITE, u""); }

    HeadlessGame game{{.kind = Kind::SOLO, .bFirstClientShows = true}};
};

// Only with the unlockable: the gauge at the panel's screen edge, filled
// to the damage rate of the last quarter second. A hit of 100 holds it at
// 0.025 + 400 / 8000 while it is recent, then it falls back at 4 per
// second to the stub it always shows; the label beside it tells the rate.
TEST_F(ShownHUDTest, TheDestructionGaugeShowsTheRecentDamageRate)
{
    constexpr float GAUGE_HEIGHT = 104;
    const auto gauge = [this] { return itemsOf(layoutOf(client()), Item::BAR, u"hudDestruction"); };
    const auto labels = [this] {
        std::vector<Item> found;
        for (const Item& item : layoutOf(client())) {
            if (item.kind == Item::TEXT && item.position.x == -389)
                found.push_back(item);
        }
        return found;
    };
    EXPECT_TRUE(gauge().empty()) << "locked";
    for (NetRole* peer : game.peers())
        HeadlessGame::rootOf(*peer)->gameController->unlockables[GameController::UNLOCKABLE_DESTRUCTION_METER] = true;
    game.step(2);
    const std::vector<Item> background = itemsOf(layoutOf(client()), Item::SKIN, u"hudDestruction");
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0].position, Vec3(-390, 0, 0));
    ASSERT_EQ(gauge().size(), 1u);
    EXPECT_TRUE(gauge()[0].bVertical);
    EXPECT_EQ(gauge()[0].scale, Vec3(1, 1, 1));
    EXPECT_NEAR(gauge()[0].progress, 0.025f, 1e-6f) << "the stub without damage";
    EXPECT_TRUE(labels().empty());

    PlayerInfo& player = playerOf(client(), 0);
    player.damageDealt = 100;
    game.step();
    EXPECT_EQ(player.damageDealt, 0) << "the display took the damage";
    // While it falls the level lies between the held one and the stub.
    const struct {
        int frame;
        float lowest;
        float highest;
        const char16_t* label;
    } cases[] = {
        {0, 0.075f, 0.075f, u"\u0004400"},
        {14, 0.075f, 0.075f, u"\u0004400"},
        {20, 0.03f, 0.07f, nullptr},
        {40, 0.025f, 0.025f, nullptr},
    };
    int frame = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        game.step(c.frame - frame);
        frame = c.frame;
        ASSERT_EQ(gauge().size(), 1u);
        EXPECT_GE(gauge()[0].progress, c.lowest - 1e-4f);
        EXPECT_LE(gauge()[0].progress, c.highest + 1e-4f);
        if (!c.label) {
            EXPECT_TRUE(labels().empty());
            continue;
        }
        ASSERT_EQ(labels().size(), 1u);
        const Item label = labels()[0];
        EXPECT_EQ(label.name, c.label);
        EXPECT_NEAR(label.position.y, (c.highest - 0.5f) * GAUGE_HEIGHT, 1e-3f) << "beside the level";
        EXPECT_EQ(label.colour, 0xFF8013EBu) << "the cold end, a little towards the hot one";
        EXPECT_EQ(label.flags, ContextHUD::ALIGN_LEFT_MIDDLE);
    }
    // A full gauge: the label follows the level up to 0.45 of the gauge's
    // height above its middle.
    player.damageDealt = 10000;
    game.step();
    ASSERT_EQ(labels().size(), 1u);
    EXPECT_NEAR(labels()[0].position.y, 0.45f * GAUGE_HEIGHT, 1e-3f);
}

// Each character of a middle line flies in from 64 units to the right,
// stretched eightfold, the second half a second after the first of two;
// it holds, then leaves to the left as it fades over the last quarter
// second of its time.
TEST_F(ShownHUDTest, AMessageLinesCharactersFlyInOneAfterAnotherAndLeaveToTheLeft)
{
    showOnly(1, u"AB", 2.0);
    stepHud(60);
    const std::vector<Item> held = sprites();
    ASSERT_EQ(held.size(), 2u);
    const Vec3 first = held[0].position;
    EXPECT_GT(held[1].position.x, first.x);
    EXPECT_GT(first.y, 50) << "the block centred on the line's origin";
    EXPECT_EQ(alphaOf(held[0]), 255);

    showOnly(1, u"AB", 2.0);
    const struct {
        int frame;
        size_t glyphs;
        float shift;
        float stretch;
        int alpha;
        int secondAlpha;
    } cases[] = {
        {6, 2, 64 * 0.36f, 8 - 7 * 0.64f, 163, 0},
        {15, 2, 0, 1, 255, 0},
        {36, 2, 0, 1, 255, 163},
        {90, 2, 0, 1, 255, 255},
        {111, 2, -64 * 0.16f, 1 + 7 * 0.16f, 214, 255},
        {122, 1, 0, 0, 0, 255},
        {151, 0, 0, 0, 0, 0},
    };
    int frame = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        stepHud(c.frame - frame);
        frame = c.frame;
        const std::vector<Item> glyphs = sprites();
        ASSERT_EQ(glyphs.size(), c.glyphs);
        if (c.glyphs == 2) {
            const float width = c.shift < 0 ? (c.stretch - 1) * glyphs[0].sprite->pSkin->width : 0;
            // Where the game's clock stands when the message starts (a join
            // a round trip later moves it) shifts the glyphs by hundredths.
            EXPECT_NEAR(glyphs[0].position.x, first.x + c.shift - width, 0.1f);
            EXPECT_NEAR(glyphs[0].scale.x, c.stretch, 2e-3f);
            EXPECT_NEAR(alphaOf(glyphs[0]), c.alpha, 1);
            EXPECT_EQ(glyphs[0].position.y, first.y);
        }
        if (c.glyphs > 0) {
            EXPECT_NEAR(alphaOf(glyphs.back()), c.secondAlpha, 1);
        }
    }
}

// The tip line shows whole lines that stand on the bottom edge, fading in
// over the first second and out over the last.
TEST_F(ShownHUDTest, TheTipLineFadesInAndOutStandingOnTheBottomEdge)
{
    showOnly(3, u"Mind the gap", 4.0);
    const struct {
        int frame;
        int alpha;
    } cases[] = {{30, 127}, {120, 255}, {210, 127}};
    int frame = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        stepHud(c.frame - frame);
        frame = c.frame;
        const std::vector<Item> items = itemsOf(layoutOf(client()), Item::SPRITE, u"Mind the gap");
        ASSERT_EQ(items.size(), 1u);
        EXPECT_NEAR(alphaOf(items[0]), c.alpha, 1);
        EXPECT_EQ(items[0].position.y, float(GLOBAL->fontSmall->fontHeightScaled) - 240) << "on the bottom edge";
        EXPECT_LT(items[0].position.x, -10) << "centred";
    }
    stepHud(31);
    EXPECT_TRUE(sprites().empty());
    EXPECT_TRUE(itemsOf(layoutOf(client()), Item::SPRITE, u"Mind the gap").empty());
}

// A ship under a panel in a corner of the field changes nothing of the
// panel: its picture and texts keep their own colours in every frame.
TEST_F(ShownHUDTest, APanelKeepsItsColoursOverAShip)
{
    const GameController& controller = *HeadlessGame::rootOf(client())->gameController;
    const float screenPerUnit = 240 / controller.viewRect[1];
    const auto itemsOf = [this](ContextHUD::Element element) {
        std::vector<Item> found;
        for (const Item& item : layoutOf(client())) {
            if (item.element == element)
                found.push_back(item);
        }
        return found;
    };
    PlayerObject& ship = *playerOf(client(), 0).getShip();
    const float z = ship.drawnPosition.z;
    // The middle of a panel's part on the screen, in the field.
    const auto under = [&](ContextHUD::Element element) {
        const ContextHUD::Box screen = ContextHUD::screenBox();
        const ContextHUD::Box frame = ContextHUD::boundsOf(itemsOf(element).front());
        const float x = (std::max(frame.left, screen.left) + std::min(frame.right, screen.right)) / 2;
        const float y = (std::max(frame.bottom, screen.bottom) + std::min(frame.top, screen.top)) / 2;
        return Vec3{x / screenPerUnit, y / screenPerUnit, z};
    };
    // The counters are drawn in 0xC0FFFFFF, everything else opaque.
    const auto partColour = [](const Item& item) {
        return item.kind == Item::TEXT && item.font == ContextHUD::FONT_SMALL ? 0xC0FFFFFFu : 0xFFFFFFFFu;
    };
    for (const ContextHUD::Element panel : {ContextHUD::ELEMENT_LOWER_PANEL, ContextHUD::ELEMENT_UPPER_PANEL}) {
        SCOPED_TRACE(panel);
        ship.drawnPosition = under(panel);
        stepHud(30);
        const std::vector<Item> items = itemsOf(panel);
        ASSERT_GE(items.size(), 2u) << "the frame and what it holds";
        for (const Item& item : items)
            EXPECT_EQ(item.colour, partColour(item)) << std::string(item.name.begin(), item.name.end());
    }
}

// The items along the top of the screen, the scoreboard of a network game
// among them, stand at the back of the field where a turned view looks
// down and to the side: a ship under one of them changes none of their
// colours.
TEST(ContextHUDTest, TheTopItemsKeepTheirColoursWhileAShipIsUnderThem)
{
    constexpr int KEY_UP = 200;
    constexpr int KEY_DOWN = 208;
    constexpr int KEY_LEFT = 203;
    constexpr int KEY_RIGHT = 205;
    constexpr float PI = std::numbers::pi_v<float>;
    HeadlessGame game({.kind = Kind::NETWORK, .players = 1, .bFirstClientShows = true});
    ASSERT_TRUE(game.join());
    game.shipsOnlyWatch();
    for (NetRole* peer : game.peers())
        HeadlessGame::rootOf(*peer)->gameController->unlockables[GameController::UNLOCKABLE_PROGRESS_INDICATOR] = true;
    GameClient& client = game.client(0);
    const GameController& controller = *HeadlessGame::rootOf(client)->gameController;
    // The bar shows while the wave's enemies fly.
    while (controller.state != GameController::STATE_WAVE_RUNNING && game.time < 30)
        game.step();
    const auto itemsOf = [&client](ContextHUD::Element element) {
        std::vector<Item> items;
        for (const Item& item : layoutOf(client)) {
            if (item.element == element)
                items.push_back(item);
        }
        return items;
    };
    // Whether the ship's picture, upright, lies under the item's frame.
    const auto shipUnder = [&](const Item& frame) {
        RoleScope scope(client);
        const float screenPerUnit = 240 / controller.viewRect[1];
        const PlayerObject& ship = *playerOf(client, 0).getShip();
        const Vec3 at = ship.drawnPosition * screenPerUnit;
        const Skin& picture = *ship.visual->pSkin;
        const float r = std::max(picture.width, picture.height) * ship.visual->scale.x / 2 * screenPerUnit;
        return ContextHUD::boundsOf(frame).overlaps({at.x - r, at.y - r, at.x + r, at.y + r});
    };
    const auto steer = [&game](float viewAngle, std::initializer_list<int> keys) {
        {
            RoleScope scope(game.host());
            HeadlessGame::rootOf(game.host())->gameController->rpc_local_setViewAngle(viewAngle, 100.0f);
        }
        for (const int key : keys)
            game.input(0).holdKey(key);
        game.step(3 * 60);
        for (const int key : keys)
            game.input(0).releaseKey(key);
        game.step(30);
    };
    const struct {
        float viewAngle;
        std::initializer_list<int> keys;
        ContextHUD::Element under;
    } cases[] = {
        {1.5f * PI, {KEY_UP}, ContextHUD::ELEMENT_WAVE_PROGRESS},
        {1.25f * PI, {KEY_DOWN, KEY_LEFT}, ContextHUD::ELEMENT_NONE},
        {1.25f * PI, {KEY_UP, KEY_RIGHT}, ContextHUD::ELEMENT_SCOREBOARD},
        {1.75f * PI, {KEY_UP, KEY_LEFT}, ContextHUD::ELEMENT_UPPER_PANEL},
        {1.75f * PI, {KEY_DOWN, KEY_RIGHT}, ContextHUD::ELEMENT_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewAngle / PI) + " pi, under " + std::to_string(c.under));
        steer(c.viewAngle, c.keys);
        for (const ContextHUD::Element element :
             {ContextHUD::ELEMENT_UPPER_PANEL, ContextHUD::ELEMENT_WAVE_PROGRESS, ContextHUD::ELEMENT_SCOREBOARD}) {
            SCOPED_TRACE(element);
            const std::vector<Item> items = itemsOf(element);
            ASSERT_GE(items.size(), 2u) << "the frame and what it holds";
            ASSERT_EQ(shipUnder(items.front()), element == c.under);
            for (const Item& item : items)
                EXPECT_EQ(item.colour >> 24, 0xFFu) << std::string(item.name.begin(), item.name.end());
        }
    }
}

// The display shows in every state of the game, before the story opens
// and while a saved game resumes as well as in play.
TEST_F(ShownHUDTest, TheDisplayShowsInEveryStateOfTheGame)
{
    GameController& controller = *HeadlessGame::rootOf(client())->gameController;
    const int32_t kept = controller.state;
    for (int32_t state = GameController::STATE_RESUMING; state <= GameController::STATE_END; ++state) {
        SCOPED_TRACE(state);
        controller.state = state;
        const std::vector<Item> items = layoutOf(client());
        for (const ContextHUD::Element panel : {ContextHUD::ELEMENT_UPPER_PANEL, ContextHUD::ELEMENT_LOWER_PANEL}) {
            EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                                    [panel](const Item& item) { return item.element == panel; }));
        }
    }
    controller.state = kept;
}

// The first boss wave opens with a lone astronaut, whose health is all the
// wave's enemies have until the giant chick comes in 11.5 s after its death:
// the bar counts the damage to every enemy of the wave so far, so it reads
// full with no boss on the screen, and then the astronaut's share of both,
// 2000 of 62000.
TEST(ContextHUDTest, TheFirstBossWavesBarIsFullBetweenTheAstronautAndTheBoss)
{
    HeadlessGame game({.kind = Kind::SOLO, .startWave = 9, .bFirstClientShows = true});
    ASSERT_TRUE(game.join());
    game.shipsOnlyWatch();
    const GameController& host = *HeadlessGame::rootOf(game.host())->gameController;
    const GameController& shown = *HeadlessGame::rootOf(game.client(0))->gameController;
    const auto barText = [&game]() -> std::u16string {
        for (const Item& item : layoutOf(game.client(0))) {
            if (item.element == ContextHUD::ELEMENT_WAVE_PROGRESS && item.kind == Item::TEXT)
                return item.name;
        }
        return u"";
    };
    const auto boss = [](const GameController& controller) {
        for (BasicLink* link = controller.enemies->firstChild; link; link = link->next) {
            if (dynamic_cast<BossSuperChickA*>(static_cast<OxaBase*>(link)))
                return true;
        }
        return false;
    };
    Astronaut* astronaut = nullptr;
    while (!astronaut && game.time < 30) {
        game.step();
        astronaut = host.enemies ? dynamic_cast<Astronaut*>(static_cast<OxaBase*>(host.enemies->firstChild)) : nullptr;
    }
    ASSERT_NE(astronaut, nullptr);
    game.step(30);
    EXPECT_EQ(barText(), u"") << "nothing done yet";
    const int32_t health = astronaut->health;
    EXPECT_EQ(health, 2000);
    for (int hits = 0; hits < 100 && astronaut->isAlive(); ++hits) {
        RoleScope scope(game.host());
        auto* circle = static_cast<CollisionCircle*>(astronaut->circles.firstChild);
        circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), health, int32_t(DAMAGE_SHOT),
                                     astronaut->position.x, astronaut->position.y, Unsent(astronaut->position.z));
    }
    game.step(60);
    for (int second = 0; second < 10 && !boss(shown); ++second) {
        SCOPED_TRACE(second);
        EXPECT_EQ(barText(), u"100.00%");
        game.step(60);
    }
    while (!boss(shown) && game.time < 60)
        game.step();
    ASSERT_TRUE(boss(shown));
    game.step(2);
    EXPECT_EQ(shown.waveStats.totalEnemyHealth, health + BossSuperChickA::HEALTH);
    EXPECT_EQ(barText(), u"3.23%");
}

// A message that the host sends reaches the client's line in the
// client's language, drawn over everything else.
TEST_F(ShownHUDTest, TheControllersMessagesReachTheLines)
{
    {
        RoleScope scope(game.host());
        HeadlessGame::rootOf(game.host())
            ->gameController->rpc_local_setMessage(GameController::MESSENGER_TIP, 0, u"Hello", 3.0f);
    }
    game.step(30);
    const std::vector<Item> items = layoutOf(client());
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().kind, Item::SPRITE);
    EXPECT_EQ(items.back().name, u"Hello");
}

// A tip that the host builds from the game's texts keeps their colours: the
// codes colour the words and are not printed.
TEST_F(ShownHUDTest, ABuiltTipDrawsItsColourCodes)
{
    {
        RoleScope scope(game.host());
        HeadlessGame::rootOf(game.host())
            ->gameController->rpc_local_setMessage(GameController::MESSENGER_TIP, 0,
                                                   u"Press \u001E{ffff00}Space\u001E{000001} to open fire.", 3.0f);
    }
    game.step(60);
    std::u16string shown;
    const Item* key = nullptr;
    const std::vector<Item> items = layoutOf(client());
    for (const Item& item : items) {
        if (item.kind != Item::SPRITE || item.name.empty())
            continue;
        shown += item.name;
        if (item.name.find(u"Space") != std::u16string::npos)
            key = &item;
    }
    EXPECT_EQ(shown.find(u'{'), std::u16string::npos) << std::string(shown.begin(), shown.end());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->colour & 0xFFFFFFu, 0xFFFF00u);
}

}  // namespace
