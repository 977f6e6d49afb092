#include "WaveRun.h"

#include "engine/base/TextId.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/Texture.h"
#include "game/bosses/BossAppleCore.h"
#include "game/bosses/BossEggCity.h"
#include "game/core/Wave.h"
#include "game/enemies/Barrier.h"
#include "game/waves/WaveBossAppleCore.h"
#include "harness/StateHash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

namespace {

// The host's game draws in its own context while its script runs.
class ContextScope {
public:
    explicit ContextScope(GameController& game) : saved(OXA_MEDIA->currentContext)
    {
        OXA_MEDIA->currentContext = game.blenderContext;
    }
    ~ContextScope() { OXA_MEDIA->currentContext = saved; }

private:
    OxaBase* saved;
};

constexpr int EGG_CITY_WAVE = 59;
constexpr int APPLE_CORE_WAVE = 79;
constexpr double PI = std::numbers::pi;

// The host's script kills the enemy, as a shot would.
void killOnHost(WaveRun& run, Enemy& enemy)
{
    RoleScope scope(run.game.host());
    ContextScope context(run.host());
    enemy.rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
}

// The host's objects made while the fight runs, by class, each with the
// fight time at which it first showed; every peer is compared on the way.
class Births {
public:
    explicit Births(WaveRun& run) : run(run), next(run.game.host().nextObjectUID) {}

    void runTo(double seconds)
    {
        while (run.fightTime() < seconds - HeadlessGame::FRAME / 2) {
            const std::string difference = run.game.stepAndCompare();
            if (run.disagreement.empty())
                run.disagreement = difference;
            note();
        }
    }
    void note()
    {
        NetRole& host = run.game.host();
        for (; next < host.nextObjectUID; ++next) {
            if (OxaBase* object = host.findObject(next))
                seen[className(*object)].push_back(run.fightTime());
        }
    }
    int count(const std::string& name, double from = 0, double to = 1e9) const
    {
        const auto found = seen.find(name);
        int n = 0;
        if (found != seen.end())
            for (double at : found->second)
                n += at >= from - 0.01 && at <= to + 0.01;
        return n;
    }

private:
    WaveRun& run;
    int32_t next;
    std::map<std::string, std::vector<double>> seen;
};

// Four players meet the city alone in a view turned to pi at zoom 3. It
// flies in quietly for four seconds, then keeps its rhythm: six volleys of
// four chicks, four bolts, and after every fourth chick burst the warning
// and a fan of eight beams in place of the bolts, a cycle of 32.25 s. Its
// death clears the enemy shots, leaves five gifts and ends the wave once
// its minions are gone with it; every peer agrees all along.
TEST(BossWavesTest, TheEggCityKeepsItsRhythmUntilItIsShotDown)
{
    WaveRun run(EGG_CITY_WAVE, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    const Wave& wave = *run.host().currentWave;
    EXPECT_TRUE(wave.bBossWave);
    EXPECT_EQ(wave.titleTextId, int32_t(TextId::WAVEBOSSEGGCITY));
    EXPECT_FLOAT_EQ(wave.viewAngle, float(PI));
    EXPECT_FLOAT_EQ(run.host().zoom, 3.0f);
    EXPECT_EQ(run.host().musicTrack, 5) << "the boss-fight track";
    EXPECT_EQ(enemyIds(run.game.host()).size(), 1u) << "the city is all the script makes";
    auto* city = objectsOf<BossEggCity>(run).at(0);
    EXPECT_EQ(city->health, BossEggCity::HEALTH);
    EXPECT_FLOAT_EQ(city->scale.x, 3.0f);

    Births births(run);
    births.runTo(3.9);
    EXPECT_EQ(births.count("ChickMinion"), 0) << "nothing before the first attack";
    EXPECT_LT(city->position.x, run.host().getPlayRect()[0]) << "still flying in from beyond the -x edge";
    births.runTo(36.3);
    const struct {
        const char* name;
        double from;
        double to;
        int count;
    } rhythm[] = {
        {"ChickMinion", 4.0, 5.25, 24},       {"BulletBolt2Huge", 8.25, 9.0, 4},
        {"ChickMinion", 12.0, 13.25, 24},     {"BulletBolt2Huge", 32.25, 33.25, 0},
        {"BulletTaperElectro", 33.25, 33.25, 8}, {"ChickMinion", 36.25, 36.25, 4},
        {"ChickMinion", 0, 36.0, 96},         {"BulletBolt2Huge", 0, 36.3, 12},
        {"BulletTaperElectro", 0, 36.3, 8},
    };
    for (const auto& row : rhythm)
        EXPECT_EQ(births.count(row.name, row.from, row.to), row.count)
            << row.name << " from " << row.from << " to " << row.to;
    EXPECT_EQ(run.disagreement, "");
    const float left = run.host().getPlayRect()[0];
    EXPECT_GT(city->position.x, 0.95f * left);
    EXPECT_LT(city->position.x, 0.45f * left) << "the city wanders its strip on the -x side";

    ASSERT_TRUE(run.fighting());
    ASSERT_GT(run.count("ChickMinion"), 0);
    const int giftsBefore = run.host().waveStats.powerupsSpawned;
    killOnHost(run, *city);
    births.runTo(run.fightTime() + HeadlessGame::FRAME);
    EXPECT_EQ(run.host().waveStats.powerupsSpawned - giftsBefore, BossEggCity::GIFTS);
    EXPECT_EQ(run.count("BulletTaperElectro") + run.count("BulletBolt2Huge"), 0);
    EXPECT_EQ(run.count("ChickMinion"), 0) << "the minions go with the city";
    EXPECT_TRUE(run.waitUntilClear(5));
    EXPECT_EQ(run.disagreement, "");
    EXPECT_EQ(run.game.runInAgreement(20), "");
}

// A player who joins in the middle of the fight receives the city's state,
// its counters and the fan's centre, and plays the same rhythm as the host
// from then on: the same states at the same ticks, the same beams.
TEST(BossWavesTest, APlayerJoiningTheEggCityFightKeepsItsRhythm)
{
    WaveRun run(EGG_CITY_WAVE, {.kind = GameSetup::Kind::NETWORK, .players = 3});
    run.runTo(12.6);
    run.game.addLatePlayer();
    for (int frame = 0; frame < 10 * 60 && !run.game.everyoneJoined(); ++frame)
        run.game.step();
    ASSERT_TRUE(run.game.everyoneJoined());
    const BossEggCity* hostCity = objectsOf<BossEggCity>(run).at(0);
    GameClient& late = run.game.client(run.game.clientCount() - 1);
    const auto* lateCity = dynamic_cast<BossEggCity*>(late.findObject(hostCity->objectUID));
    ASSERT_NE(lateCity, nullptr);
    // Moments between the rhythm's steps, as clients play a tick behind.
    const struct {
        double at;
        int beams;
    } checks[] = {{15.0, 0}, {23.0, 0}, {31.0, 0}, {33.0, 0}, {34.0, 8}, {35.5, 0}};
    for (const auto& check : checks) {
        run.runTo(check.at);
        EXPECT_EQ(lateCity->state, hostCity->state) << check.at;
        EXPECT_EQ(lateCity->stateGoto, hostCity->stateGoto) << check.at;
        EXPECT_EQ(lateCity->volleyCount, hostCity->volleyCount) << check.at;
        EXPECT_EQ(lateCity->cycleCount, hostCity->cycleCount) << check.at;
        EXPECT_EQ(lateCity->sweepAngle, hostCity->sweepAngle) << check.at;
        EXPECT_EQ(countObjects(late)["BulletTaperElectro"], check.beams) << check.at;
    }
}

TEST(BossWavesTest, TheEggCityBeamFanSpansAQuarterTurn)
{
    EXPECT_NEAR(BossEggCity::beamAngle(0, float(PI / 8)), -PI / 8, 1e-6);
    EXPECT_NEAR(BossEggCity::beamAngle(7, float(PI / 8)), 3 * PI / 8, 1e-6);
    EXPECT_NEAR(BossEggCity::beamAngle(1, 0) - BossEggCity::beamAngle(0, 0), PI / 14, 1e-6);
}

// Four players meet the core in its eight rings of barriers: the layout
// has no random draw, the carrier glides in from 3 half widths to rest just
// inside the +x edge, and the core's first bolts come after 20 s. Shot
// down while its rings stand, it leaves three satellites and clears the
// enemy shots, and the barriers leave 2 s later; every peer agrees.
TEST(BossWavesTest, TheAppleCoreHoldsItsRingsUntilItIsShotDown)
{
    WaveRun run(APPLE_CORE_WAVE, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    const Wave& wave = *run.host().currentWave;
    EXPECT_TRUE(wave.bBossWave);
    EXPECT_TRUE(wave.bCleanSweepEligible);
    EXPECT_EQ(wave.titleTextId, int32_t(TextId::WAVEBOSSAPPLECORE));
    EXPECT_FLOAT_EQ(wave.viewAngle, 0.0f);
    EXPECT_FLOAT_EQ(run.host().zoom, 2.0f);
    // Ring by ring from the outside: 9, 11, 12, 13, 12, 10, 7 and 3
    // barriers, each ring's classes running A1 A2 A3 core A3 A2 from its
    // start.
    const std::map<std::string, int> created = {{"EnemyGroup", 1},        {"SharedPath", 8},
                                                {"BarrierA1", 16},        {"BarrierA2", 24},
                                                {"BarrierA3", 25},        {"BarrierAppleCore", 12},
                                                {"BossAppleCore", 1}};
    for (const auto& [className, count] : created)
        EXPECT_EQ(run.count(className), count) << className;
    const int perRing[WaveBossAppleCore::RINGS] = {9, 11, 12, 13, 12, 10, 7, 3};
    for (int i = 0; i < WaveBossAppleCore::RINGS; ++i)
        EXPECT_EQ(WaveBossAppleCore::ring(i).barriers, perRing[i]) << "ring " << i;
    auto* core = objectsOf<BossAppleCore>(run).at(0);
    EXPECT_EQ(core->health, BossAppleCore::HEALTH);
    for (Barrier* barrier : objectsOf<Barrier>(run))
        EXPECT_TRUE(barrier->bSecondary && !barrier->bPrimary);

    Births births(run);
    const float halfWidth = (run.host().getPlayRect()[2] - run.host().getPlayRect()[0]) / 2;
    births.runTo(0.5);
    EXPECT_GT(core->position.x, 2 * halfWidth) << "the carrier starts far beyond the +x edge";
    births.runTo(19.9);
    EXPECT_NEAR(core->position.x, halfWidth - 100, 1.0f) << "at rest since 10 s";
    EXPECT_EQ(births.count("BulletBolt2"), 0) << "the core holds its fire for 20 s";
    births.runTo(24.2);
    EXPECT_EQ(births.count("BulletBolt2", 19.9, 20.6), 3) << "a burst of three bolts 0.25 s apart";
    EXPECT_EQ(births.count("BulletBolt2", 23.4, 24.1), 3) << "the next 3 s after the last";
    EXPECT_EQ(run.disagreement, "");

    const int barriersLeft = int(objectsOf<Barrier>(run).size());
    killOnHost(run, *core);
    const double killedAt = run.fightTime();
    births.runTo(killedAt + HeadlessGame::FRAME);
    EXPECT_EQ(run.host().freeSatellites->countChildren(), BossAppleCore::SATELLITES);
    // The core's shots go with it; the rings' own cores, alive through the
    // grace, may fire in the very frame after.
    EXPECT_EQ(run.host().enemyShots->countChildren(), births.count("BulletBolt4Red", killedAt + HeadlessGame::FRAME));
    EXPECT_EQ(int(objectsOf<Barrier>(run).size()), barriersLeft) << "the rings wait out the grace";
    EXPECT_TRUE(run.waitUntilClear(Enemy::SECONDARY_GRACE + 1));
    EXPECT_EQ(run.disagreement, "");
    EXPECT_EQ(run.game.runInAgreement(20), "");
}

// Where the fight is shown the core runs through all of its frames once a
// second; the host shows nothing and keeps its first frame, and the peers
// agree all the same.
TEST(BossWavesTest, TheAppleCoresFramesTurnWhereTheFightIsShown)
{
    WaveRun run(APPLE_CORE_WAVE, {.kind = GameSetup::Kind::NETWORK, .players = 2, .bEveryPeerShows = true});
    const BossAppleCore& core = *objectsOf<BossAppleCore>(run).at(0);
    const Skin* const first = core.pSkin;
    ASSERT_EQ(run.game.runInAgreement(2), "") << "the core reaches the clients";
    std::set<const Skin*> shown;
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_EQ(run.game.stepAndCompare(), "") << frame;
        const auto* seen = dynamic_cast<const BossAppleCore*>(run.game.client(0).findObject(core.objectUID));
        ASSERT_NE(seen, nullptr);
        shown.insert(seen->pSkin);
    }
    EXPECT_EQ(core.pSkin, first) << "the host's";
    ASSERT_NE(core.frames, nullptr);
    EXPECT_EQ(shown, std::set<const Skin*>(core.frames->skins.begin(), core.frames->skins.end()));
}

// With every barrier of its rings already down, the core leaves no
// satellite.
TEST(BossWavesTest, TheAppleCoreAloneLeavesNoSatellites)
{
    WaveRun run(APPLE_CORE_WAVE);
    for (Barrier* barrier : objectsOf<Barrier>(run))
        killOnHost(run, *barrier);
    run.game.step(2);
    killOnHost(run, *objectsOf<BossAppleCore>(run).at(0));
    run.game.step();
    EXPECT_EQ(run.host().freeSatellites->countChildren(), 0);
    EXPECT_TRUE(run.waitUntilClear(1));
}

}  // namespace
