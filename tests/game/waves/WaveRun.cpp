/*
 * Runs one wave in a headless game of a host and its clients. Construction joins the peers and
 * steps on until the host reaches STATE_WAVE_START; that moment is the zero of the fight time.
 * From there a test steps to a chosen second, or lets the wave end by shooting or by waiting. The
 * free functions below check what the host made and whether the peers agree.
 */
#include "WaveRun.h"

#include "game/core/MyRootObject.h"
#include "game/core/Wave.h"
#include "game/core/WaveSchedule.h"
#include "harness/ShootDown.h"
#include "harness/StateHash.h"

#include <gtest/gtest.h>

// The start wave goes into the by-value setup inside the initializer, because the game is built
// from it before the constructor's body runs.
WaveRun::WaveRun(int waveIndex, GameSetup setup, Ships ships) : game([&] {
    setup.startWave = waveIndex;
    return setup;
}())
{
    join(ships);
    runUntil(GameController::STATE_WAVE_START);
    scriptTime = game.time;
}

// The arguments may be evaluated in any order; the lambda changes only startWaveClass, so the
// startWave read beside it stays the same.
WaveRun::WaveRun(const char16_t* waveClass, GameSetup setup, Ships ships) : WaveRun(setup.startWave, [&] {
    setup.startWaveClass = waveClass;
    return setup;
}(), ships)
{
}

void WaveRun::join(Ships ships)
{
    EXPECT_TRUE(game.join());
    // The formation flies its shape undisturbed by ships in its way.
    if (ships == Ships::WATCH)
        game.shipsOnlyWatch();
}

void WaveRun::runUntil(GameController::State state)
{
    // The bound of 3600 frames, a minute of game time, makes a state that never comes fail the
    // check below instead of hanging the test.
    for (int frame = 0; frame < 60 * 60 && host().state != state; ++frame)
        game.step();
    EXPECT_EQ(host().state, state);
}

GameController& WaveRun::controllerOf(const NetRole& role)
{
    return *HeadlessGame::rootOf(role)->gameController;
}

void WaveRun::runTo(double seconds)
{
    // Half a frame of slack absorbs the rounding of summed frame times, which could otherwise cost
    // one step too many. A time already past steps nothing.
    while (fightTime() < seconds - HeadlessGame::FRAME / 2)
        game.step();
}

bool WaveRun::fighting()
{
    return host().state == GameController::STATE_WAVE_START || host().state == GameController::STATE_WAVE_RUNNING;
}

int WaveRun::count(const std::string& name)
{
    const std::map<std::string, int> census = countObjects(game.host());
    const auto found = census.find(name);
    return found == census.end() ? 0 : found->second;
}

bool WaveRun::killEverythingUntilClear(double limit)
{
    const double end = game.time + limit;
    while (game.time < end && fighting()) {
        kills += shootDownTargets(game.host());
        const std::string difference = game.stepAndCompare();
        // An empty string means agreement, so only the first difference stays; neither it nor
        // kills is reset between calls.
        if (disagreement.empty())
            disagreement = difference;
    }
    return !fighting();
}

bool WaveRun::waitUntilClear(double limit)
{
    const double end = game.time + limit;
    while (game.time < end && fighting())
        game.step();
    return !fighting();
}

// The ids of the peer's enemies, groups and carriers, in creation order.
std::vector<int> enemyIds(NetRole& peer)
{
    std::vector<int> ids;
    // Ids start at 1 and nextObjectUID is still unused. An id whose object is gone yields null,
    // which the cast passes on, so gaps are skipped.
    for (int32_t id = 1; id < peer.nextObjectUID; ++id) {
        if (dynamic_cast<Enemy*>(peer.findObject(id)))
            ids.push_back(id);
    }
    return ids;
}

void expectCreated(WaveRun& run, const std::map<std::string, int>& created)
{
    for (const auto& [className, count] : created)
        EXPECT_EQ(run.count(className), count) << className;
}

void expectCreated(WaveRun& run, const std::map<std::string, std::pair<int, int>>& created)
{
    for (const auto& [className, range] : created) {
        EXPECT_GE(run.count(className), range.first) << className;
        EXPECT_LE(run.count(className), range.second) << className;
    }
}

void shootDownInAgreement(WaveRun& run, const ShootDownCase& how)
{
    const std::string beforeShooting = run.game.runInAgreement(6);
    // A failure here leaves only this function; the calling test goes on.
    ASSERT_EQ(beforeShooting, "");
    if (how.bSameIds) {
        const std::vector<int> hostEnemies = enemyIds(run.game.host());
        for (int i = 0; i < run.game.clientCount(); ++i)
            EXPECT_EQ(enemyIds(run.game.client(i)), hostEnemies) << "client " << i;
    }
    EXPECT_TRUE(run.killEverythingUntilClear(how.limit));
    EXPECT_EQ(run.disagreement, "");
    EXPECT_EQ(run.game.runInAgreement(how.ticksAfter), "");
}
