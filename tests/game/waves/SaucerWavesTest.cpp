#include "WaveRun.h"

#include "game/enemies/FormationScript.h"
#include "game/enemies/UfoSaucer.h"
#include "game/waves/WaveEggshells.h"
#include "game/weapons/BulletBeam.h"
#include "game/weapons/BulletBolt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <ostream>
#include <string>

namespace {

struct WaveCase {
    const char* testName;
    int index;
    // What the script creates, by class.
    std::map<std::string, int> created;
    float zoom;
    bool bCleanSweep;
    // Seconds within which the wave ends when nothing is shot.
    double untouchedLimit;
    // When its group lets the last enemy go, at the earliest.
    double lastRelease;
};

const WaveCase WAVES[] = {
    {"UFOIntroduction",
     21,
     {{"GroupDelay", 1}, {"UfoSaucerChickPassive", 12}, {"NavTargetLine", 24}, {"NavTargetAttack", 12},
      {"NavTargetKill", 12}},
     1.0f,
     true,
     60,
     11 * 2.0},
    {"ShootAndScoot",
     44,
     {{"GroupDelay", 1}, {"UfoSaucerAlien", 12}, {"NavTargetLine", 24}, {"NavTargetAttack", 24}, {"NavTargetKill", 12}},
     1.0f,
     true,
     60,
     11 * 3.0},
    {"ShootAndScootZoomedOut", 83, {{"UfoSaucerAlien", 16}, {"NavTargetAttack", 32}}, 1.5f, true, 60, 15 * 1.5},
    {"Eggshells",
     26,
     {{"GroupDelay", 1}, {"Eggshell", 30}, {"NavTargetVelocity", 30}, {"NavTargetRandomPath", 30}},
     1.0f,
     false,
     120,
     29 * 1.0},
};

void PrintTo(const WaveCase& c, std::ostream* out)
{
    *out << c.testName << " (wave " << c.index << ")";
}

class SaucerWavesTest : public ::testing::TestWithParam<WaveCase> {};

// Each wave builds its roster on four peers, a kill-all by the host ends it
// once the last enemy is down, and the peers agree hash for hash all along.
TEST_P(SaucerWavesTest, BuildsItsRosterAndEndsWhenEverythingIsShot)
{
    const WaveCase& c = GetParam();
    WaveRun run(c.index, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    expectCreated(run, c.created);
    EXPECT_FLOAT_EQ(run.host().zoom, c.zoom);
    EXPECT_EQ(run.host().currentWave->bCleanSweepEligible, c.bCleanSweep);
    shootDownInAgreement(run, {.ticksAfter = 20});
}

// Whatever is left alone makes its attacks, leaves the field by itself and
// takes what it holds along, so the wave ends with nothing shot; the four
// peers agree on every attack.
TEST_P(SaucerWavesTest, EndsOnItsOwnWhenNothingIsShot)
{
    const WaveCase& c = GetParam();
    WaveRun run(c.index, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    std::string disagreement;
    while (run.fighting() && run.fightTime() < c.untouchedLimit && disagreement.empty())
        disagreement = run.game.stepAndCompare();
    EXPECT_EQ(disagreement, "");
    EXPECT_FALSE(run.fighting());
    EXPECT_GT(run.fightTime(), c.lastRelease);
}

INSTANTIATE_TEST_SUITE_P(Saucers, SaucerWavesTest, ::testing::ValuesIn(WAVES),
                         [](const ::testing::TestParamInfo<WaveCase>& info) { return info.param.testName; });

// Steps the host until the wave is over, counting the objects of the class
// that appear on the way.
template <class T>
int appearingUntilClear(WaveRun& run, double limit)
{
    int appeared = 0;
    int32_t seen = run.game.host().nextObjectUID;
    const double end = run.game.time + limit;
    while (run.game.time < end && run.fighting()) {
        run.game.step();
        for (; seen < run.game.host().nextObjectUID; ++seen)
            appeared += dynamic_cast<T*>(run.game.host().findObject(seen)) ? 1 : 0;
    }
    EXPECT_FALSE(run.fighting());
    return appeared;
}

// The chick saucers fire only at their stop, once, two bolts each: their
// own timer never fires.
TEST(SaucerWavesTest, EachIntroducedSaucerFiresOnceAtItsStop)
{
    WaveRun run(21);
    EXPECT_EQ(appearingUntilClear<BulletBolt1Cyan>(run, 60), 2 * 12);
}

// After a second of warning every alien saucer fires one beam, in either
// variant.
TEST(SaucerWavesTest, EachAlienSaucerFiresOneBeam)
{
    for (const auto& [index, saucers] : {std::pair{44, 12}, std::pair{83, 16}}) {
        WaveRun run(index);
        EXPECT_EQ(appearingUntilClear<BulletTaperBlue>(run, 60), saucers) << "wave " << index;
    }
}

bool isWarning(const UfoSaucer& saucer)
{
    const auto* attack = dynamic_cast<const NavTargetAttack*>(saucer.getNavigator()->activeTarget());
    return attack && attack->attackKind == UfoSaucerAlien::ATTACK_WARNING;
}

// A saucer shot while it warns never fires its beam; the others still do.
TEST(SaucerWavesTest, AnAlienSaucerShotWhileWarningFiresNothing)
{
    WaveRun run(44);
    UfoSaucerAlien* first = objectsOf<UfoSaucerAlien>(run).front();
    while (run.fighting() && !isWarning(*first))
        run.game.step();
    ASSERT_TRUE(isWarning(*first));
    {
        RoleScope scope(run.game.host());
        first->rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
    }
    EXPECT_EQ(appearingUntilClear<BulletTaperBlue>(run, 60), 11);
}

TEST(SaucerWavesTest, SmallShellsAreTheMostFrequent)
{
    const std::pair<float, int> cases[] = {{0.0f, 0}, {0.57f, 0}, {0.58f, 1}, {0.81f, 1}, {0.82f, 2}, {0.999f, 2}};
    for (const auto& [r, sizeClass] : cases)
        EXPECT_EQ(WaveEggshells::sizeClassOf(r), sizeClass) << r;
}

// Every shell starts outside the field, behind or on the line across the
// drift through the centre, and all drift the same way, within a quarter
// turn of straight down the view.
TEST(SaucerWavesTest, ShellsEnterFromBehindTheirCommonDrift)
{
    WaveRun run(26);
    const formation::PlayRect field = [&] {
        RoleScope scope(run.game.host());
        return formation::playRect();
    }();
    const auto drifts = objectsOf<NavTargetVelocity>(run);
    const auto starts = objectsOf<NavTargetPoint>(run);
    ASSERT_EQ(drifts.size(), 30u);
    ASSERT_EQ(starts.size(), 30u);
    const float heading = std::atan2(drifts[0]->velocity.y, drifts[0]->velocity.x);
    EXPECT_LE(std::fabs(heading + std::numbers::pi_v<float> / 2), std::numbers::pi_v<float> / 4 + 1e-4f);
    for (size_t i = 0; i < drifts.size(); ++i) {
        const Vec3 v = drifts[i]->velocity;
        const Vec3 q = starts[i]->localPosition;
        EXPECT_NEAR(std::atan2(v.y, v.x), heading, 1e-4f) << i;
        EXPECT_TRUE(std::fabs(q.x) >= field.halfWidth() + 49 || std::fabs(q.y) >= field.halfHeight() + 49) << i;
        EXPECT_LE((q.x * v.x + q.y * v.y) / v.length(), 1e-2f * q.length()) << i;
    }
}

}  // namespace
