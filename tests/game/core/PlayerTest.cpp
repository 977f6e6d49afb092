#include "engine/app/Oxa.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/base/TextId.h"
#include "engine/net/NetRecorder.h"
#include "engine/net/NetRole.h"
#include "game/core/CollisionCircle.h"
#include "game/core/GameController.h"
#include "game/core/GameObject.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/core/ContextChatInput.h"
#include "game/core/Navigator.h"
#include "game/effects/FloatingText.h"
#include "game/enemies/Chick.h"
#include "game/records/GameUtil.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/weapons/Weapon.h"
#include "harness/HeadlessGame.h"
#include "harness/HostileFiles.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Kind = GameSetup::Kind;

constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_UP = 200;
constexpr int KEY_DOWN = 208;
constexpr int KEY_SPACE = 57;
constexpr int KEY_D = 32;

PlayerInfo& playerOf(NetRole& role, int index)
{
    return *HeadlessGame::rootOf(role)->listPlayers().at(size_t(index));
}

PlayerObject& shipOf(NetRole& role, int index)
{
    PlayerObject* ship = playerOf(role, index).getShip();
    EXPECT_NE(ship, nullptr);
    return *ship;
}

// Runs until every ship of the host is alive and no longer shielded by the
// halo it flew in with, comparing every peer on the way.
void flyIn(HeadlessGame& game)
{
    for (int frame = 0; frame < 5 * 60; ++frame) {
        ASSERT_EQ(game.stepAndCompare(), "");
        bool bAllAlive = true;
        for (int i = 0; i < game.clientCount(); ++i) {
            const PlayerObject& ship = shipOf(game.host(), i);
            bAllAlive = bAllAlive && ship.state == PlayerObject::STATE_ALIVE && !ship.isShielded();
        }
        if (bAllAlive)
            return;
    }
    FAIL() << "the ships never flew in";
}

// A rock that only stands in the way: crashing into it is what kills a
// ship here.
class Rock : public GameObject {
public:
    OXA_DECLARE_CLASS()
};
OXA_REGISTER_CLASS(Rock, GameObject);

// Host: a rock on the ship's way, in the controller's hit list.
Rock* placeRock(HeadlessGame& game, const Vec3& at)
{
    RoleScope scope(game.host());
    GameController& controller = *HeadlessGame::rootOf(game.host())->gameController;
    auto* rock = new Rock;
    THEROLE->registerObject(rock);
    rock->setPosition(at.x, at.y, 0);
    auto* circle = new CollisionCircle;
    THEROLE->registerObject(circle);
    circle->rpc_local_construct(rock, 0.0f, 0.0f, Unsent(0), 30.0f);
    circle->bInsideField = true;
    rock->registerCollisionCircles(controller.enemyHitList);
    controller.enemies->rpc_local_addChild(rock);
    return rock;
}

// Host: a chick that one blow kills, hovering at the point, as a wave
// script makes one.
Chick* placeChick(HeadlessGame& game, const Vec3& at)
{
    RoleScope scope(game.host());
    auto* chick = new Chick;
    GameController::registerNew(chick);
    chick->rpc_local_construct();
    chick->rpc_local_setHealth(1, -1);
    chick->rpc_local_netPostReplicate();
    chick->rpc_local_netPostInitialState();
    HeadlessGame::rootOf(game.host())->gameController->enemies->rpc_local_addChild(chick);
    chick->navigator->rpc_local_jumpTo(at.x, at.y, Unsent(at.z), 0.0f, static_cast<GameObject*>(nullptr));
    return chick;
}

// Nothing moves a rock, so every client's copy stands where the host put
// it once the copy has arrived.
void placeRockCopies(HeadlessGame& game, const Rock& rock)
{
    for (int i = 0; i < game.clientCount(); ++i) {
        for (int frame = 0; frame < 30 && !game.client(i).findObject(rock.objectUID); ++frame)
            game.step();
        auto* copy = dynamic_cast<Rock*>(game.client(i).findObject(rock.objectUID));
        ASSERT_NE(copy, nullptr);
        copy->setPosition(rock.position.x, rock.position.y, 0);
    }
}

class PlayerGameTest : public ::testing::Test {
protected:
    void start(const GameSetup& setup)
    {
        game.reset();
        game = std::make_unique<HeadlessGame>(setup);
        ASSERT_TRUE(game->join());
        flyIn(*game);
    }

    PlayerInfo& hostPlayer(int index = 0) { return playerOf(game->host(), index); }
    PlayerObject& hostShip(int index = 0) { return shipOf(game->host(), index); }

    std::unique_ptr<HeadlessGame> game;
};

// The keys move the ship on the host, the owner shows it there too, and the
// clients agree on everything discrete; the player's fire button reaches
// the host's weapon as one press.
TEST_F(PlayerGameTest, AScriptedPlayerFliesAndFires)
{
    start({.kind = Kind::NETWORK, .players = 2});
    const Vec3 before = hostShip().target;
    const Vec3 other = hostShip(1).target;
    game->input(0).holdKey(KEY_RIGHT);
    game->input(0).holdKey(KEY_UP);
    ASSERT_EQ(game->runInAgreement(20), "");
    game->input(0).releaseKey(KEY_RIGHT);
    game->input(0).releaseKey(KEY_UP);
    ASSERT_EQ(game->runInAgreement(10), "");
    const Vec3 after = hostShip().target;
    EXPECT_GT(after.x, before.x + 100);
    EXPECT_GT(after.y, before.y + 100);
    EXPECT_EQ(hostShip(1).target, other);
    EXPECT_NEAR(shipOf(game->client(0), 0).target.x, after.x, 1.0f) << "the owner shows its ship where the host has it";

    int presses = 0;
    int heldFrames = 0;
    game->input(0).holdKey(KEY_SPACE);
    for (int frame = 0; frame < 30; ++frame) {
        game->step();
        presses += hostPlayer().buttons[BUTTON_FIRE].pressed ? 1 : 0;
        heldFrames += hostPlayer().buttons[BUTTON_FIRE].held ? 1 : 0;
    }
    EXPECT_EQ(presses, 1);
    EXPECT_GT(heldFrames, 20);
    EXPECT_EQ(hostShip().getWeapon()->playerOwnerOrNull(), &hostPlayer());
    EXPECT_FALSE(playerOf(game->host(), 1).buttons[BUTTON_FIRE].held) << "only the owner's ship fires";
}

// A crash in state 3 kills; the ship waits, flies in from behind the
// screen's edge and is alive again two seconds later, with one life less on
// every peer.
TEST_F(PlayerGameTest, ACrashCostsALifeAndTheShipFliesBackIn)
{
    start({.kind = Kind::NETWORK, .players = 1});
    Rock* rock = placeRock(*game, hostShip().target);
    game->step();
    EXPECT_EQ(hostShip().state, PlayerObject::STATE_DYING);
    EXPECT_EQ(hostPlayer().lives, PlayerInfo::START_LIVES - 1);
    EXPECT_EQ(HeadlessGame::rootOf(game->host())->gameController->waveStats.livesLost, 1);

    placeRockCopies(*game, *rock);
    ASSERT_EQ(game->runInAgreement(2), "");
    EXPECT_EQ(playerOf(game->client(0), 0).lives, PlayerInfo::START_LIVES - 1);
    EXPECT_EQ(shipOf(game->client(0), 0).state, PlayerObject::STATE_DYING);

    game->step(125);
    EXPECT_EQ(hostShip().state, PlayerObject::STATE_FLYING_IN) << "the rock is still there, but the ship is not hit";
    EXPECT_LT(hostShip().recoil.value, 0) << "it slides in from behind";
    EXPECT_TRUE(hostShip().isShielded()) << "under the entry halo";
    EXPECT_TRUE(shipOf(game->client(0), 0).isShielded());
    EXPECT_NE(hostShip().superWeapon, nullptr);
    {
        RoleScope scope(game->host());
        rock->destroy();
    }
    game->step(60);
    EXPECT_EQ(hostShip().state, PlayerObject::STATE_ALIVE);
}

// A ship on its last life rams a chick: the chick dies from a ship that
// still flies, so its points count on the host as on the clients, and then
// the ship is out of lives everywhere.
TEST_F(PlayerGameTest, ARamStrikesTheEnemyBeforeTheShip)
{
    start({.kind = Kind::NETWORK, .players = 2});
    {
        RoleScope scope(game->host());
        hostPlayer().rpc_local_setLives(1);
    }
    const Chick* chick = placeChick(*game, hostShip().target);
    const int chickId = chick->objectUID;
    ASSERT_EQ(game->runInAgreement(2), "");
    EXPECT_EQ(game->host().findObject(chickId), nullptr);
    EXPECT_GT(hostPlayer().score, 0);
    EXPECT_TRUE(hostPlayer().bOutOfLives);
    for (int i = 0; i < game->clientCount(); ++i) {
        EXPECT_EQ(playerOf(game->client(i), 0).score, hostPlayer().score) << "client " << i;
        EXPECT_EQ(game->client(i).findObject(chickId), nullptr) << "client " << i;
    }
}

TEST_F(PlayerGameTest, ADyingShipsWeaponLosesPower)
{
    // Where no formation flies while the ship dies five times.
    start({.kind = Kind::NETWORK, .players = 1, .startWave = 17});
    const struct {
        int32_t before;
        int32_t after;
    } cases[] = {{12, 7}, {8, 4}, {6, 3}, {1, 0}, {0, 0}};
    {
        RoleScope scope(game->host());
        hostPlayer().rpc_local_setLives(10);
    }
    for (const auto& row : cases) {
        SCOPED_TRACE(row.before);
        {
            RoleScope scope(game->host());
            hostShip().rpc_local_installWeapon(7, row.before);
            hostShip().takeDamage(nullptr, 1, DAMAGE_SHOT, 0, 0, 0, nullptr);
        }
        ASSERT_EQ(game->runInAgreement(2), "");
        EXPECT_EQ(hostShip().getWeapon()->getPowerLevel(), row.after);
        EXPECT_EQ(shipOf(game->client(0), 0).getWeapon()->getPowerLevel(), row.after);
        flyIn(*game);
    }
    EXPECT_EQ(hostPlayer().lives, 5);
}

// In a solo game the last life leaves the ship dying for good; in a network
// game it waits until fire is pressed and then flies without scoring.
TEST_F(PlayerGameTest, TheLastLifeEndsTheShipsPlay)
{
    for (Kind kind : {Kind::SOLO, Kind::NETWORK}) {
        SCOPED_TRACE(int(kind));
        start({.kind = kind, .players = 1});
        {
            RoleScope scope(game->host());
            hostPlayer().rpc_local_setLives(1);
            hostShip().takeDamage(nullptr, 1, DAMAGE_SHOT, 0, 0, 0, nullptr);
        }
        game->step(90);
        EXPECT_TRUE(hostPlayer().bOutOfLives);
        EXPECT_TRUE(playerOf(game->client(0), 0).bOutOfLives);
        EXPECT_EQ(hostShip().state, kind == Kind::SOLO ? PlayerObject::STATE_DYING : PlayerObject::STATE_OUT_OF_LIVES);
    }
}

// The game is lost in the frame in which the last player still flying
// loses the last life, and not while anyone has a life left.
TEST_F(PlayerGameTest, TheGameIsLostWhenEveryPlayerIsOutOfLives)
{
    using State = GameController::State;
    start({.kind = Kind::NETWORK, .players = 2});
    const GameController& controller = *HeadlessGame::rootOf(game->host())->gameController;
    for (int frame = 0; frame < 30 * 60 && controller.state != State::STATE_WAVE_RUNNING; ++frame)
        game->step();
    ASSERT_EQ(controller.state, State::STATE_WAVE_RUNNING);
    game->shipsOnlyWatch();
    const auto loseLastLife = [&](int player) {
        RoleScope scope(game->host());
        hostPlayer(player).rpc_local_setLives(1);
        hostShip(player).takeDamage(nullptr, 1, DAMAGE_SHOT, 0, 0, 0, nullptr);
    };
    loseLastLife(0);
    game->step(90);
    EXPECT_EQ(controller.state, State::STATE_WAVE_RUNNING);
    // Only the peer of the player without lives learns how to fly along.
    const std::u16string zombie = OXA->language->getText(TextId::TIPZOMBIE);
    EXPECT_EQ(HeadlessGame::rootOf(game->client(0))->gameController->messageLines[3].text, zombie);
    EXPECT_NE(HeadlessGame::rootOf(game->client(1))->gameController->messageLines[3].text, zombie);
    loseLastLife(1);
    game->step(90);
    for (NetRole* peer : game->peers())
        EXPECT_GE(HeadlessGame::rootOf(*peer)->gameController->state, State::STATE_GAME_LOST);
}

TEST_F(PlayerGameTest, AShipThatIsNotAliveIsNotHurt)
{
    game = std::make_unique<HeadlessGame>(GameSetup{.kind = Kind::SOLO});
    ASSERT_TRUE(game->join());
    game->step(70);
    ASSERT_EQ(hostShip().state, PlayerObject::STATE_FLYING_IN);
    {
        RoleScope scope(game->host());
        EXPECT_EQ(hostShip().takeDamage(nullptr, 10, DAMAGE_SHOT, 0, 0, 0, nullptr), 0);
    }
    game->step(60);
    ASSERT_EQ(hostShip().state, PlayerObject::STATE_ALIVE);
    {
        RoleScope scope(game->host());
        EXPECT_EQ(hostShip().takeDamage(nullptr, 10, DAMAGE_SHOT, 0, 0, 0, nullptr), 0) << "the entry halo shields it";
    }
    game->step(2 * 60);
    ASSERT_FALSE(hostShip().isShielded());
    RoleScope scope(game->host());
    EXPECT_EQ(hostShip().takeDamage(nullptr, 10, DAMAGE_SHOT, 0, 0, 0, nullptr), 10);
    EXPECT_EQ(hostShip().takeDamage(nullptr, 10, DAMAGE_SHOT, 0, 0, 0, nullptr), 0) << "the second hit of a frame";
}

// A lost ship flies in on every peer from 50 units beyond the screen's edge
// behind it, a quarter of the screen's half diagonal in from where the ray
// back from it leaves the outer field, and slides to where its player steers:
// nothing is put back to an edge, not from the middle of the field, the
// bottom edge or a corner.
TEST_F(PlayerGameTest, ALostShipFliesInFromBeyondTheScreensEdgeToWhereItsPlayerSteers)
{
    start({.kind = Kind::NETWORK, .players = 2});
    const GameController& host = *HeadlessGame::rootOf(game->host())->gameController;
    ASSERT_NEAR(host.viewAngle, PI_F / 2, 1e-6f) << "the field is upright: behind the ship is down";
    const std::array<float, 4>& view = host.viewRect;
    const float quarterDiagonal = 0.25f * std::hypot((view[2] - view[0]) / 2, (view[1] - view[3]) / 2);
    const float jumpY = host.playRectOuter[3] + quarterDiagonal;
    const float slide = jumpY - view[3] + 50;
    const struct {
        const char* where;
        std::array<int, 2> keys;
        int frames;
    } cases[] = {
        {"up and to the left", {KEY_UP, KEY_LEFT}, 30},
        {"on the bottom edge", {KEY_DOWN, 0}, 120},
        {"in the bottom left corner", {KEY_DOWN, KEY_LEFT}, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        for (const int key : c.keys)
            if (key)
                game->input(0).holdKey(key);
        game->step(c.frames);
        for (const int key : c.keys)
            if (key)
                game->input(0).releaseKey(key);
        game->step(20);
        const Vec3 lost = hostShip(0).target;
        {
            RoleScope scope(game->host());
            hostShip(0).takeDamage(nullptr, 1, DAMAGE_SHOT, 0, 0, 0, nullptr);
        }
        std::vector<bool> seenEntering(game->peers().size(), false);
        for (int frame = 0; frame < 4 * 60; ++frame) {
            ASSERT_EQ(game->stepAndCompare(), "");
            for (size_t peer = 0; peer < game->peers().size(); ++peer) {
                RoleScope scope(*game->peers()[peer]);
                const PlayerObject& ship = shipOf(*game->peers()[peer], 0);
                if (ship.state != PlayerObject::STATE_FLYING_IN || seenEntering[peer])
                    continue;
                seenEntering[peer] = true;
                EXPECT_NEAR(ship.recoil.from, -slide, 1.0f) << "peer " << peer;
            }
        }
        for (size_t peer = 0; peer < seenEntering.size(); ++peer)
            EXPECT_TRUE(seenEntering[peer]) << "peer " << peer;
        EXPECT_EQ(hostShip(0).state, PlayerObject::STATE_ALIVE);
        for (NetRole* peer : game->peers()) {
            RoleScope scope(*peer);
            EXPECT_NEAR(shipOf(*peer, 0).target.x, lost.x, 0.5f);
            EXPECT_NEAR(shipOf(*peer, 0).target.y, lost.y, 0.5f);
        }
    }
}

// Two players at one keyboard: each set of keys moves its own ship only.
TEST_F(PlayerGameTest, TwoPlayersOnOneComputerEachSteerTheirOwnShip)
{
    start({.kind = Kind::TWO_ON_ONE_COMPUTER});
    const Vec3 first = hostShip(0).target;
    const Vec3 second = hostShip(1).target;
    game->input(0).holdKey(KEY_LEFT);
    game->step(30);
    game->input(0).releaseKey(KEY_LEFT);
    game->step(10);
    EXPECT_LT(hostShip(0).target.x, first.x - 50);
    EXPECT_EQ(hostShip(1).target, second);

    game->input(1).holdKey(KEY_D);
    game->step(30);
    game->input(1).releaseKey(KEY_D);
    game->step(10);
    EXPECT_GT(hostShip(1).target.x, second.x + 50);
    EXPECT_FALSE(playerOf(game->client(1), 1).bPointerControl) << "the second player never steers with the mouse";
    EXPECT_EQ(game->compareAll(), "");
}

// The host takes a client's input only for the client's own player, and
// keeps every value in its range.
TEST_F(PlayerGameTest, AClientSteersOnlyItsOwnShipAndOnlyInsideTheField)
{
    start({.kind = Kind::NETWORK, .players = 2});
    const Vec3 victim = hostPlayer(0).inputPosition;
    NetRole& hostile = game->client(1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int round = 0; round < 5; ++round) {
        RoleScope scope(hostile);
        playerOf(hostile, 0).rpc_server_setInput(0.0f, 0.0f, Unsent(0), 5000.0f, -5000.0f, Unsent(0), true, true, true, 30, 65);
        ASSERT_EQ(game->runInAgreement(1), "");
    }
    EXPECT_EQ(hostPlayer(0).inputPosition, victim);
    EXPECT_FALSE(hostPlayer(0).buttons[BUTTON_MISSILE].held);

    // What arrives is kept in range as it arrives.
    RoleScope scope(game->host());
    PlayerInfo& own = hostPlayer(1);
    own.server_setInput(nan, 1e30f, Unsent(0), 5000.0f, nan, Unsent(0), false, false, false, 9999, -4);
    const auto& rect = HeadlessGame::rootOf(game->host())->gameController->playRect;
    EXPECT_EQ(own.inputPosition.x, rect[2]);
    EXPECT_EQ(own.inputPosition.y, 0.0f);
    EXPECT_EQ(own.inputTarget.x, 0.0f);
    EXPECT_TRUE(std::isfinite(own.inputTarget.y));
    EXPECT_EQ(own.inputKey, 0);
    EXPECT_EQ(own.inputChar, 0);
}

// Counters and the rules that connect them, run on the host and seen by
// every peer.
TEST_F(PlayerGameTest, CountersFollowTheirRulesOnEveryPeer)
{
    start({.kind = Kind::NETWORK, .players = 1});
    const auto onHost = [this](auto call) {
        RoleScope scope(game->host());
        call(hostPlayer());
    };
    const auto everywhere = [this](auto check) {
        ASSERT_EQ(game->runInAgreement(2), "");
        check(hostPlayer());
        check(playerOf(game->client(0), 0));
    };

    onHost([](PlayerInfo& p) { p.rpc_local_addScore(999999); });
    everywhere([](const PlayerInfo& p) { EXPECT_EQ(p.lives, 5); });
    onHost([](PlayerInfo& p) { p.rpc_local_addScore(1); });
    everywhere([](const PlayerInfo& p) {
        EXPECT_EQ(p.score, 1050000) << "the extra life's own bonus";
        EXPECT_EQ(p.lives, 6);
        EXPECT_EQ(p.nextExtraLifeScore, 2000000);
    });

    onHost([](PlayerInfo& p) { p.rpc_local_setFood(49); });
    everywhere([](const PlayerInfo& p) { EXPECT_EQ(p.missiles, 0); });
    onHost([](PlayerInfo& p) { p.rpc_local_setFood(50); });
    everywhere([](const PlayerInfo& p) {
        EXPECT_EQ(p.missiles, 1);
        EXPECT_EQ(p.food, 0);
    });

    onHost([](PlayerInfo& p) { p.rpc_local_setLives(0); });
    onHost([](PlayerInfo& p) { p.rpc_local_addScore(500); });
    everywhere([](const PlayerInfo& p) {
        EXPECT_TRUE(p.bOutOfLives);
        EXPECT_EQ(p.score, 1050000);
    });
    onHost([](PlayerInfo& p) { p.rpc_local_setLives(3); });
    everywhere([](const PlayerInfo& p) { EXPECT_EQ(p.lives, 0) << "out of lives for good"; });
}

// With the points indicator unlocked, a player's screen shows the green
// "+N" over whichever ship scored, its own or another player's.
TEST_F(PlayerGameTest, PointsShowOverTheScoringShipOnEveryScreen)
{
    start({.kind = Kind::NETWORK, .players = 2, .bFirstClientShows = true});
    GameController& shown = *HeadlessGame::rootOf(game->client(0))->gameController;
    for (GameController* controller : {&shown, HeadlessGame::rootOf(game->host())->gameController})
        controller->unlockables[GameController::UNLOCKABLE_POINTS_INDICATOR] = true;
    for (const int scorer : {0, 1}) {
        SCOPED_TRACE(scorer);
        const int32_t points = 250 + scorer;
        {
            RoleScope scope(game->host());
            hostPlayer(scorer).rpc_local_addScore(points);
        }
        game->step(3);
        const FloatingText* text = nullptr;
        for (const BasicLink* link = shown.upperEffects->firstChild; link; link = link->next) {
            const auto* each = dynamic_cast<const FloatingText*>(static_cast<const OxaBase*>(link));
            text = each && each->text == formatString(u"+%d", points) ? each : text;
        }
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->color, 0xFF00FF00u);
        EXPECT_NEAR(text->position.x, shipOf(game->client(0), scorer).drawnPosition.x, 1.0f);
    }
}

// A chain closes a second after its last kill; four kills or more give the
// multi-kill bonus, unless a missile flew in the wave. Only a wave's first
// kill in its first five seconds is an early bird.
TEST_F(PlayerGameTest, KillChainsAndTheEarlyBird)
{
    start({.kind = Kind::SOLO});
    GameController& controller = *HeadlessGame::rootOf(game->host())->gameController;
    const auto kills = [&](int count, int32_t missilesUsed) {
        RoleScope scope(game->host());
        controller.waveStats.missilesUsed = missilesUsed;
        controller.waveStats.enemiesKilled = 1;
        for (int i = 0; i < count; ++i)
            hostPlayer().registerKill();
    };
    const struct {
        int kills;
        int32_t missilesUsed;
        int32_t points;
        int32_t largest;
    } cases[] = {{3, 0, 0, 3}, {4, 0, 400, 4}, {6, 1, 0, 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.kills);
        controller.waveStats.largestMultikill = 0;
        const int32_t before = hostPlayer().score;
        kills(row.kills, row.missilesUsed);
        game->step(75);
        EXPECT_EQ(hostPlayer().score - before, row.points);
        EXPECT_EQ(controller.waveStats.largestMultikill, row.largest);
        EXPECT_EQ(hostPlayer().killChain, 0);
    }

    const int32_t before = hostPlayer().score;
    {
        RoleScope scope(game->host());
        controller.waveStats.enemiesKilled = 0;
        controller.waveStats.time = 2.0;
        controller.planet = 2;
        hostPlayer().registerKill();
        controller.waveStats.enemiesKilled = 1;
        hostPlayer().registerKill();
    }
    EXPECT_EQ(hostPlayer().score - before, 3000);
}

// The reserve refills at 0.35 a second; once empty the weapon stays blocked
// until the reserve is full again.
TEST_F(PlayerGameTest, AnEmptyReserveBlocksTheWeaponUntilItIsFull)
{
    start({.kind = Kind::NETWORK, .players = 1});
    {
        RoleScope scope(game->host());
        hostShip().rpc_local_setHeat(0.0f);
    }
    game->step(2);
    EXPECT_TRUE(hostShip().isOverheated());
    game->step(2 * 60);
    EXPECT_TRUE(hostShip().isOverheated());
    EXPECT_NEAR(hostShip().getHeat(), 0.7f, 0.02f);
    game->step(60);
    EXPECT_FALSE(hostShip().isOverheated());
    ASSERT_EQ(game->runInAgreement(2), "");
    EXPECT_FALSE(shipOf(game->client(0), 0).isOverheated());
}

// A press shorter than a network tick still reaches the host: one pressed
// edge with the message that carries it, one released edge with the next;
// so does a tap that is over before the keyboard is read.
TEST_F(PlayerGameTest, AShortPressReachesTheHostAsOnePressAndOneRelease)
{
    start({.kind = Kind::NETWORK, .players = 1});
    for (const bool bTap : {false, true}) {
        int presses = 0;
        int releases = 0;
        if (bTap) {
            game->input(0).tapKey(KEY_SPACE);
        } else {
            game->input(0).holdKey(KEY_SPACE);
            game->step();
            game->input(0).releaseKey(KEY_SPACE);
        }
        for (int frame = 0; frame < 20; ++frame) {
            game->step();
            presses += hostPlayer().buttons[BUTTON_FIRE].pressed ? 1 : 0;
            releases += hostPlayer().buttons[BUTTON_FIRE].released ? 1 : 0;
        }
        EXPECT_EQ(presses, 1) << bTap;
        EXPECT_EQ(releases, 1) << bTap;
    }
}

// While the chat line is open every key is the chat's: the gun, the
// satellites, the missile and the pause stay as they were on the host, also
// in the frame in which Enter or Escape closes the line. Once it is closed
// the keys fly the ship again.
TEST_F(PlayerGameTest, TheOpenChatLineTakesEveryKey)
{
    constexpr int KEY_M = 50;
    constexpr int KEY_ENTER = 28;
    constexpr int KEY_ESCAPE = 1;
    start({.kind = Kind::NETWORK, .players = 2, .bFirstClientShows = true});
    MyRootObject& client = *HeadlessGame::rootOf(game->client(0));
    for (const int closing : {KEY_ENTER, KEY_ESCAPE}) {
        client.chatBar.input = std::make_unique<ContextChatInput>();
        const int32_t missiles = hostPlayer().missiles;
        bool bFlown = false;
        for (const int key : {KEY_SPACE, KEY_M, closing})
            game->input(0).holdKey(key);
        for (int frame = 0; frame < 30; ++frame) {
            if (frame == 10) {
                for (const int key : {KEY_SPACE, KEY_M, closing})
                    game->input(0).releaseKey(key);
            }
            game->step();
            for (const ButtonEdges& button : hostPlayer().buttons)
                bFlown = bFlown || button.held || button.pressed;
        }
        EXPECT_EQ(client.chatBar.input, nullptr) << closing;
        EXPECT_FALSE(bFlown) << closing;
        EXPECT_EQ(hostPlayer().missiles, missiles) << closing;
        EXPECT_EQ(HeadlessGame::rootOf(game->host())->contextOverlay, nullptr) << closing;
    }
    game->input(0).holdKey(KEY_SPACE);
    game->step(10);
    EXPECT_TRUE(hostPlayer().buttons[BUTTON_FIRE].held);
    EXPECT_EQ(game->runInAgreement(2), "");
}

// A ship's state changes travel as every game object's, yet the ship has
// a state-change call of its own: a client that receives either runs the
// ship's entry actions. Entering the dying state takes a life, switches the
// circles off and falls due to the dead state.
TEST(PlayerStateCallTest, AClientRunsTheShipsEntryActionsFromEitherStateChangeCall)
{
    for (const char16_t* name : {u"GameObject::local_onStateChange", u"PlayerObject::local_onStateChange"}) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(name)));
        HeadlessGame game({.kind = Kind::NETWORK, .players = 1});
        ASSERT_TRUE(game.join());
        flyIn(game);
        NetRole& client = game.client(0);
        PlayerObject& ship = shipOf(client, 0);
        const int32_t lives = playerOf(client, 0).lives;
        const RuntimeClass* record = RuntimeClassManager::getInstance()->findById(RuntimeClass::idOfName(name));
        ASSERT_NE(record, nullptr) << "no call class is registered under this name";
        const std::unique_ptr<RPC> change(static_cast<RPC*>(record->factory()));
        change->target = &ship;
        OxaBase::RPC_local_setState enter;
        enter.target = &ship;
        enter.arguments = {PlayerObject::STATE_DYING};
        for (RPC* call : {static_cast<RPC*>(&enter), change.get()}) {
            RoleScope scope(client);
            ASSERT_TRUE(client.processCommands(*HeadlessGame::callCommand(client, *call)));
        }
        EXPECT_EQ(playerOf(client, 0).lives, lives - 1);
        EXPECT_FALSE(ship.getHitCircle()->bActive);
        EXPECT_EQ(ship.stateGoto, PlayerObject::STATE_DEAD);
    }
}

// A recording may create a ship that no construction ever fills and then
// change its state, send it to a state or steer it: the entry actions would
// reach for the player, add-ons and docks it lacks, so the playback refuses
// those calls, or runs no entry action, and plays on.
TEST(PlayerPlaybackTest, APlaybackRefusesCallsToAShipThatWasNeverConstructed)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 1});
    ASSERT_TRUE(game.join());
    HostileFiles::HollowRecording recording(game, testUserFolder() + "hollow-ship.traffic");
    auto* hollow = recording.name<PlayerObject>(900001);
    PlayerObject::RPC_local_setTarget steer;
    steer.target = hollow;
    steer.arguments = {100.0f, 100.0f, false};
    recording.call(steer);
    for (const int32_t state : {PlayerObject::STATE_DEAD, PlayerObject::STATE_FLYING_IN,
                                PlayerObject::STATE_DYING, PlayerObject::STATE_OUT_OF_LIVES}) {
        OxaBase::RPC_local_setState enter;
        enter.target = hollow;
        enter.arguments = {state};
        recording.call(enter);
        GameObject::RPC_local_onStateChange change;
        change.target = hollow;
        recording.call(change);
    }
    for (const int32_t state : {PlayerObject::STATE_FLYING_IN, PlayerObject::STATE_DYING}) {
        OxaBase::RPC_local_gotoState go;
        go.target = hollow;
        go.arguments = {state, 0.0};
        recording.call(go);
    }
    EXPECT_GT(recording.playBack(120), 0);
}

TEST(PlayerInfoTest, ColoursByPlayerNumber)
{
    EXPECT_EQ(PlayerInfo::playerID2color(0), 0xFFFF00FFu);
    EXPECT_EQ(PlayerInfo::playerID2color(3), 0xFF0080FFu);
    EXPECT_EXIT(PlayerInfo::playerID2color(4), ::testing::ExitedWithCode(255), "playerID < 4");
}

TEST(PlayerInputTest, KeysAccelerateAndFrictionBringsTheShipToRest)
{
    const float a = keyAcceleration(2);
    EXPECT_EQ(a, 6144.0f);
    Vec3 velocity;
    for (int frame = 0; frame < 60; ++frame)
        velocity = stepKeyVelocity(velocity, {1, -1, 0}, a, 512, 1.0f / 60);
    EXPECT_EQ(velocity, Vec3(512, -512, 0)) << "capped per axis";
    for (int frame = 0; frame < 10; ++frame)
        velocity = stepKeyVelocity(velocity, {}, a, 512, 1.0f / 60);
    EXPECT_EQ(velocity, Vec3(0, 0, 0)) << "friction stops at rest without overshooting";
}

}  // namespace
