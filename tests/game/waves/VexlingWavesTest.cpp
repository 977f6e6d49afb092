#include "WaveRun.h"

#include "engine/base/TextId.h"
#include "game/core/Wave.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/Vexling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct VexlingCase {
    const char* testName;
    int index;
    // What the script creates, by class, exactly.
    std::map<std::string, int> created;
    // The crossing's trains draw their lengths: the fewest and most
    // vexlings the wave may create.
    int fewestVexlings;
    int mostVexlings;
    int32_t preTitle;
    int32_t subtitle;
    // Left alone, the wave ends after this long at the earliest and within
    // the limit.
    double untouchedAtLeast;
    double untouchedLimit;
};

const VexlingCase WAVES[] = {
    // Every jump is a point too: the block's and each vexling's.
    {"MarchBeginner",
     60,
     {{"EnemyGroup", 1}, {"SharedPath", 1}, {"NavTargetPathFollow", 1}, {"NavTargetPoint", 25 + 1}, {"NavTargetKill", 1},
      {"NavTargetWait", 0}},
     24, 24, 0, 0, 125, 130},
    {"MarchDiving",
     63,
     {{"EnemyGroup", 1}, {"SharedPath", 1}, {"NavTargetPoint", 25 + 1 + 3 * 24}, {"NavTargetKill", 1},
      {"NavTargetWait", 24}},
     24, 24, 0, 0, 125, 130},
    {"MarchDivingFast", 66, {{"NavTargetPoint", 25 + 1 + 3 * 24}, {"NavTargetWait", 24}}, 24, 24, 0, 0, 125, 130},
    {"FlybySingles",
     61,
     {{"GroupDelay", 1}, {"EnemyGroup", 16}, {"NavTargetBezier", 16}, {"NavTargetKill", 16}},
     16, 16, 0, int32_t(TextId::WAVEVEXLINGFLYBY3A), 15, 60},
    {"FlybyThrees", 64, {{"EnemyGroup", 16}, {"NavTargetBezier", 16}}, 48, 48, 0, int32_t(TextId::WAVEVEXLINGFLYBY3B),
     15, 60},
    {"FlybySixes", 67, {{"EnemyGroup", 16}, {"NavTargetBezier", 16}}, 96, 96, 0, int32_t(TextId::WAVEVEXLINGFLYBY3C),
     15, 60},
    {"CrossingOneWay", 62, {{"GroupDelay", 13}, {"EnemyGroup", 0}}, 12, 36, int32_t(TextId::WAVEVEXLINGCROSSING1), 0,
     33 + 8, 60},
    {"CrossingBothWays", 65, {{"GroupDelay", 13}}, 12, 72, int32_t(TextId::WAVEVEXLINGCROSSING1),
     int32_t(TextId::WAVEVEXLINGCROSSING3), 33 + 8, 60},
    {"CrossingLongTrains", 68, {{"GroupDelay", 13}}, 12, 108, int32_t(TextId::WAVEVEXLINGCROSSING1),
     int32_t(TextId::WAVEVEXLINGCROSSING3), 33 + 8, 60},
};

void PrintTo(const VexlingCase& c, std::ostream* out)
{
    *out << c.testName << " (wave " << c.index << ")";
}

class VexlingWavesTest : public ::testing::TestWithParam<VexlingCase> {};

// Each wave builds its roster on four peers, a kill-all by the host ends it
// once the last vexling is down, and the peers agree hash for hash all
// along.
TEST_P(VexlingWavesTest, BuildsItsRosterAndEndsWhenEverythingIsShot)
{
    const VexlingCase& c = GetParam();
    WaveRun run(c.index, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    expectCreated(run, c.created);
    const int vexlings = run.count("Vexling");
    EXPECT_GE(vexlings, c.fewestVexlings);
    EXPECT_LE(vexlings, c.mostVexlings);
    const Wave& wave = *run.host().currentWave;
    EXPECT_TRUE(wave.bCleanSweepEligible);
    EXPECT_FALSE(wave.bBossWave);
    EXPECT_EQ(wave.preTitleTextId, c.preTitle);
    EXPECT_EQ(wave.subtitleTextId, c.subtitle);
    shootDownInAgreement(run, {});
}

// Left alone, every vexling leaves the field by its own path and is
// removed there, so the wave ends with nothing shot.
TEST_P(VexlingWavesTest, EndsOnItsOwnWhenNothingIsShot)
{
    const VexlingCase& c = GetParam();
    WaveRun run(c.index);
    EXPECT_TRUE(run.waitUntilClear(c.untouchedLimit));
    EXPECT_GT(run.fightTime(), c.untouchedAtLeast);
}

INSTANTIATE_TEST_SUITE_P(Vexlings, VexlingWavesTest, ::testing::ValuesIn(WAVES),
                         [](const ::testing::TestParamInfo<VexlingCase>& info) { return info.param.testName; });

// The vexlings' places in the march's block, relative to the block, once
// it rides its path.
std::vector<Vec3> placesInBlock(WaveRun& run)
{
    const EnemyGroup* block = objectsOf<EnemyGroup>(run).front();
    std::vector<Vec3> places;
    for (const Vexling* vexling : objectsOf<Vexling>(run))
        places.push_back(vexling->position - block->position);
    return places;
}

bool onGrid(float value, float grid)
{
    return std::fabs(value / grid - std::round(value / grid)) < 1e-4f;
}

// The block of six columns by four rows, column by column and top row
// first, marches on its 10-unit grid; vexlings of the beginners' march
// keep their places and style 0, the harder marches' rows take styles 4
// down to 1. Health follows the wave's place in its star system.
TEST(VexlingMarchTest, TheBlockStandsInColumnsAndRowsOnItsGrid)
{
    const struct {
        int index;
        int32_t topStyle;
        int32_t health;
    } cases[] = {{60, 0, 500}, {63, 4, 680}, {66, 4, 860}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        WaveRun run(c.index);
        run.runTo(2.5);
        const std::vector<Vexling*> vexlings = objectsOf<Vexling>(run);
        ASSERT_EQ(vexlings.size(), 24u);
        for (size_t k = 0; k < vexlings.size(); ++k) {
            const int row = int(k % 4);
            EXPECT_EQ(vexlings[k]->alienType, c.topStyle == 0 ? 0 : c.topStyle - row);
            EXPECT_EQ(vexlings[k]->health, c.health);
            EXPECT_TRUE(onGrid(vexlings[k]->position.x, 10) && onGrid(vexlings[k]->position.y, 10))
                << vexlings[k]->position.x << ", " << vexlings[k]->position.y;
        }
        const std::vector<Vec3> places = placesInBlock(run);
        EXPECT_NEAR(places.front().x, -250, 5.1f);
        EXPECT_NEAR(places.front().y, 0, 5.1f);
        EXPECT_NEAR(places.back().x, 250, 5.1f);
        EXPECT_NEAR(places.back().y, -180, 5.1f);
    }
}

// In the beginners' march only the block moves: the places hold. In the
// fastest diving march the top left vexling falls out of the block after
// its three-second wait to below the field, reappears above it and is back
// in its place two seconds later, while the one beneath it waits its turn.
TEST(VexlingMarchTest, OnlyTheHarderMarchesDive)
{
    {
        WaveRun beginners(60);
        beginners.runTo(30);
        for (const Vec3& place : placesInBlock(beginners))
            EXPECT_GE(place.y, -185);
    }
    WaveRun diving(66);
    const float bottom = diving.host().getPlayRect()[3];
    const std::vector<Vexling*> vexlings = objectsOf<Vexling>(diving);
    float lowest = vexlings[0]->position.y;
    while (diving.fightTime() < 5.2) {
        diving.game.step();
        lowest = std::min(lowest, vexlings[0]->position.y);
        EXPECT_NEAR(placesInBlock(diving)[1].y, -60, 5.1f) << "the second row waits until 9 s";
    }
    EXPECT_LT(lowest, bottom);
    diving.runTo(7.3);
    EXPECT_NEAR(placesInBlock(diving)[0].x, -250, 5.1f) << "back in its place";
    EXPECT_NEAR(placesInBlock(diving)[0].y, 0, 5.1f);
}

// Each path from its start to its end.
std::vector<std::pair<Vec3, Vec3>> pathEnds(WaveRun& run)
{
    std::vector<std::pair<Vec3, Vec3>> ends;
    for (const NavTargetBezier* target : objectsOf<NavTargetBezier>(run))
        ends.push_back({target->path.evaluateStyle(0, nullptr), target->path.evaluateStyle(target->path.length, nullptr)});
    return ends;
}

// Every flight swings from above the top edge down to a column at least
// 0.4 half widths away, below the bottom edge.
TEST(VexlingFlybyTest, FlightsCrossFromAboveToBelowOnDifferentColumns)
{
    WaveRun run(67);
    const float halfWidth = (run.host().getPlayRect()[2] - run.host().getPlayRect()[0]) / 2;
    const float top = run.host().getPlayRect()[1];
    const float bottom = run.host().getPlayRect()[3];
    for (const auto& [start, end] : pathEnds(run)) {
        EXPECT_GT(start.y, top);
        EXPECT_LT(end.y, bottom);
        EXPECT_GE(std::fabs(start.x - end.x), 0.4f * halfWidth - 0.01f);
    }
}

// Trains enter beyond one side edge and leave beyond the other after a
// climb or drop of at least a tenth of the height; the beginners' trains
// all run from right to left, the harder ones alternate, the first from
// the right.
TEST(VexlingCrossingTest, TrainsCrossFromSideToSideInTheirDirections)
{
    for (const int index : {62, 65}) {
        SCOPED_TRACE(index);
        WaveRun run(index);
        const auto rect = run.host().getPlayRect();
        const float width = rect[2] - rect[0];
        const float height = rect[1] - rect[3];
        // A train's vexlings share one path: its start marks the train.
        std::vector<Vec3> trainStarts;
        for (const auto& [start, end] : pathEnds(run)) {
            EXPECT_NEAR(std::fabs(start.x), 0.55f * width, 0.01f);
            EXPECT_NEAR(end.x, -start.x, 0.01f);
            EXPECT_GE(std::fabs(start.y - end.y), 0.1f * height - 0.01f);
            if (trainStarts.empty() || trainStarts.back().x != start.x || trainStarts.back().y != start.y)
                trainStarts.push_back(start);
        }
        ASSERT_EQ(trainStarts.size(), 12u);
        for (size_t i = 0; i < trainStarts.size(); ++i) {
            const bool fromLeft = index == 65 && i % 2 == 1;
            EXPECT_EQ(trainStarts[i].x < 0, fromLeft) << "train " << i;
        }
    }
}

}  // namespace
