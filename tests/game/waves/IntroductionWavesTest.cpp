#include "engine/net/NetRole.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/effects/ZoneBanner.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/Safebox.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/waves/WaveEggshellIntroduction.h"
#include "game/waves/WaveSafeboxIntroduction.h"
#include "game/weapons/Satellite.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using State = GameController::State;
using Step = WaveSafeboxIntroduction::Step;

constexpr int EGGSHELL_WAVE = 3;
constexpr int SAFEBOX_WAVE = 8;

GameController& controllerOf(const NetRole& role)
{
    return *HeadlessGame::rootOf(role)->gameController;
}

// Steps until the condition holds; false when the time runs out first.
bool runUntil(HeadlessGame& game, const std::function<bool()>& done, double seconds)
{
    for (double end = game.time + seconds; game.time < end; game.step()) {
        if (done())
            return true;
    }
    return done();
}

bool inFight(HeadlessGame& game)
{
    return controllerOf(game.host()).state == State::STATE_WAVE_RUNNING;
}

template <class T>
std::vector<const T*> listed(const OxaBase& list)
{
    std::vector<const T*> objects;
    for (const BasicLink* link = list.firstChild; link; link = link->next) {
        if (const auto* object = dynamic_cast<const T*>(static_cast<const OxaBase*>(link)))
            objects.push_back(object);
    }
    return objects;
}

template <class T>
int countOf(const OxaBase& list)
{
    return int(listed<T>(list).size());
}

// Moving objects trail on clients by a network tick: the peers compare the
// discrete state they must share, the ids in the enemy list and the wave's
// step.
void expectSameRoster(HeadlessGame& game)
{
    const auto rosterOf = [](const NetRole& peer) {
        std::vector<int> ids;
        for (const BasicLink* link = controllerOf(peer).enemies->firstChild; link; link = link->next)
            ids.push_back(static_cast<const OxaBase*>(link)->objectUID);
        return ids;
    };
    const GameController& host = controllerOf(game.host());
    for (int i = 0; i < game.clientCount(); ++i) {
        EXPECT_EQ(rosterOf(game.client(i)), rosterOf(game.host())) << "client " << i;
        EXPECT_EQ(controllerOf(game.client(i)).currentWave->state, host.currentWave->state) << "client " << i;
    }
}

int countBanners(const NetRole& peer)
{
    return int(listed<SafeZoneBanner>(*controllerOf(peer).lowerEffects).size());
}

// Shots kill whatever is in the fight until the wave is cleared; the kills
// counted on the host.
int strikeUntilCleared(HeadlessGame& game, double seconds)
{
    int struck = 0;
    runUntil(
        game,
        [&] {
            if (!inFight(game))
                return true;
            struck += game.strikeAllEnemies();
            return false;
        },
        seconds);
    return struck;
}

// Four players: twelve gromlets and twelve coin shells ride two loops,
// every shell holding a chick out of the fight; a safe-zone banner shows on
// the displaying peers only. Every peer agrees tick for tick.
TEST(IntroductionWavesTest, TheHatcheryFillsTwoLoopsWithGromletsAndHatchingShells)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 4, .startWave = EGGSHELL_WAVE});
    ASSERT_TRUE(game.join());
    ASSERT_TRUE(runUntil(game, [&] { return controllerOf(game.host()).state == State::STATE_WAVE_SETUP; }, 30));
    game.step(8);
    EXPECT_EQ(countBanners(game.host()), 0);
    for (int i = 0; i < game.clientCount(); ++i)
        EXPECT_EQ(countBanners(game.client(i)), 1) << "client " << i;
    ASSERT_TRUE(runUntil(game, [&] { return inFight(game); }, 30));
    game.step(8);
    expectSameRoster(game);
    for (NetRole* peer : game.peers()) {
        const GameController& controller = controllerOf(*peer);
        ASSERT_NE(dynamic_cast<const WaveEggshellIntroduction*>(controller.currentWave), nullptr);
        EXPECT_EQ(controller.enemies->countChildren(), 24);
        EXPECT_EQ(countOf<EggshellCoin>(*controller.enemies), 12);
        EXPECT_EQ(countOf<Gromlet>(*controller.enemies), 12);
        EXPECT_EQ(controller.sharedPaths->countChildren(), 2);
        for (const Eggshell* shell : listed<Eggshell>(*controller.enemies)) {
            const Enemy* chick = shell->getHeldEnemy();
            ASSERT_NE(dynamic_cast<const Chick*>(chick), nullptr);
            EXPECT_TRUE(chick->bCollisionsOff);
            EXPECT_EQ(chick->parent, nullptr);
            EXPECT_EQ(shell->coinType, 0);
        }
    }
    // After 5 s they ride their loops, the outer one reaching 0.55 of the
    // field's height from the centre, stretched 1.4 times across.
    const auto [left, top, right, bottom] = controllerOf(game.host()).getPlayRect();
    const float h = top - bottom;
    runUntil(game, [] { return false; }, 5.5);
    for (const Enemy* rider : listed<Enemy>(*controllerOf(game.host()).enemies)) {
        EXPECT_LT(std::fabs(rider->position.x), 0.8f * h);
        EXPECT_LT(std::fabs(rider->position.y), 0.6f * h);
    }
    expectSameRoster(game);
}

// Breaking a shell lets its chick out where it broke; the wave ends only
// when the chicks are gone too: 24 riders and 12 chicks.
TEST(IntroductionWavesTest, TheHatcheryEndsWhenTheShellsAndTheirChicksAreGone)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 2, .startWave = EGGSHELL_WAVE});
    ASSERT_TRUE(game.join());
    // Only the script's strikes take enemies out: no ship is rammed.
    game.shipsOnlyWatch();
    ASSERT_TRUE(runUntil(game, [&] { return inFight(game); }, 30));
    runUntil(game, [] { return false; }, 6);
    const GameController& host = controllerOf(game.host());
    const Eggshell* shell = listed<Eggshell>(*host.enemies).front();
    const int chickId = shell->getHeldEnemy()->objectUID;
    const Vec3 brokeAt = shell->position;
    {
        RoleScope scope(game.host());
        auto* circle = static_cast<CollisionCircle*>(shell->circles.firstChild);
        circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), 1 << 24, 0, brokeAt.x, brokeAt.y,
                                     Unsent(brokeAt.z));
    }
    // It starts its first leg, at 100 units a second, from where the shell
    // broke.
    game.step(2);
    const auto* hatched = dynamic_cast<const Chick*>(game.host().findObject(chickId));
    ASSERT_NE(hatched, nullptr);
    EXPECT_LT(std::hypot(hatched->position.x - brokeAt.x, hatched->position.y - brokeAt.y), 15.0f);
    game.step(8);
    for (NetRole* peer : game.peers()) {
        const auto* chick = dynamic_cast<const Chick*>(peer->findObject(chickId));
        ASSERT_NE(chick, nullptr);
        EXPECT_EQ(chick->parent, controllerOf(*peer).enemies);
        EXPECT_FALSE(chick->bCollisionsOff);
    }
    expectSameRoster(game);
    EXPECT_EQ(strikeUntilCleared(game, 20) + 1, 36);
    EXPECT_NE(host.state, State::STATE_WAVE_RUNNING);
    EXPECT_EQ(host.waveStats.enemiesKilled, 36);
}

int safeboxStep(HeadlessGame& game)
{
    return controllerOf(game.host()).currentWave->state;
}

// The container waits in the middle however long it takes; broken, it
// lets one satellite go per player; once they are gone, two seconds later,
// eight gromlets drop in evenly across the top; the wave ends with them.
// The players hold their ships down at the bottom edge, far from the
// satellites' docks.
TEST(IntroductionWavesTest, TheContainerWaveRunsItsStepsInOrder)
{
    constexpr int KEY_DOWN = 208;
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 3, .startWave = SAFEBOX_WAVE});
    ASSERT_TRUE(game.join());
    game.shipsOnlyWatch();
    for (int player = 0; player < game.clientCount(); ++player)
        game.input(player).holdKey(KEY_DOWN);
    ASSERT_TRUE(runUntil(game, [&] { return inFight(game); }, 30));
    const GameController& host = controllerOf(game.host());
    EXPECT_EQ(safeboxStep(game), Step::STEP_CONTAINER);
    runUntil(game, [] { return false; }, 12);
    EXPECT_EQ(safeboxStep(game), Step::STEP_CONTAINER);
    ASSERT_EQ(host.enemies->countChildren(), 1);
    ASSERT_EQ(countOf<Safebox>(*host.enemies), 1);
    const Safebox* box = listed<Safebox>(*host.enemies).front();
    EXPECT_NEAR(box->position.x, 0, 0.5f);
    EXPECT_NEAR(box->position.y, 0, 0.5f);
    EXPECT_FALSE(host.currentWave->isFinished());
    expectSameRoster(game);

    EXPECT_EQ(game.strikeAllEnemies(), 1);
    game.step(3);
    EXPECT_EQ(safeboxStep(game), Step::STEP_DOCK);
    EXPECT_EQ(host.freeSatellites->countChildren(), 3);
    EXPECT_FALSE(host.currentWave->isFinished()) << "no enemy, but the script is not done";
    game.step(8);
    expectSameRoster(game);
    for (NetRole* peer : game.peers())
        EXPECT_EQ(countOf<Satellite>(*controllerOf(*peer).freeSatellites), 3);

    ASSERT_TRUE(runUntil(game, [&] { return safeboxStep(game) == Step::STEP_PAUSE; }, Satellite::LIFETIME + 1));
    const double paused = game.time;
    ASSERT_TRUE(runUntil(game, [&] { return safeboxStep(game) == Step::STEP_FIGHT; }, 5));
    EXPECT_NEAR(game.time - paused, WaveSafeboxIntroduction::PAUSE_SECONDS, 0.1);
    game.step(8);
    for (NetRole* peer : game.peers()) {
        const std::vector<const Gromlet*> gromlets = listed<Gromlet>(*controllerOf(*peer).enemies);
        ASSERT_EQ(gromlets.size(), 8u);
        std::vector<int32_t> frames;
        for (const Gromlet* gromlet : gromlets)
            frames.push_back(gromlet->skinFrame);
        EXPECT_EQ(frames, (std::vector<int32_t>{0, 6, 12, 18, 25, 31, 37, 44}));
        EXPECT_EQ(controllerOf(*peer).currentWave->state, Step::STEP_FIGHT);
    }
    expectSameRoster(game);
    EXPECT_EQ(strikeUntilCleared(game, 10), 8);
    EXPECT_NE(host.state, State::STATE_WAVE_RUNNING);
}

// A copy made from the wave's contents resumes the script at its step; a
// step beyond the script is refused.
TEST(IntroductionWavesTest, TheContainerWaveCarriesItsStepAndRefusesUnknownOnes)
{
    HeadlessGame game({.kind = GameSetup::Kind::NETWORK, .players = 1, .startWave = SAFEBOX_WAVE});
    ASSERT_TRUE(game.join());
    RoleScope scope(game.host());
    for (int step : {int(Step::STEP_DOCK), 9, -1}) {
        WaveSafeboxIntroduction wave;
        wave.state = step;
        wave.stateGoto = step;
        Packet packet(Packet::FLAG_NETWORK);
        wave.netSerializeContents(packet);
        packet.rewindToRead();
        WaveSafeboxIntroduction copy;
        copy.netSerializeContents(packet);
        const bool bKnown = step == Step::STEP_DOCK;
        EXPECT_EQ(packet.isFailed(), !bKnown) << step;
        if (bKnown) {
            EXPECT_EQ(copy.state, step);
        }
    }
}

}  // namespace
