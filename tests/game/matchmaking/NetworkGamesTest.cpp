#include "NetManagerFixture.h"

#include "MasterServer.h"
#include "engine/app/ContextManager.h"
#include "engine/app/ScreenFader.h"
#include "game/records/Global.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/weapons/Weapon.h"
#include "game/menu/MenuButton.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/core/WaveSchedule.h"
#include "harness/HeadlessGame.h"
#include "harness/QuietWave.h"
#include "harness/StateHash.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace {

using State = ContextNetManager::State;

// Computers that found each other: one hosts, each plays.
class NetworkGamesTest : public NetManagerTest {
protected:
    static bool isPlaying(const ContextNetManager& screen) { return screen.state == State::STATE_PLAY; }

    ~NetworkGamesTest() override { WaveSchedule::tryOutAt(-1, u""); }

    // Nobody flies or shoots in these games, so they fly waves that end by
    // themselves: four of them pass in a short test.
    static constexpr int32_t FIRST_QUIET_WAVE = 10;
    static constexpr int32_t QUIET_WAVES = 4;

    // A new game opens with its story, which stands the game still: both
    // players tap fire through it scene by scene, ending with fire released.
    void tapThroughTheOpeningStory(Screens screens, const ContextNetManager& host)
    {
        const NetRole& player = *screens.begin()[0]->client;
        bool bFireHeld = false;
        for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
            const bool bStory = HeadlessGame::rootOf(*host.server)->gameController->state == GameController::STATE_START
                                || playsStoryScene(*host.server) || playsStoryScene(player);
            if (!bStory && !bFireHeld)
                return;
            if (bFireHeld) {
                script.releaseKey(HeadlessGame::KEY_FIRE);
                bFireHeld = false;
            } else if (playsStoryScene(player)) {
                script.holdKey(HeadlessGame::KEY_FIRE);
                bFireHeld = true;
            }
            this->frame(screens);
        }
    }

    // Quiet waves, and guns strong enough that no power-ups fall in for them.
    static void flyQuietWaves(ContextNetManager& host, int32_t firstWave)
    {
        WaveSchedule::tryOutAt(firstWave, quietWaveClass(), QUIET_WAVES);
        RoleScope current(*host.server);
        controllerOf(*host.server).rpc_local_setWave(firstWave);
        const int32_t power = GameController::expectedPower(firstWave / 10, true);
        for (PlayerInfo* player : HeadlessGame::rootOf(*host.server)->listPlayers()) {
            PlayerObject* ship = player->getShip();
            ship->rpc_local_installWeapon(ship->getWeapon()->typeId, power);
        }
    }

    // Runs the frames of every computer until the host has made that many
    // network ticks. Each player's game is compared with the host's state
    // after the frame in which the host sent its stream, once the player's
    // role has played that frame; the first difference, else empty.
    std::string runInAgreement(Screens screens, ContextNetManager& host, int ticks)
    {
        std::map<int32_t, std::pair<int, std::vector<StateEntry>>> sent;
        std::map<const ContextNetManager*, int32_t> compared;
        for (int tick = 0; tick < ticks;) {
            frame(screens);
            if (host.server->bTicked)
                sent[host.server->frameNumber] = {++tick, describeState(*host.server)};
            int32_t oldest = host.server->frameNumber;
            for (ContextNetManager* screen : screens) {
                const int32_t played = screen->client->frameNumber;
                oldest = std::min(oldest, played);
                const auto found = sent.find(played);
                if (found == sent.end() || std::exchange(compared[screen], played) == played)
                    continue;
                const std::string difference = firstDifference(found->second.second, describeState(*screen->client));
                if (!difference.empty())
                    return "network tick " + std::to_string(found->second.first) + ": " + difference;
            }
            sent.erase(sent.begin(), sent.lower_bound(oldest));
        }
        return {};
    }

    static GameController& controllerOf(const NetRole& role)
    {
        return *static_cast<MyRootObject*>(role.root)->gameController;
    }

    // A free port on every interface, for the local network's meeting.
    static uint16_t freePort()
    {
        const NetConnection probe(NetAddress(0, 0));
        return probe.address.getPort();
    }
};

// The first program finds nobody and hosts on the meeting port; the second
// finds it by its connect request, and the two play four waves alike.
TEST_F(NetworkGamesTest, TwoProgramsOnTheLocalNetworkFindEachOtherAndPlayFourWaves)
{
    ContextNetManager::localNetworkAddress = NetAddress(LOCALHOST_IP, freePort());
    auto first = open(2);
    runFor({first.get()}, 5.1);
    EXPECT_EQ(lines(*first), (std::vector<std::u16string>{u"Creating local client...",
                                                           u"Waiting for our local client to connect...",
                                                           u"No replies. Creating server...",
                                                           u"Waiting for remote client..."}));
    ASSERT_EQ(first->state, State::STATE_WAITING_FOR_REMOTE);
    EXPECT_EQ(first->connection->address.getPort(), ContextNetManager::localNetworkAddress.getPort());
    EXPECT_FALSE(first->tryAgainButton->bHidden);

    auto second = open(2);
    ASSERT_TRUE(runUntil({first.get(), second.get()}, [&] { return isPlaying(*first) && isPlaying(*second); }, 5));
    EXPECT_TRUE(first->bWeHost);
    EXPECT_FALSE(second->bWeHost);
    EXPECT_EQ(second->server, nullptr);
    // The newcomer takes its place once the host hears it on its node.
    EXPECT_TRUE(runUntil({first.get(), second.get()}, [&] { return first->server->getNodeCount() == 2; }, 1));

    tapThroughTheOpeningStory({first.get(), second.get()}, *first);
    const int32_t firstWave = FIRST_QUIET_WAVE;
    flyQuietWaves(*first, firstWave);
    const GameController& host = controllerOf(*first->server);
    const int32_t lastWave = firstWave + QUIET_WAVES;
    while (host.waveIndex < lastWave && engine->getTime() < 300)
        ASSERT_EQ(runInAgreement({first.get(), second.get()}, *first, 20), "");
    EXPECT_EQ(host.waveIndex, lastWave);
    EXPECT_EQ(controllerOf(*second->client).waveIndex, lastWave);
}

// A program that holds the meeting port without hosting leaves nobody a
// way in: the set-up says so and stops.
TEST_F(NetworkGamesTest, WithTheMeetingPortTakenTheLocalNetworkGameStops)
{
    const NetConnection holder(NetAddress(0, 0));
    ContextNetManager::localNetworkAddress = NetAddress(LOCALHOST_IP, holder.address.getPort());
    auto screen = open(2);
    ASSERT_TRUE(runUntil({screen.get()}, [&] { return screen->state == State::STATE_STOPPED; }, 5.5));
    const std::vector<std::u16string> shown = lines(*screen);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.end()[-3], u"No replies. Creating server...");
    EXPECT_EQ(shown.end()[-2], u"SERVER failure: EADDRINUSE");
    EXPECT_EQ(shown.back(), u"Stop.");
    EXPECT_EQ(screen->server, nullptr);
    EXPECT_FALSE(screen->tryAgainButton->bHidden);
}

// After a network game the set-up screen stays on top, so no change of
// screen uncovers what the game's end faded to black: the screen does it
// itself, and its "Stop." and "Try again" show.
TEST_F(NetworkGamesTest, TheScreenComesBackFromBlackWhenTheGameEnds)
{
    ContextNetManager::localNetworkAddress = NetAddress(LOCALHOST_IP, freePort());
    ContextNetManager& first = show(open(2).release());
    const ScreenFader& fader = *screens().screenFader;
    std::unique_ptr<ContextNetManager> second;
    // A frame of both programs, the first one's screen on top of the screen
    // manager, which ticks the fader with it.
    const auto runUntilBoth = [&](const std::function<bool()>& done, double seconds) {
        for (double waited = 0; waited < seconds; waited += script.frameSeconds) {
            step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (second)
                second->tickScreen(0, 0);
            if (done())
                return true;
        }
        return false;
    };
    ASSERT_TRUE(runUntilBoth([&] { return first.state == State::STATE_WAITING_FOR_REMOTE; }, 5.5));
    second = open(2);
    ASSERT_TRUE(runUntilBoth([&] { return isPlaying(first) && isPlaying(*second); }, 5));
    // The game is ended as its opening story opens; a story stands the game
    // still, so it goes first.
    MyRootObject& root = *HeadlessGame::rootOf(*first.server);
    ASSERT_TRUE(runUntilBoth([&] { return root.contextOverlay != nullptr; }, 5));
    {
        RoleScope current(*first.server);
        root.rpc_local_closeContextOverlay();
        controllerOf(*first.server).rpc_local_gotoState(GameController::STATE_GAME_OVER_FADE, 0);
    }
    float darkest = 0;
    const auto stopped = [&] {
        darkest = std::max(darkest, fader.fadeValue);
        return first.state == State::STATE_STOPPED && second->state == State::STATE_STOPPED;
    };
    ASSERT_TRUE(runUntilBoth(stopped, 5));
    EXPECT_GT(darkest, 0.9f) << "the game's end fades out";
    runUntilBoth([] { return false; }, 1.5);
    EXPECT_EQ(screens().getTop(), &first);
    EXPECT_EQ(fader.fadeValue, 0.0f);
    EXPECT_EQ(newest(first), u"Stop.");
    EXPECT_FALSE(first.tryAgainButton->bHidden);
}

class MasterServerGamesTest : public NetworkGamesTest {
protected:
    void SetUp() override
    {
        NetworkGamesTest::SetUp();
        ASSERT_TRUE(master.open());
        GLOBAL->configuration.masterServer = NetAddress(LOCALHOST_IP, master.getPort());
    }

    // The master server serves between the frames of the games.
    bool runWithMaster(Screens screens, const std::function<bool()>& done, double seconds)
    {
        return runUntil(
            screens,
            [&] {
                master.poll(engine->getTime());
                return done();
            },
            seconds);
    }

    // Any free port: tests may run at once.
    MasterServer::Options options{.port = 0};
    std::vector<std::string> log;
    MasterServer master{options, [this](const std::string& line) { log.push_back(line); }};
};

// Two programs of this version are paired, connect through the addresses
// the master server saw and play in agreement; one of another version
// waits on unmatched.
TEST_F(MasterServerGamesTest, TwoProgramsAreMatchedAndAgreeAndAnotherVersionIsLeftOut)
{
    GLOBAL->configuration.version.assign(u"4.30");
    auto other = open(3);
    GLOBAL->configuration.version.assign(u"4.22");
    auto first = open(3);
    auto second = open(3);
    const Screens all = {other.get(), first.get(), second.get()};
    ASSERT_TRUE(runWithMaster(all, [&] { return isPlaying(*first) && isPlaying(*second); }, 8));
    EXPECT_TRUE(first->bWeHost) << "the older registration hosts";
    EXPECT_FALSE(second->bWeHost);
    EXPECT_NE(first->pushpin, nullptr);
    // The newcomer takes its place once the host hears it on its node.
    EXPECT_TRUE(runWithMaster(all, [&] { return first->server->getNodeCount() == 2; }, 1));
    EXPECT_EQ(other->state, State::STATE_WAITING_FOR_MATCH);

    flyQuietWaves(*first, FIRST_QUIET_WAVE);
    ASSERT_EQ(runInAgreement({first.get(), second.get()}, *first, 600), "");
    EXPECT_EQ(other->state, State::STATE_WAITING_FOR_MATCH);
    EXPECT_EQ(other->peerAddress, NetAddress());
    int registrations = 0;
    int matches = 0;
    for (const std::string& line : log) {
        registrations += line.starts_with("registered") ? 1 : 0;
        matches += line.starts_with("matched") ? 1 : 0;
    }
    EXPECT_EQ(registrations, 3);
    EXPECT_EQ(matches, 1);
}

// A game that started at once tells the master server it has room; a
// program that registers later is matched with it, joins it while it runs
// and agrees with it.
TEST_F(MasterServerGamesTest, ALaterProgramJoinsAGameThatStartedAnyway)
{
    auto first = open(3, false, true);
    ASSERT_TRUE(runWithMaster({first.get()}, [&] { return isPlaying(*first); }, 2));
    flyQuietWaves(*first, FIRST_QUIET_WAVE);
    runFor({first.get()}, 1.5);
    auto second = open(3);
    const Screens both = {first.get(), second.get()};
    ASSERT_TRUE(runWithMaster(both, [&] { return isPlaying(*second); }, 8));
    EXPECT_TRUE(first->bWeHost);
    EXPECT_FALSE(second->bWeHost);
    EXPECT_EQ(second->server, nullptr);
    // The newcomer takes its place once the host hears it on its node.
    EXPECT_TRUE(runUntil({first.get(), second.get()}, [&] { return first->server->getNodeCount() == 2; }, 1));
    EXPECT_EQ(std::ranges::count_if(log, [](const std::string& line) { return line.starts_with("matched"); }), 1);
    ASSERT_EQ(runInAgreement(both, *first, 100), "");
}

}  // namespace
