#include "engine/net/NetRole.h"
#include "game/core/GameController.h"
#include "game/core/MessageViewer.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyGroup.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Kind = GameSetup::Kind;

MyRootObject& rootOf(const NetRole& role)
{
    return *HeadlessGame::rootOf(role);
}

// Every enemy that can die, in groups too, dies at once.
void killEveryEnemy(OxaBase& list)
{
    for (BasicLink* link = list.firstChild; link; link = link->next) {
        auto* enemy = dynamic_cast<Enemy*>(static_cast<OxaBase*>(link));
        if (dynamic_cast<EnemyGroup*>(enemy))
            killEveryEnemy(*enemy);
        else if (enemy && !enemy->bDead)
            enemy->rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
    }
}

std::vector<std::u16string> messagesOf(const GameClient& client)
{
    return {client.messageViewer->lines.begin(), client.messageViewer->lines.end()};
}

struct GameCase {
    const char* name;
    GameSetup setup;
    int players;
};

void PrintTo(const GameCase& game, std::ostream* out)
{
    *out << game.name;
}

class GameKinds : public ::testing::TestWithParam<GameCase> {};

TEST_P(GameKinds, EveryPeerBuildsTheSameRootAndAgreesForSixHundredTicks)
{
    HeadlessGame game(GetParam().setup);
    ASSERT_TRUE(game.join());
    for (NetRole* peer : game.peers()) {
        ASSERT_NE(peer->root, nullptr);
        EXPECT_EQ(peer->root->objectUID, 1);
        EXPECT_EQ(rootOf(*peer).countPlayers(), GetParam().players);
        EXPECT_NE(rootOf(*peer).gameController, nullptr);
    }
    EXPECT_EQ(game.runInAgreement(600), "");
    // The last comparison: every client against the host's state after the
    // frame that the client played.
    const std::vector<uint64_t>& hashes = game.comparedHashes;
    ASSERT_EQ(int(hashes.size()), game.clientCount() + 1);
    for (const uint64_t hash : hashes)
        EXPECT_EQ(hash, hashes.front());
}

INSTANTIATE_TEST_SUITE_P(
    Games, GameKinds,
    // The network games start in the second star system, where the players'
    // guns are weaker than the waves expect and power-ups fall in.
    ::testing::Values(GameCase{"Solo", {.kind = Kind::SOLO}, 1},
                      GameCase{"TwoOnOneComputer", {.kind = Kind::TWO_ON_ONE_COMPUTER}, 2},
                      GameCase{"HostAndFourPlayers", {.kind = Kind::NETWORK, .players = 4, .startWave = 17}, 4},
                      GameCase{"TwoPlayersOverUdp",
                               {.kind = Kind::NETWORK, .players = 2, .bUdp = true, .startWave = 17},
                               2}),
    [](const auto& info) { return std::string(info.param.name); });

class RootTest : public ::testing::Test {
protected:
    explicit RootTest(GameSetup setup = {.kind = Kind::NETWORK, .players = 3}) : game(setup) {}

    void SetUp() override { ASSERT_TRUE(game.join()); }

    MyRootObject& hostRoot() { return rootOf(game.host()); }

    HeadlessGame game;
};

TEST_F(RootTest, PlayersTakeTheLowestFreeNumbersAndEveryoneHearsOfTheLastJoin)
{
    for (NetRole* peer : game.peers()) {
        std::vector<int32_t> numbers;
        for (const PlayerInfo* player : rootOf(*peer).listPlayers())
            numbers.push_back(player->playerID);
        EXPECT_EQ(numbers, (std::vector<int32_t>{0, 1, 2}));
    }
    for (int i = 0; i < game.clientCount(); ++i) {
        RoleScope current(game.client(i));
        const PlayerInfo* own = rootOf(game.client(i)).findLocalPlayerInfo();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->ownerHostUID, uint32_t(game.client(i).hostUID));
        EXPECT_EQ(messagesOf(game.client(i)).back(), u"Player 'Pilot 3' joined.");
    }
}

TEST_F(RootTest, APlayerWhoLeavesIsRemovedEverywhereAndItsNumberIsFreeAgain)
{
    const uint32_t leaver = uint32_t(game.client(1).hostUID);
    game.endClient(1);
    ASSERT_EQ(game.runInAgreement(20), "");
    for (NetRole* peer : game.peers()) {
        EXPECT_EQ(rootOf(*peer).countPlayers(), 2);
        EXPECT_EQ(rootOf(*peer).findPlayerInfo(leaver), nullptr);
    }
    for (int i = 0; i < game.clientCount(); ++i)
        EXPECT_EQ(messagesOf(game.client(i)).back(), u"Player 'Pilot 2' has left the game.");
    RoleScope current(game.host());
    EXPECT_EQ(hostRoot().getAvailablePlayerID(), 1);
}

// The state written for a player who joins in the middle of a wave carries
// its values whole: the newcomer starts from the host's values, and the
// peers already in the game keep theirs; all agree with the host hash for
// hash from then on. As the barriers' introduction begins, its groups hold
// barriers whose flight has yet to start.
TEST(MidWaveJoinTest, EveryPeerAgreesWithTheHostThroughAMidWaveJoin)
{
    const struct {
        int wave;
        int framesIn;
    } cases[] = {{0, 3 * 60}, {11, 0}};
    for (const auto& [wave, framesIn] : cases) {
        SCOPED_TRACE(wave);
        HeadlessGame game({.kind = Kind::NETWORK, .players = 3, .startWave = wave});
        ASSERT_TRUE(game.join());
        const GameController& host = *rootOf(game.host()).gameController;
        for (int frame = 0; frame < 60 * 60 && host.state != GameController::STATE_WAVE_RUNNING; ++frame)
            game.step();
        game.step(framesIn);
        ASSERT_EQ(host.state, GameController::STATE_WAVE_RUNNING);
        game.addLatePlayer();
        for (int frame = 0; frame < 10 * 60 && !game.everyoneJoined(); ++frame)
            game.step();
        ASSERT_TRUE(game.everyoneJoined());
        const int last = game.hostTicks + 200;
        while (game.hostTicks < last)
            ASSERT_EQ(game.stepAndCompare(), "");
    }
}

// A player who joins while the view is turned for the wave (waves 30 and 59
// turn it) takes up the turned view at once: the ship it places agrees with
// the host's from the first network tick.
TEST(TurnedViewJoinTest, EveryPeerAgreesThroughAJoinInATurnedView)
{
    for (const int wave : {30, 59}) {
        HeadlessGame game({.kind = Kind::NETWORK, .players = 2, .startWave = wave});
        ASSERT_TRUE(game.join()) << wave;
        const GameController& host = *rootOf(game.host()).gameController;
        for (int frame = 0; frame < 60 * 60 && host.state != GameController::STATE_WAVE_RUNNING; ++frame)
            game.step();
        game.step(3 * 60);
        ASSERT_EQ(host.state, GameController::STATE_WAVE_RUNNING) << wave;
        ASSERT_NE(host.viewAngle, HALF_PI) << wave << ": the wave turns the view";
        ASSERT_EQ(game.joinLatePlayerInAgreement(), "") << wave;
        ASSERT_EQ(game.runInAgreement(20), "") << wave;
    }
}

// A view that has spun whole circles, a step at a time as the spinning
// waves turn it, and is then turned back carries no trace of the circles;
// a player who joins in the middle of the next turn takes the view up as
// far as it has turned. The ship it places agrees with the host's from the
// first network tick.
TEST(TurnedViewJoinTest, EveryPeerAgreesThroughAJoinInTheMiddleOfATurnAfterTheViewSpun)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2, .startWave = 59});
    ASSERT_TRUE(game.join());
    GameController& host = *rootOf(game.host()).gameController;
    for (int frame = 0; frame < 60 * 60 && host.state != GameController::STATE_WAVE_RUNNING; ++frame)
        game.step();
    const float settled = host.viewAngleTarget;
    const auto turnTo = [&](float angle, float rate) {
        RoleScope scope(game.host());
        host.rpc_local_setViewAngle(angle, rate);
    };
    for (int step = 1; step <= 16; ++step) {
        turnTo(settled + float(step) * std::numbers::pi_v<float> / 4, 4.0f);
        game.step(20);
    }
    turnTo(settled, 4.0f);
    game.step(4 * 60);
    ASSERT_EQ(host.viewAngle, host.viewAngleTarget) << "the view rests on the angle asked for";
    turnTo(settled + 1.0f, 0.05f);
    game.step(30);
    ASSERT_EQ(game.joinLatePlayerInAgreement(), "");
    ASSERT_LT(host.viewAngleShare, 1.0f) << "the player joined while the view turned";
    ASSERT_EQ(game.runInAgreement(20), "");
}

// The host moves a ship to the target it sends on a network tick in the
// frame after, so a copy taken on that tick holds the ship short of its
// target. A player who joins then must find the ship where the host has it:
// the join is tried on each frame of a network tick while the first ship
// flies from side to side.
TEST(FlyingShipJoinTest, EveryPeerAgreesThroughAJoinOnAnyFrameOfANetworkTick)
{
    constexpr int KEY_LEFT = 203;
    constexpr int KEY_RIGHT = 205;
    constexpr int SWEEP_FRAMES = 40;
    for (int delay = 0; delay < 3; ++delay) {
        HeadlessGame game({.kind = Kind::NETWORK, .players = 2, .startWave = 1});
        ASSERT_TRUE(game.join());
        const GameController& host = *rootOf(game.host()).gameController;
        for (int frame = 0; frame < 60 * 60 && host.state != GameController::STATE_WAVE_RUNNING; ++frame)
            game.step();
        int frame = 0;
        const auto fly = [&] {
            const bool bRight = frame / SWEEP_FRAMES % 2 == 0;
            game.input(0).releaseKey(bRight ? KEY_LEFT : KEY_RIGHT);
            game.input(0).holdKey(bRight ? KEY_RIGHT : KEY_LEFT);
            ++frame;
        };
        for (int i = 0; i < SWEEP_FRAMES / 2 + delay; ++i) {
            fly();
            game.step();
        }
        game.addLatePlayer();
        for (int i = 0; i < 10 * 60 && !game.everyoneJoined(); ++i) {
            fly();
            ASSERT_EQ(game.stepAndCompare(), "") << "joined after " << delay << " frames";
        }
        ASSERT_TRUE(game.everyoneJoined());
        const int last = game.hostTicks + 20;
        while (game.hostTicks < last) {
            fly();
            ASSERT_EQ(game.stepAndCompare(), "") << "joined after " << delay << " frames";
        }
    }
}

// Every peer judges the clean sweep's bonus as the wave clears, from the
// wave's tally of enemies spawned and killed: a player who joins in the
// middle of the wave must take the tally up as it stands.
TEST(LateJoinTallyTest, EveryPeerAgreesOnTheCleanSweepAfterAJoinInTheWave)
{
    HeadlessGame game({.kind = Kind::NETWORK, .players = 2, .startWave = 4});
    ASSERT_TRUE(game.join());
    const GameController& host = *rootOf(game.host()).gameController;
    for (int frame = 0; frame < 60 * 60 && host.state != GameController::STATE_WAVE_RUNNING; ++frame)
        game.step();
    game.step(2 * 60);
    ASSERT_GT(host.waveStats.enemiesSpawned, 0);
    ASSERT_EQ(game.joinLatePlayerInAgreement(), "");
    const int32_t wave = host.waveIndex;
    const int32_t score = rootOf(game.host()).listPlayers().front()->score;
    for (int frame = 0; frame < 2 * 60 * 60 && host.waveIndex == wave; ++frame) {
        if (game.callsBetweenFramesAgree()) {
            RoleScope scope(game.host());
            killEveryEnemy(*host.enemies);
        }
        ASSERT_EQ(game.stepAndCompare(), "");
    }
    ASSERT_NE(host.waveIndex, wave);
    EXPECT_GT(rootOf(game.host()).listPlayers().front()->score, score) << "the sweep was clean";
    const int last = game.hostTicks + 5;
    while (game.hostTicks < last)
        ASSERT_EQ(game.stepAndCompare(), "");
}

TEST_F(RootTest, EscapeOnAClientPausesEveryPeerUntilAClientClosesTheOverlay)
{
    const double controllerTime = hostRoot().gameController->timeInState;
    game.input(2).holdKey(MyRootObject::KEY_ESCAPE);
    ASSERT_EQ(game.runInAgreement(3), "");
    game.input(2).releaseKey(MyRootObject::KEY_ESCAPE);
    ASSERT_EQ(game.runInAgreement(10), "");
    for (NetRole* peer : game.peers())
        ASSERT_NE(rootOf(*peer).contextOverlay, nullptr);
    const double pausedAt = hostRoot().gameController->timeInState;
    EXPECT_GT(pausedAt, controllerTime);
    game.step(30);
    EXPECT_EQ(hostRoot().gameController->timeInState, pausedAt) << "the game stands still";

    // A request for another overlay is ignored; the open one's id closes it.
    {
        RoleScope current(game.client(0));
        MyRootObject& root = rootOf(game.client(0));
        root.rpc_server_closeOverlay(root.contextOverlay->objectUID + 1);
    }
    ASSERT_EQ(game.runInAgreement(3), "");
    EXPECT_NE(hostRoot().contextOverlay, nullptr);
    {
        RoleScope current(game.client(0));
        MyRootObject& root = rootOf(game.client(0));
        root.rpc_server_closeOverlay(root.contextOverlay->objectUID);
    }
    ASSERT_EQ(game.runInAgreement(3), "");
    for (NetRole* peer : game.peers())
        EXPECT_EQ(rootOf(*peer).contextOverlay, nullptr);
    game.step(3);
    EXPECT_GT(hostRoot().gameController->timeInState, pausedAt);
}

// Names and chat arrive from other players; the host's own text is checked
// too, since a client cannot tell.
TEST_F(RootTest, SystemMessagesReachClientsWithTheirMarkupAndWithinTheLimit)
{
    const struct {
        std::u16string sent;
        std::u16string shown;
    } cases[] = {
        {u"Player '\u001E{FF0000}Red|Baron\u001B' joined.", u"Player '\u001E{FF0000}Red|Baron' joined."},
        {u"Unclosed \u001E{FF00", u"Unclosed {FF00"},
        {u"\u0085C1\u009F\u0080 esc\u001B \u0002 icon \u202Edir", u"C1 esc \u0002 icon \u202Edir"},
        {std::u16string(MyRootObject::MAX_MESSAGE, u'x'), std::u16string(MyRootObject::MAX_MESSAGE, u'x')},
        {std::u16string(MyRootObject::MAX_MESSAGE + 1, u'y'), u"the previous line"},
    };
    std::u16string previous;
    for (const auto& c : cases) {
        {
            RoleScope current(game.host());
            hostRoot().rpc_local_addSystemMessage(c.sent, false);
        }
        game.step(4);
        const std::u16string expected = c.shown == u"the previous line" ? previous : c.shown;
        EXPECT_EQ(messagesOf(game.client(0)).back(), expected);
        previous = expected;
    }
}

TEST_F(RootTest, RandomPlayersAgreeInsideReplicatedBodiesOnly)
{
    std::vector<int32_t> picked;
    for (NetRole* peer : game.peers()) {
        RoleScope current(*peer);
        peer->bExecutesOnServer = peer->bExecutesOnClient = true;
        picked.push_back(rootOf(*peer).findRandomPlayerInfo()->objectUID);
        EXPECT_EXIT(rootOf(*peer).findRandomPlayerInfo_local(), ::testing::ExitedWithCode(255),
                    "THEROLE->bExecutesOnServer && THEROLE->bExecutesOnClient");
        peer->bExecutesOnServer = peer->bExecutesOnClient = false;
    }
    EXPECT_EQ(picked, std::vector<int32_t>(picked.size(), picked.front()));
    RoleScope current(game.host());
    EXPECT_NE(hostRoot().findRandomPlayerInfo_local(), nullptr);
}

class PlaceholderTest : public RootTest {
protected:
    PlaceholderTest() : RootTest({.kind = Kind::SOLO}) {}

    void SetUp() override {}
};

// A resumed game holds its saved player until someone takes it, and stands
// still until then.
TEST_F(PlaceholderTest, TheFirstPeerTakesThePlaceholderPlayer)
{
    PlayerInfo* placeholder = nullptr;
    {
        RoleScope current(game.host());
        placeholder = hostRoot().createPlayer(PlayerInfo::PLACEHOLDER_OWNER, u"DummyPlayer");
    }
    EXPECT_EQ(hostRoot().countPlayers(), 0);
    ASSERT_TRUE(game.join());
    ASSERT_EQ(game.runInAgreement(10), "");
    for (NetRole* peer : game.peers()) {
        const std::vector<PlayerInfo*> players = rootOf(*peer).listPlayers();
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players.front()->objectUID, placeholder->objectUID);
        EXPECT_EQ(players.front()->ownerHostUID, uint32_t(game.client(0).hostUID));
        EXPECT_EQ(players.front()->playerName, u"Pilot");
    }
    RoleScope current(game.client(0));
    EXPECT_EQ(rootOf(game.client(0)).findRuvaPlayerInfo(), rootOf(game.client(0)).findLocalPlayerInfo());
}

}  // namespace
