#include "WaveRun.h"

#include "game/core/GroupLinked.h"
#include "game/enemies/Droid.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/waves/WaveDroidRows.h"
#include "game/weapons/BulletBolt.h"
#include "harness/ShootDown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The droid waves of the tenth star system, slot by slot.
struct DroidCase {
    const char* testName;
    int index;
    // The fewest and the most the script creates of each class.
    std::map<std::string, std::pair<int, int>> created;
    double limit;
};

const DroidCase WAVES[] = {
    {"SupplyDroids",
     90,
     {{"GroupDelay", {1, 1}},
      {"GroupLinked", {10, 10}},
      {"DroidA", {10, 10}},
      {"FoodBubble", {20, 80}},
      {"NavTargetBezier", {30, 90}},
      {"NavTargetKill", {30, 90}}},
     60},
    {"SupplyDroidsStepped",
     95,
     {{"GroupLinked", {10, 10}}, {"DroidA", {20, 20}}, {"FoodBubble", {10, 70}}, {"NavTargetBezier", {30, 90}}},
     60},
    {"SurroundingDroids",
     91,
     {{"SharedPath", {4, 4}},
      {"GroupFirstN", {1, 1}},
      {"EnemyGroup", {0, 0}},
      {"GroupLinked", {3, 3}},
      {"DroidA", {6, 6}},
      {"FoodBubble", {54, 54}},
      {"NavTargetPathTraverse", {60, 60}}},
     100},
    {"SurroundingDroidBatches",
     96,
     {{"SharedPath", {4, 4}},
      {"GroupFirstN", {1, 1}},
      {"EnemyGroup", {2, 2}},
      {"GroupLinked", {8, 8}},
      {"DroidA", {16, 16}},
      {"FoodBubble", {64, 64}},
      {"NavTargetPathTraverse", {80, 80}}},
     60},
    {"SecurityPatrol",
     92,
     {{"GroupDelay", {1, 1}},
      {"DroidBPassive", {12, 12}},
      {"NavTargetLine", {24, 24}},
      {"NavTargetAttack", {12, 12}},
      {"NavTargetKill", {12, 12}}},
     60},
    {"InterceptedDelivery",
     93,
     {{"SharedPath", {1, 1}},
      {"GroupFirstN", {1, 1}},
      {"GroupLinked", {2, 2}},
      {"DroidA", {4, 4}},
      {"DroidB", {0, 0}},
      {"FoodBubble", {44, 44}}},
     60},
    {"InterceptedArmedDelivery",
     97,
     {{"GroupLinked", {2, 2}}, {"DroidA", {2, 2}}, {"DroidB", {2, 2}}, {"FoodBubble", {44, 44}}},
     60},
    {"DroidHighway",
     94,
     {{"EnemyAnchor", {1, 1}},
      {"SharedPath", {4, 4}},
      {"DroidA", {28, 28}},
      {"DroidB", {4, 4}},
      {"NavTargetPathFollow", {32, 32}},
      {"NavTargetKill", {0, 0}}},
     30},
};

void PrintTo(const DroidCase& c, std::ostream* out)
{
    *out << c.testName << " (wave " << c.index << ")";
}

class DroidWavesTest : public ::testing::TestWithParam<DroidCase> {};

// Four peers build the same roster with the same ids and agree hash for
// hash while the host shoots everything down, until the wave is over.
TEST_P(DroidWavesTest, BuildsItsRosterAndEndsWhenEverythingIsShot)
{
    const DroidCase& c = GetParam();
    WaveRun run(c.index, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    expectCreated(run, c.created);
    shootDownInAgreement(run, {.limit = c.limit, .bSameIds = true});
    EXPECT_GT(run.kills, 0);
}

INSTANTIATE_TEST_SUITE_P(Droids, DroidWavesTest, ::testing::ValuesIn(WAVES),
                         [](const ::testing::TestParamInfo<DroidCase>& info) { return info.param.testName; });

Vec3 placeOf(const Enemy& enemy)
{
    return enemy.navigator->position;
}

bool exists(WaveRun& run, const OxaBase& object, int id)
{
    return run.game.host().findObject(id) == &object;
}

void killOnHost(WaveRun& run, Enemy& enemy)
{
    RoleScope scope(run.game.host());
    enemy.rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
}

// The members of the train, in order.
std::vector<Enemy*> membersOf(GroupLinked& train)
{
    std::vector<Enemy*> members;
    for (BasicLink* link = train.firstChild; link; link = link->next)
        members.push_back(static_cast<Enemy*>(link));
    return members;
}

int liveMembers(GroupLinked& train)
{
    const std::vector<Enemy*> members = membersOf(train);
    return int(std::count_if(members.begin(), members.end(), [](Enemy* m) { return m->isAlive(); }));
}

// A train bursts, unscored, once its limit of members is destroyed: the
// first loss in the straight crossing, the second in the stepped one.
TEST(DroidTrainTest, ATrainBurstsAtItsLimitOfLosses)
{
    for (const int index : {90, 95}) {
        SCOPED_TRACE(index);
        WaveRun run(index);
        GroupLinked* train = objectsOf<GroupLinked>(run).front();
        const int trainId = train->objectUID;
        run.runTo(2.0);
        std::vector<Enemy*> members = membersOf(*train);
        const int size = int(members.size());
        killOnHost(run, *members.front());
        run.runTo(2.1);
        if (index == 95) {
            ASSERT_TRUE(exists(run, *train, trainId));
            EXPECT_EQ(liveMembers(*train), size - 1);
            killOnHost(run, *members[1]);
            run.runTo(2.2);
        }
        EXPECT_FALSE(exists(run, *train, trainId));
        // Every member died, the parked ones too, none was merely removed.
        EXPECT_EQ(run.host().waveStats.enemiesKilled, size);
        GroupLinked& next = *objectsOf<GroupLinked>(run).front();
        EXPECT_EQ(liveMembers(next), int(membersOf(next).size()));
    }
}

// Trains alternate sides, and their members leave the parking point one
// spacing apart at 80 units a second, two spacings between the leading
// droid and the first bubble.
TEST(DroidTrainTest, TrainsCrossFromAlternatingSidesInSpacedLines)
{
    WaveRun run(90);
    const std::vector<GroupLinked*> trains = objectsOf<GroupLinked>(run);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        run.runTo(4.0 * i + 3.0);
        const std::vector<Enemy*> members = membersOf(*trains[size_t(i)]);
        const float d = i % 2 == 0 ? -1.0f : 1.0f;
        // 2.5 s after leaving, 200 units in from 440 beyond the centre.
        EXPECT_NEAR(placeOf(*members[0]).x, -d * 240, 2);
        EXPECT_NEAR((placeOf(*members[0]).x - placeOf(*members[1]).x) * d, 80, 2);
        EXPECT_NEAR((placeOf(*members[1]).x - placeOf(*members[2]).x) * d, 40, 2);
        EXPECT_FLOAT_EQ(placeOf(*members[0]).y, placeOf(*members[1]).y);
    }
}

// Nobody shoots: each wave ends when its last member leaves the field at
// the end of its path.
TEST(DroidTrainTest, UntouchedWavesEndWhenTheirLastMemberHasLeft)
{
    const struct {
        int index;
        double earliest;
        double latest;
    } cases[] = {{90, 36 + 2.0 + 11, 36 + 5.0 + 11 + 0.2},
                 {91, 3 * 27.7, 3 * 27.7 + 0.5},
                 {96, 2 * 23.0, 2 * 23.0 + 0.5},
                 {93, 2 * 16.5, 2 * 16.5 + 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        WaveRun run(c.index);
        EXPECT_TRUE(run.waitUntilClear(c.latest + 1));
        EXPECT_GE(run.fightTime(), c.earliest);
        EXPECT_LE(run.fightTime(), c.latest);
        EXPECT_EQ(run.host().waveStats.enemiesKilled, 0);
    }
}

// Every energy bolt the host fires, as each appears, with the fight time.
class BoltWatch {
public:
    explicit BoltWatch(WaveRun& run) : run(run), next(run.game.host().nextObjectUID) {}

    // Steps one frame and notes the bolts it brought.
    void step(const std::function<void(const BulletBolt3&)>& onBolt = {})
    {
        run.game.step();
        NetRole& host = run.game.host();
        for (; next < host.nextObjectUID; ++next) {
            if (const auto* bolt = dynamic_cast<const BulletBolt3*>(host.findObject(next))) {
                ++bolts;
                if (onBolt)
                    onBolt(*bolt);
            }
        }
    }

    WaveRun& run;
    int32_t next;
    int bolts = 0;
};

// Each security droid flies straight in across one edge to its stop in the
// upper field and fires one bolt there; one destroyed on its way fires
// none.
TEST(DroidPatrolTest, EachDroidFiresOnceAtItsStop)
{
    WaveRun run(92);
    const std::vector<DroidBPassive*> droids = objectsOf<DroidBPassive>(run);
    const std::vector<NavTargetLine*> lines = objectsOf<NavTargetLine>(run);
    ASSERT_EQ(lines.size(), 2 * droids.size());
    // The steps go once they are done.
    std::vector<Vec3> stops;
    for (size_t k = 0; k < droids.size(); ++k) {
        SCOPED_TRACE(k);
        const Vec3 stop = lines[2 * k]->end;
        stops.push_back(stop);
        const Vec3 entry = lines[2 * k + 1]->end;
        EXPECT_GE(stop.x, -320);
        EXPECT_LT(stop.x, 320);
        EXPECT_GE(stop.y, 0);
        EXPECT_LT(stop.y, 192);
        const bool bSideways = std::fabs(entry.x) == 484.0f && entry.y == stop.y;
        const bool bUpright = std::fabs(entry.y) == 303.6f && entry.x == stop.x;
        EXPECT_TRUE(bSideways || bUpright) << entry.x << ", " << entry.y;
    }
    std::vector<int> ids;
    for (const DroidBPassive* droid : droids)
        ids.push_back(droid->objectUID);
    run.runTo(0.1);
    killOnHost(run, *droids.front());
    BoltWatch watch(run);
    int boltsAtAStop = 0;
    while (run.fighting() && run.fightTime() < 70) {
        watch.step([&](const BulletBolt3&) {
            for (size_t k = 1; k < droids.size(); ++k) {
                if (exists(run, *droids[k], ids[k]) && (placeOf(*droids[k]) - stops[k]).length() < 1) {
                    ++boltsAtAStop;
                    return;
                }
            }
        });
    }
    EXPECT_FALSE(run.fighting());
    EXPECT_EQ(watch.bolts, 11);
    EXPECT_EQ(boltsAtAStop, 11);
}

// The armed droid closing each train of the second delivery fires by its
// own timer, from the parking point even before it sets off; the first
// delivery's droids never fire.
TEST(DroidDeliveryTest, OnlyTheArmedDeliveryFires)
{
    for (const int index : {93, 97}) {
        SCOPED_TRACE(index);
        WaveRun run(index);
        BoltWatch watch(run);
        double firstBolt = -1;
        float firstBoltY = 0;
        while (run.fightTime() < 10) {
            watch.step([&](const BulletBolt3& bolt) {
                if (firstBolt < 0) {
                    firstBolt = run.fightTime();
                    firstBoltY = bolt.position.y;
                }
            });
        }
        if (index == 93) {
            EXPECT_EQ(watch.bolts, 0);
            continue;
        }
        EXPECT_NEAR(firstBolt, 3.0, 0.1);
        EXPECT_LT(firstBoltY, -2000);
        // 3.0, 4.5, 6.0 while parked, then every 1.5 s on its way.
        EXPECT_EQ(watch.bolts, 5);
    }
}

// The highway slides down from above the field and streams for ever, its
// rows alternating in direction; only destruction ends the wave.
TEST(DroidHighwayTest, RowsStreamUntilEveryDroidIsDestroyed)
{
    WaveRun run(94);
    const std::vector<Droid*> droids = objectsOf<Droid>(run);
    EnemyAnchor* anchor = objectsOf<EnemyAnchor>(run).front();
    run.runTo(0.1);
    for (const Droid* droid : droids)
        EXPECT_GT(placeOf(*droid).y, 240);
    run.runTo(9.0);
    std::vector<float> before;
    for (const Droid* droid : droids)
        before.push_back(placeOf(*droid).x - placeOf(*anchor).x);
    run.runTo(9.1);
    for (size_t k = 0; k < droids.size(); ++k) {
        SCOPED_TRACE(k);
        const int row = int(k) / WaveDroidRows::PER_ROW;
        const float moved = placeOf(*droids[k]).x - placeOf(*anchor).x - before[k];
        // A droid that wrapped round jumps a whole row.
        if (std::fabs(moved) > 100)
            continue;
        EXPECT_NEAR(moved, row % 2 == 0 ? 12 : -12, 2);
        EXPECT_EQ(dynamic_cast<DroidB*>(droids[k]) != nullptr, row == 0 && k % 2 == 0);
    }
    EXPECT_FALSE(run.waitUntilClear(30));
    EXPECT_TRUE(run.killEverythingUntilClear(5));
}

}  // namespace
