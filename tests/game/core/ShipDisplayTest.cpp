#include "engine/media/BlendingCamera.h"
#include "engine/media/GlTestDisplay.h"
#include "engine/media/Skin.h"
#include "engine/media/Texture.h"
#include "game/records/Global.h"
#include "game/core/ContextHUD.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/weapons/AddonHalo.h"
#include "game/effects/BonusNotification.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/LaserBeam.h"
#include "engine/media/FontQuad.h"
#include "game/effects/FloatingText.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/ShardBurst.h"
#include "game/effects/SpriteEffects.h"
#include "game/effects/SpaceshipVisual.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "harness/HeadlessGame.h"
#include "harness/PilotedGame.h"
#include "harness/ShipsInSight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

using Kind = GameSetup::Kind;
constexpr int FRAMES_PER_SECOND = 60;

GameController& controllerOf(const NetRole& role)
{
    return *HeadlessGame::rootOf(role)->gameController;
}

PlayerInfo& firstPlayerOf(const NetRole& role)
{
    return *HeadlessGame::rootOf(role)->listPlayers().front();
}

PlayerObject& shipOf(const NetRole& role)
{
    return *firstPlayerOf(role).getShip();
}

bool runUntilAlive(HeadlessGame& game)
{
    for (int frame = 0; frame < 10 * FRAMES_PER_SECOND; ++frame) {
        if (shipOf(game.host()).state == PlayerObject::STATE_ALIVE &&
            shipOf(game.client(0)).state == PlayerObject::STATE_ALIVE)
            return true;
        game.step();
    }
    return false;
}

template <class Effect>
int countEffects(const OxaBase& list)
{
    int count = 0;
    for (BasicLink* link = list.firstChild; link; link = link->next)
        count += dynamic_cast<const Effect*>(static_cast<OxaBase*>(link)) ? 1 : 0;
    return count;
}

// The showing client's ship wears its player's flame: in a network game
// the second player's orange, with the hull tinted towards it; the headless
// client and the host make no picture.
TEST(ShipDisplayTest, TheShipFliesWithTheFlameOfItsPlayer)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2, .bFirstClientShows = true});
    GLOBAL->configuration.detail = 1;
    ASSERT_TRUE(game.join());
    ASSERT_TRUE(runUntilAlive(game));
    game.step(FRAMES_PER_SECOND);

    EXPECT_EQ(shipOf(game.host()).visual, nullptr) << "the host draws nothing";
    EXPECT_EQ(shipOf(game.client(1)).visual, nullptr) << "a headless client draws nothing";
    const MyRootObject& shown = *HeadlessGame::rootOf(game.client(0));
    for (const PlayerInfo* player : shown.listPlayers()) {
        const SpaceshipVisual* visual = player->getShip()->visual.get();
        ASSERT_NE(visual, nullptr);
        const Texture* flames = effects::findTexture(u"exhaustSpaceship");
        EXPECT_EQ(visual->exhaust.pSkin, flames->skins.at(size_t(player->playerID))) << player->playerID;
        EXPECT_NE(visual->color, 0xFFFFFFFFu) << "tinted in a network game";
        EXPECT_GE(visual->exhaust.widthScale, 1.0f) << "the resting flame at least";
        EXPECT_EQ(visual->position.x, player->getShip()->drawnPosition.x);
    }
}

// The career's engine colours give the first player their number; the
// next player takes the lowest free one.
TEST(ShipDisplayTest, TheFirstPlayerFliesTheEngineColourSwitchedOn)
{
    const struct {
        int unlockable;
        int32_t first;
        int32_t second;
    } cases[] = {{-1, 0, 1}, {0, 1, 0}, {1, 2, 0}, {2, 3, 0}};
    for (const auto& c : cases) {
        HeadlessGame game({.kind = Kind::NETWORK, .players = 1});
        {
            RoleScope scope(game.host());
            GameController& controller = controllerOf(game.host());
            if (c.unlockable >= 0)
                controller.unlockables[size_t(GameController::UNLOCKABLE_GREEN_ENGINE + c.unlockable)] = true;
        }
        game.addLatePlayer();
        ASSERT_TRUE(game.join());
        const std::vector<PlayerInfo*> players = HeadlessGame::rootOf(game.host())->listPlayers();
        ASSERT_EQ(players.size(), 2u);
        EXPECT_EQ(players[0]->playerID, c.first) << c.unlockable;
        EXPECT_EQ(players[1]->playerID, c.second) << c.unlockable;
    }
}

// A hit ship bursts into fireballs, debris, shards and a blast and shakes
// the view where the game is shown; an overheated gun says so above it.
TEST(ShipDisplayTest, AHitShipExplodesAndShakesTheView)
{
    HeadlessGame game({.kind = Kind::SOLO, .bFirstClientShows = true});
    GLOBAL->configuration.detail = 1;
    ASSERT_TRUE(game.join());
    ASSERT_TRUE(runUntilAlive(game));
    // The halo of a ship that flew in protects it for three seconds.
    game.step(4 * FRAMES_PER_SECOND);
    const GameController& client = controllerOf(game.client(0));
    {
        RoleScope scope(game.host());
        for (PlayerInfo* player : HeadlessGame::rootOf(game.host())->listPlayers())
            player->getShip()->rpc_local_setOverheated(true);
        PlayerObject& ship = shipOf(game.host());
        ship.takeDamage(nullptr, 1, 0, ship.position.x, ship.position.y, 0, nullptr);
    }
    for (int frame = 0; frame < 10 && shipOf(game.client(0)).state != PlayerObject::STATE_DYING; ++frame)
        game.step();
    ASSERT_EQ(shipOf(game.client(0)).state, PlayerObject::STATE_DYING);
    EXPECT_GE(countEffects<FireballBurst>(*client.upperEffects), 1);
    EXPECT_GE(countEffects<DebrisBurst>(*client.upperEffects), 1);
    EXPECT_GE(countEffects<ShardBurst>(*client.upperEffects), 1);
    EXPECT_GE(countEffects<ExplosionBurst>(*client.upperEffects), 1);
    EXPECT_EQ(countEffects<FloatingText>(*client.upperEffects), 1) << "OVERHEAT!";
    EXPECT_GT(client.blenderContext->blendingCamera()->shakeDuration, 0.0);
    EXPECT_EQ(countEffects<ExplosionBurst>(*controllerOf(game.host()).upperEffects), 0);
}

// The overheat warnings rising in the controller's upper effects.
std::vector<FloatingText*> warningsOf(const GameController& controller)
{
    std::vector<FloatingText*> warnings;
    for (BasicLink* link = controller.upperEffects->firstChild; link; link = link->next) {
        if (auto* warning = dynamic_cast<FloatingText*>(static_cast<OxaBase*>(link)))
            warnings.push_back(warning);
    }
    return warnings;
}

// A warning's width as drawn, in the font scaled by the view.
float warningWidth(const FloatingText& warning)
{
    FontQuad& font = *GLOBAL->fontMedium;
    int w = 0;
    int h = 0;
    font.measureLine(w, h, false, nullptr, 0, warning.text);
    return float(w) * font.scale.x * warning.scale.x;
}

// Two ships that run hot together at the view's right edge show their
// warnings whole inside the view, each 20 units over its own ship: one
// is printed over the other where the ships are, not moved above it.
TEST(ShipDisplayTest, OverheatWarningsStayInTheViewOverTheirShips)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2, .bFirstClientShows = true});
    ASSERT_TRUE(game.join());
    ASSERT_TRUE(runUntilAlive(game));
    GameClient& client = game.client(0);
    const GameController& controller = controllerOf(client);
    RoleScope scope(client);
    for (PlayerInfo* player : HeadlessGame::rootOf(client)->listPlayers()) {
        player->getShip()->drawnPosition = {controller.viewRect[2] - 5, 0, 0};
        player->getShip()->local_setOverheated(true);
    }
    const std::vector<FloatingText*> warnings = warningsOf(controller);
    ASSERT_EQ(warnings.size(), 2u);
    for (const FloatingText* warning : warnings) {
        const float width = warningWidth(*warning);
        EXPECT_GE(warning->position.x - width / 2, controller.viewRect[0]);
        EXPECT_LE(warning->position.x + width / 2, controller.viewRect[2]);
        EXPECT_EQ(warning->position.y, 20.0f) << "over its ship";
    }
}

// The pale, bluish pixels of the early bird's panel over the dark field,
// in the top left of an 800 x 480 picture, under the score's panel, where
// the first pop-up rests.
int panelPixels(const MemoryImageFile& picture)
{
    int count = 0;
    for (int y = 40; y < 70; ++y) {
        for (int x = 10; x < 180; ++x) {
            const uint32_t p = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
            const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            count += r + g + b > 180 && b > r ? 1 : 0;
        }
    }
    return count;
}

// A bonus shows its panel on the player's screen from its second frame,
// stays a second and scrolls away within the next.
TEST(ShipDisplayTest, ABonusPanelShowsForItsSecond)
{
    HeadlessGame game({.kind = Kind::SOLO, .bFirstClientShows = true, .windowWidth = GlTestDisplay::WIDTH,
                       .windowHeight = GlTestDisplay::HEIGHT});
    if (!game.displayError.empty())
        GTEST_SKIP() << game.displayError;
    ASSERT_TRUE(game.join());
    ASSERT_TRUE(runUntilAlive(game));
    const int before = panelPixels(*game.picture(0));
    {
        RoleScope scope(game.host());
        firstPlayerOf(game.host()).rpc_local_giveBonus(PlayerInfo::BONUS_EARLY_BIRD, 0);
    }
    game.step(2);
    const ContextHUD& hud = *controllerOf(game.client(0)).hud;
    ASSERT_EQ(hud.bonusPopups.size(), 1u);
    EXPECT_EQ(hud.bonusPopups.front()->side, hud.hudSide);
    EXPECT_FALSE(hud.bonusPopups.front()->valueText.empty()) << "the points";
    game.step(FRAMES_PER_SECOND / 2);
    const int shown = panelPixels(*game.picture(0));
    EXPECT_GT(shown, before + 100) << before;
    game.step(FRAMES_PER_SECOND / 2);
    EXPECT_EQ(hud.bonusPopups.size(), 1u) << "still there after a second";
    game.step(FRAMES_PER_SECOND + 10);
    EXPECT_TRUE(hud.bonusPopups.empty());
    EXPECT_LT(panelPixels(*game.picture(0)), shown / 2);
}

// The keys that steer a ship along the screen's axes, by the way they push.
constexpr int KEY_UP = 200;
constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_DOWN = 208;
constexpr float HARDEST_KICK = 16.0f;

// Host: a halo keeps whatever the first wave throws from the ship.
void shieldFirstShip(HeadlessGame& game)
{
    RoleScope scope(game.host());
    auto* halo = new AddonHalo;
    game.host().registerObject(halo);
    halo->rpc_local_construct(&firstPlayerOf(game.host()), 3600.0);
    halo->rpc_local_netPostReplicate();
    halo->rpc_local_netPostInitialState();
    shipOf(game.host()).addons->rpc_local_addChild(halo);
}

// Every peer sets the view, as a wave's set-up does.
void setView(HeadlessGame& game, float zoom, float angle)
{
    for (NetRole* peer : game.peers()) {
        RoleScope scope(*peer);
        controllerOf(*peer).local_setZoom(zoom, 4.0f);
    }
    RoleScope scope(game.host());
    controllerOf(game.host()).rpc_local_setViewAngle(angle, 100.0f);
}

// Steers the first ship into a corner of the field, the keys held until
// it has crossed the field at the keys' top speed, and lets go.
void steerInto(HeadlessGame& game, int sideways, int upwards)
{
    const std::array<int, 2> keys{sideways < 0 ? KEY_LEFT : KEY_RIGHT, upwards < 0 ? KEY_DOWN : KEY_UP};
    const std::array<float, 4>& field = controllerOf(game.host()).playRect;
    const float seconds = (field[2] - field[0]) / firstPlayerOf(game.host()).maxKeySpeed + 1;
    for (const int key : keys)
        game.input(0).holdKey(key);
    game.step(int(seconds * FRAMES_PER_SECOND));
    for (const int key : keys)
        game.input(0).releaseKey(key);
    game.step(FRAMES_PER_SECOND / 2);
}

// In the upright view, turned views and zoomed-out ones alike, a ship
// reaches every corner of the play rectangle and no further: the host
// places it there and its player's screen shows it there.
TEST(ShipDisplayTest, AShipFliesToTheCornersOfThePlayRectangleInEveryView)
{
    HeadlessGame game({.kind = Kind::SOLO});
    ASSERT_TRUE(game.join());
    ASSERT_TRUE(runUntilAlive(game));
    shieldFirstShip(game);
    const float pi = std::numbers::pi_v<float>;
    const struct {
        float zoom;
        float angle;
    } views[] = {{1, pi / 2}, {1, 0}, {1, 5 * pi / 4}, {1, 3 * pi / 2}, {2, pi / 2}, {2.5f, pi}, {1.5f, 3 * pi / 4}};
    for (const auto& view : views) {
        setView(game, view.zoom, view.angle);
        for (const int sideways : {-1, 1}) {
            for (const int upwards : {-1, 1}) {
                steerInto(game, sideways, upwards);
                const GameController& host = controllerOf(game.host());
                const std::array<float, 4>& field = host.playRect;
                const Vec3 corner{field[sideways < 0 ? 0 : 2], field[upwards < 0 ? 3 : 1], 0};
                SCOPED_TRACE("zoom " + std::to_string(view.zoom) + ", view angle " + std::to_string(view.angle) +
                             ", corner " + std::to_string(corner.x) + ", " + std::to_string(corner.y));
                ASSERT_NEAR(host.viewRect[2], view.zoom * 400, 0.01f) << "the zoom has arrived";
                const Vec3 placed = shipOf(game.host()).target;
                EXPECT_NEAR(placed.x, corner.x, 0.5f);
                EXPECT_NEAR(placed.y, corner.y, 0.5f);
                RoleScope scope(game.client(0));
                const Vec3 shown = shipOf(game.client(0)).shownPosition;
                EXPECT_NEAR(shown.x, corner.x, 0.5f) << "on the player's screen";
                EXPECT_NEAR(shown.y, corner.y, 0.5f) << "on the player's screen";
            }
        }
    }
    EXPECT_EQ(game.compareAll(), "");
}

// A ship that fires in a corner of its field is kicked back by its gun and
// drawn where the kick puts it, straight back and past the field's edge
// too, no farther than the hardest kick of any gun.
TEST(ShipDisplayTest, AGunsKickDrawsTheShipBackByTheRecoil)
{
    HeadlessGame game({.kind = Kind::SOLO, .bFirstClientShows = true});
    ASSERT_TRUE(game.join());
    ASSERT_TRUE(runUntilAlive(game));
    // Out of the fly-in's halo.
    game.step(4 * FRAMES_PER_SECOND);
    for (const int key : {KEY_DOWN, KEY_LEFT})
        game.input(0).holdKey(key);
    game.step(2 * FRAMES_PER_SECOND);
    game.input(0).holdKey(HeadlessGame::KEY_FIRE);
    GameClient& client = game.client(0);
    const GameController& controller = controllerOf(client);
    const PlayerObject& ship = shipOf(client);
    float lowest = 0;
    for (int frame = 0; frame < FRAMES_PER_SECOND && ship.state == PlayerObject::STATE_ALIVE; ++frame) {
        game.step();
        RoleScope scope(client);
        const Vec3 shown = ship.shownPosition;
        const Vec3 drawn = ship.drawnPosition;
        EXPECT_NEAR(drawn.x, shown.x, 0.01f) << frame;
        EXPECT_LE(drawn.y, shown.y + 0.01f) << frame;
        EXPECT_GE(drawn.y, shown.y - HARDEST_KICK) << frame;
        lowest = std::min(lowest, drawn.y - controller.playRect[3]);
    }
    EXPECT_LT(lowest, -1.0f) << "the kick took the ship past the field's bottom edge";
}

// Three players, flown by pilots, keep their ships in sight on every screen
// through the giant chick's fight, which zooms the view out, and the fenced
// rings, where the pilots wait together in a corner: every ship with lives
// left is inside the view whenever it is not exploding or flying in, and
// none lies long under another ship drawn over it.
TEST(ShipDisplayTest, EveryLivingShipStaysInSightOfEveryPlayer)
{
    const struct {
        int wave;
        double seconds;
    } fights[] = {{9, 60}, {47, 45}};
    for (const auto& fight : fights) {
        SCOPED_TRACE("wave " + std::to_string(fight.wave));
        PilotedGame piloted(
            {.kind = Kind::NETWORK, .players = 3, .startWave = fight.wave, .bFirstClientShows = true});
        ASSERT_TRUE(piloted.join());
        ShipsInSight sight(piloted.game);
        for (int frame = 0; frame < int(fight.seconds * FRAMES_PER_SECOND); ++frame) {
            piloted.fly();
            piloted.game.step();
            sight.watch();
        }
        EXPECT_EQ(sight.firstOutOfView, "");
        EXPECT_LT(sight.longestCovered, ShipsInSight::LONGEST_COVERED) << sight.longestCoveredAt;
    }
}

// The view turns slowly at first, fastest half way and settles gently.
TEST(ShipDisplayTest, TheViewTurnsAlongAnEasedCurve)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 1});
    ASSERT_TRUE(game.join());
    GameController& host = controllerOf(game.host());
    const float quarterTurn = std::numbers::pi_v<float> / 2;
    const float from = host.viewAngle;
    {
        RoleScope scope(game.host());
        host.rpc_local_setViewAngle(from + quarterTurn, 1.0f);
    }
    const auto share = [&] { return (host.viewAngle - from) / quarterTurn; };
    game.step(FRAMES_PER_SECOND / 4);
    EXPECT_NEAR(share(), 0.146f, 0.03f) << "a quarter of the time, a seventh of the way";
    game.step(FRAMES_PER_SECOND / 4);
    EXPECT_NEAR(share(), 0.5f, 0.03f);
    game.step(FRAMES_PER_SECOND / 2);
    EXPECT_NEAR(share(), 1.0f, 2e-3f);
}

// The effects of a kind in a list that were not in it in the frame before.
template <class Effect>
class NewEffects {
public:
    explicit NewEffects(const OxaBase& list) : list(list) {}

    std::vector<const Effect*> take()
    {
        std::set<const Effect*> now;
        std::vector<const Effect*> fresh;
        for (BasicLink* link = list.firstChild; link; link = link->next) {
            if (const auto* effect = dynamic_cast<const Effect*>(static_cast<OxaBase*>(link))) {
                now.insert(effect);
                if (!seen.contains(effect))
                    fresh.push_back(effect);
            }
        }
        seen.swap(now);
        return fresh;
    }

private:
    const OxaBase& list;
    std::set<const Effect*> seen;
};

const AddonHalo* haloOf(const PlayerObject& ship)
{
    for (BasicLink* link = ship.addons ? ship.addons->firstChild : nullptr; link; link = link->next) {
        if (const auto* halo = dynamic_cast<const AddonHalo*>(static_cast<OxaBase*>(link)))
            return halo;
    }
    return nullptr;
}

// Over a late link the owner draws its ship where the host applies its
// input now, well ahead of where the game places it while it moves. The
// halo of the ship flying in, the flash of every shot of its gun and the
// laser's beams stand on the ship as its owner draws it, in every frame.
TEST(ShipDisplayTest, AShipsOwnHaloFlashesAndBeamsStandOnItAsItsOwnerDrawsIt)
{
    constexpr float FEW_UNITS = 4;
    constexpr float NEAR_SHIP = 150;
    HeadlessGame game({.kind = Kind::NETWORK,
                       .players = 1,
                       .delay = 0.075,
                       .jitter = 0.015,
                       .bFirstClientShows = true});
    GLOBAL->configuration.detail = 1;
    ASSERT_TRUE(game.join());
    game.shipsOnlyWatch();
    GameClient& client = game.client(0);
    const PlayerObject& ship = shipOf(client);
    const GameController& shown = controllerOf(client);
    const auto muzzleApart = [&](const Vec3& at, float forward) {
        return (at - (ship.drawnPosition + GameObject::angleToDirection(ship.angle) * forward)).length();
    };
    // Back and forth across the field, a second each way.
    const auto fly = [&](int frame) {
        const bool bLeft = frame / FRAMES_PER_SECOND % 2 == 0;
        game.input(0).holdKey(bLeft ? KEY_LEFT : KEY_RIGHT);
        game.input(0).releaseKey(bLeft ? KEY_RIGHT : KEY_LEFT);
    };

    int haloFrames = 0;
    for (int frame = 0; frame < 6 * FRAMES_PER_SECOND; ++frame) {
        fly(frame);
        game.step();
        const AddonHalo* halo = haloOf(ship);
        if (!halo)
            continue;
        ++haloFrames;
        EXPECT_LT((halo->position - ship.drawnPosition).length(), FEW_UNITS) << "halo, frame " << frame;
        EXPECT_LT((halo->glow.position - ship.drawnPosition).length(), FEW_UNITS) << "glow, frame " << frame;
    }
    EXPECT_GT(haloFrames, 2 * FRAMES_PER_SECOND) << "the ship flew in with its halo";

    const struct {
        const char* name;
        int32_t weapon;
    } guns[] = {{"machine gun", 7}, {"laser", 2}};
    for (const auto& gun : guns) {
        SCOPED_TRACE(gun.name);
        {
            RoleScope scope(game.host());
            shipOf(game.host()).rpc_local_installWeapon(gun.weapon, 0);
        }
        NewEffects<FlashSprite> flashes(*shown.upperEffects);
        NewEffects<LaserBeam> beams(*shown.middleEffects);
        game.input(0).holdKey(HeadlessGame::KEY_FIRE);
        int shots = 0;
        float farthestAhead = 0;
        for (int frame = 0; frame < 2 * FRAMES_PER_SECOND; ++frame) {
            fly(frame);
            game.step();
            farthestAhead = std::max(farthestAhead, (ship.drawnPosition - ship.position).length());
            for (const FlashSprite* flash : flashes.take()) {
                // Hits on the enemies flash too, far up the field.
                const float nearShip = std::min((flash->position - ship.position).length(),
                                                (flash->position - ship.drawnPosition).length());
                if (nearShip > NEAR_SHIP)
                    continue;
                ++shots;
                // Made at the muzzle as the shot goes, before the gun kicks the ship back.
                EXPECT_LT(muzzleApart(flash->position, 10), HARDEST_KICK) << "flash, frame " << frame;
            }
            for (const LaserBeam* beam : beams.take()) {
                ++shots;
                EXPECT_LT(muzzleApart(beam->muzzleFlare->position, 12), HARDEST_KICK) << "beam, frame " << frame;
            }
        }
        game.input(0).releaseKey(HeadlessGame::KEY_FIRE);
        game.step(FRAMES_PER_SECOND / 2);
        EXPECT_GT(shots, 3);
        EXPECT_GT(farthestAhead, 2 * HARDEST_KICK) << "the owner drew its ship ahead of the game's place";
    }
    EXPECT_EQ(game.runInAgreement(20), "");
}

}  // namespace
