#include "WaveRun.h"
#include "WaveLinesTest.h"

#include "game/core/GroupDelay.h"
#include "game/core/MyRootObject.h"
#include "game/core/Wave.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/CollectibleGift.h"
#include "game/enemies/Feather.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/Safebox.h"
#include "game/enemies/SupernovaChunk.h"
#include "game/weapons/Shockwave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr float PI = 3.1415927f;
// Every gromlet of the ambush's trains, with the feathers.
constexpr int FEATHERS_AND_GROMLETS = -1;

struct SlotCase {
    const char* testName;
    int index;
    // What the script creates, by class.
    std::map<std::string, int> created;
    // Shot down by a kill-all until the wave is over: a large rock and the
    // rocks it splits into make seven.
    int shotDown;
    // Left unshot at most: a belt's item that sets off past a corner of the
    // field, heading away from it, leaves at once, and so does a piece that
    // a rock split beyond an edge sends outwards.
    int mayLeaveUnshot = 0;
};

const std::map<std::string, int> ONE_CONTAINER = {{"Safebox", 1}, {"NavTargetKill", 1}};
const std::map<std::string, int> ROCK_STREAM = {{"SupernovaChunk", 32}, {"GroupDelay", 1}, {"Safebox", 0}};
const std::map<std::string, int> FEATHER_BELT = {
    {"Feather", 29}, {"Bomb", 3}, {"GroupDelay", 1}, {"NavTargetVelocity", 3}, {"CollectibleGift", 1}};
const std::map<std::string, int> AMBUSH = {{"Feather", 14}, {"GroupDelay", 27}, {"CollectibleGift", 1}};

const SlotCase SLOTS[] = {
    {"Safebox18", 18, ONE_CONTAINER, 1},
    {"Safebox28", 28, ONE_CONTAINER, 1},
    {"Safebox38", 38, ONE_CONTAINER, 1},
    {"Safebox48", 48, ONE_CONTAINER, 1},
    {"Safebox58", 58, ONE_CONTAINER, 1},
    {"Safebox88", 88, ONE_CONTAINER, 1},
    {"Safebox98", 98, ONE_CONTAINER, 1},
    {"SafeboxPair", 108, {{"Safebox", 2}, {"NavTargetKill", 2}}, 2},
    {"SafeboxTrio", 118, {{"Safebox", 3}, {"NavTargetKill", 3}}, 3},
    {"FeatherBelt30", 30, FEATHER_BELT, 32, 4},
    {"FeatherBelt31", 31, FEATHER_BELT, 32, 4},
    {"FeatherAmbush32", 32, AMBUSH, FEATHERS_AND_GROMLETS, 8},
    {"FeatherBelt33", 33, FEATHER_BELT, 32, 4},
    {"FeatherBelt34", 34, FEATHER_BELT, 32, 4},
    {"FeatherAmbush35", 35, AMBUSH, FEATHERS_AND_GROMLETS, 8},
    {"FeatherBelt36", 36, FEATHER_BELT, 32, 4},
    {"FeatherBelt37", 37, FEATHER_BELT, 32, 4},
    {"Supernova70", 70, ROCK_STREAM, 32 * 7, 40},
    {"Supernova71", 71, ROCK_STREAM, 32 * 7, 40},
    {"Supernova72", 72, ROCK_STREAM, 32 * 7, 40},
    {"Supernova73", 73, ROCK_STREAM, 32 * 7, 40},
    {"Supernova74", 74, ROCK_STREAM, 32 * 7, 40},
    {"Supernova75", 75, ROCK_STREAM, 32 * 7, 40},
    {"Supernova76", 76, ROCK_STREAM, 32 * 7, 40},
    {"Supernova77", 77, ROCK_STREAM, 32 * 7, 40},
    {"SupernovaSafebox", 78, {{"Safebox", 1}, {"SupernovaChunk", 10}, {"GroupDelay", 1}}, 1 + 10 * 7, 15},
};

void PrintTo(const SlotCase& c, std::ostream* out)
{
    *out << c.testName << " (wave " << c.index << ")";
}

class ContainerAndDebrisWavesTest : public ::testing::TestWithParam<SlotCase> {};

// Each slot builds its roster on four peers, a kill-all by the host ends it
// once the last enemy and every piece split off is down, and the peers agree
// hash for hash all along.
TEST_P(ContainerAndDebrisWavesTest, BuildsItsRosterAndEndsWhenEverythingIsShot)
{
    const SlotCase& c = GetParam();
    WaveRun run(c.index, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    expectCreated(run, c.created);
    int shotDown = c.shotDown;
    if (shotDown == FEATHERS_AND_GROMLETS) {
        // 26 trains of three to seven.
        const int gromlets = run.count("Gromlet");
        EXPECT_GE(gromlets, 26 * 3);
        EXPECT_LE(gromlets, 26 * 7);
        shotDown = 14 + gromlets;
    }
    shootDownInAgreement(run, {.ticksAfter = 20});
    EXPECT_LE(run.kills, shotDown);
    EXPECT_GE(run.kills, shotDown - c.mayLeaveUnshot);
}

INSTANTIATE_TEST_SUITE_P(Slots, ContainerAndDebrisWavesTest, ::testing::ValuesIn(SLOTS),
                         [](const auto& info) { return std::string(info.param.testName); });

// Left alone, every wave of these classes empties itself: the containers
// leave after their crossings, the rocks and the belts fly out of the
// field. Nothing is killed, so no container lets a satellite go.
TEST(ContainerAndDebrisBehaviourTest, LeftAloneEachWaveEndsWithoutAKill)
{
    const struct {
        int index;
        double earliest;
        double latest;
    } cases[] = {
        // Three crossings of eight seconds.
        {118, 24, 25},
        // The last rock leaves 9.69 s after the first, then crosses the
        // field three times as wide as usual.
        {70, 9.69 + 2400.0 / 700, 15},
        // The container crosses once, the rocks pass before it is over.
        {78, 8, 10},
        // The last feather leaves its group after 7.75 s and drifts on.
        {30, 7.75, 25},
        {32, 14.625, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        WaveRun run(c.index, {.kind = GameSetup::Kind::NETWORK, .players = 2});
        EXPECT_TRUE(run.waitUntilClear(c.latest + 5));
        EXPECT_GT(run.fightTime(), c.earliest);
        EXPECT_LT(run.fightTime(), c.latest);
        EXPECT_EQ(run.host().waveStats.enemiesKilled, 0);
        EXPECT_EQ(run.host().freeSatellites->firstChild, nullptr);
        EXPECT_EQ(run.game.runInAgreement(4), "");
    }
}

// Three containers set off at once, the first and the third from the same
// side and the second from the other; each turns round beyond an edge
// every eight seconds, the first crossing in the upper part of the field.
TEST(ContainerAndDebrisBehaviourTest, ContainersCrossFromAlternateSides)
{
    WaveRun run(118, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    run.runTo(0.1);
    const std::vector<Safebox*> boxes = objectsOf<Safebox>(run);
    ASSERT_EQ(boxes.size(), 3u);
    constexpr float EDGE = 1.21f * 400;
    const float side = boxes[0]->position.x > 0 ? 1.0f : -1.0f;
    const float starts[] = {side, -side, side};
    // Beyond the start's edge, then the other, then the start's again.
    for (const auto& [t, turn] : {std::pair{0.1, 1.0f}, std::pair{8.0, -1.0f}, std::pair{16.0, 1.0f}}) {
        run.runTo(t);
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_NEAR(boxes[i]->position.x, turn * starts[i] * EDGE, 20) << i << " at " << t;
            if (t < 10) {
                EXPECT_GE(boxes[i]->position.y, 0.25f * 240 - 1) << i << " at " << t;
                EXPECT_LE(boxes[i]->position.y, 0.8f * 240 + 1) << i << " at " << t;
            }
        }
    }
    EXPECT_EQ(run.game.runInAgreement(4), "");
}

// The waiting members of a pacing group, in the order they joined it.
std::vector<OxaBase*> waitingIn(const HoldingGroup& group)
{
    std::vector<OxaBase*> waiting;
    for (BasicLink* link = group.pendingMembers->firstChild; link; link = link->next)
        waiting.push_back(static_cast<OxaBase*>(link));
    return waiting;
}

// Where a navigator's object stands before its first step.
Vec3 entryOf(GameObject& object)
{
    return object.getNavigator()->anchorTarget()->getWorldPosition();
}

float speedOf(const Vec3& v)
{
    return std::hypot(v.x, v.y);
}

// The supernova view is zoomed out to three times and turned to angle 0;
// the rocks fly at the variant's speed toward -x, and the group lets the
// last one go 31 intervals after the first, each interval running out at
// the first frame that reaches it.
TEST(ContainerAndDebrisBehaviourTest, RocksComeFasterAndDenserFromVariantToVariant)
{
    const struct {
        int index;
        float speed;
        double interval;
    } cases[] = {{70, 700, 0.3125}, {74, 871.43f, 0.2589}, {77, 1000, 0.21875}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        WaveRun run(c.index, {.kind = GameSetup::Kind::NETWORK, .players = 2});
        EXPECT_FLOAT_EQ(run.host().zoom, 3.0f);
        EXPECT_FLOAT_EQ(run.host().viewAngleTarget, 0.0f);
        for (const SupernovaChunk* rock : objectsOf<SupernovaChunk>(run)) {
            EXPECT_NEAR(speedOf(rock->velocity), c.speed, 0.05f);
            EXPECT_FLOAT_EQ(rock->position.x, 1.4f * 1200);
            EXPECT_LE(std::fabs(rock->position.y), 720);
        }
        const GroupDelay* stream = objectsOf<GroupDelay>(run).front();
        const double lastRelease = 31 * std::ceil(c.interval / HeadlessGame::FRAME) * HeadlessGame::FRAME;
        run.runTo(lastRelease - 0.05);
        EXPECT_EQ(waitingIn(*stream).size(), 1u);
        run.runTo(lastRelease + 0.05);
        EXPECT_EQ(waitingIn(*stream).size(), 0u);
        EXPECT_EQ(run.game.runInAgreement(2), "");
    }
}

// Where an item of a belt starts: outside the field zoomed out twice
// (800 x 480 units either side of the middle), so that nothing appears in
// view.
bool startsOutOfView(const Vec3& at)
{
    return std::fabs(at.x) >= 800 || std::fabs(at.y) >= 480;
}

float angleBetween(float a, float b)
{
    return std::fabs(std::remainder(a - b, 2 * PI));
}

// Items 10, 20 and 30 of the belt are bombs, the rest feathers; every item
// starts out of view and heads for the bottom of the turned view, the
// bombs a quarter faster. The gift falls from just above the field as it
// was before the zoom.
TEST(ContainerAndDebrisBehaviourTest, TheBeltDriftsTowardTheBottomOfTheTurnedView)
{
    WaveRun run(33, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    EXPECT_FLOAT_EQ(run.host().zoom, 2.0f);
    const float travel = run.host().currentWave->viewAngle + PI;
    EXPECT_FLOAT_EQ(run.host().viewAngleTarget, run.host().currentWave->viewAngle);
    const std::vector<OxaBase*> items = waitingIn(*objectsOf<GroupDelay>(run).front());
    ASSERT_EQ(items.size(), 32u);
    constexpr float SPEED = 187.5f;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0 && i % 10 == 0) {
            auto* bomb = dynamic_cast<Bomb*>(items[i]);
            ASSERT_NE(bomb, nullptr) << i;
            EXPECT_TRUE(startsOutOfView(entryOf(*bomb))) << i;
            continue;
        }
        auto* feather = dynamic_cast<Feather*>(items[i]);
        ASSERT_NE(feather, nullptr) << i;
        EXPECT_TRUE(startsOutOfView(feather->position)) << i;
        EXPECT_NEAR(speedOf(feather->velocity), SPEED, 0.01f) << i;
        EXPECT_LT(angleBetween(std::atan2(feather->velocity.y, feather->velocity.x), travel), 1e-4f) << i;
    }
    const CollectibleGift* gift = objectsOf<CollectibleGift>(run).front();
    EXPECT_LE(std::fabs(gift->position.x), 360);
    // The first bomb, released 2.5 s in, flies on a quarter faster.
    auto* bomb = static_cast<Bomb*>(items[10]);
    run.runTo(3);
    const Vec3 from = bomb->position;
    run.runTo(4);
    const Vec3 moved{bomb->position.x - from.x, bomb->position.y - from.y, 0};
    EXPECT_NEAR(speedOf(moved), 1.25f * SPEED, 1);
    EXPECT_LT(angleBetween(std::atan2(moved.y, moved.x), travel), 1e-3f);
    EXPECT_EQ(run.game.runInAgreement(4), "");
}

// A bomb that a player shoots sets off a blast of that player, which grows
// alike on every peer for a second and is gone.
TEST(ContainerAndDebrisBehaviourTest, TheBlastOfAShotBombGrowsAlikeOnEveryPeer)
{
    WaveRun run(30, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    run.runTo(3);
    const Bomb* bomb = objectsOf<Bomb>(run).front();
    {
        RoleScope scope(run.game.host());
        PlayerInfo* player = static_cast<MyRootObject*>(run.game.host().root)->listPlayers().front();
        Shockwave::server_create(player, bomb->position, {bomb->blastRadius, 2000, 200, 32, 1.0});
    }
    EXPECT_EQ(run.game.runInAgreement(24), "");
    EXPECT_EQ(run.count("Shockwave"), 0);
}

// Every third item of the ambush is a feather; the others are trains of
// three to seven gromlets with consecutive skins, each starting from one
// point and following the belt a quarter faster than its feathers.
TEST(ContainerAndDebrisBehaviourTest, TheAmbushHidesTrainsOfGromletsBetweenFeathers)
{
    WaveRun run(35, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    const float travel = run.host().currentWave->viewAngle + PI;
    const std::vector<OxaBase*> items = waitingIn(*objectsOf<GroupDelay>(run).front());
    ASSERT_EQ(items.size(), 40u);
    for (size_t i = 0; i < items.size(); ++i) {
        if (i % 3 == 0) {
            auto* feather = dynamic_cast<Feather*>(items[i]);
            ASSERT_NE(feather, nullptr) << i;
            EXPECT_NEAR(speedOf(feather->velocity), 212.5f, 0.01f) << i;
            continue;
        }
        auto* train = dynamic_cast<GroupDelay*>(items[i]);
        ASSERT_NE(train, nullptr) << i;
        const std::vector<OxaBase*> gromlets = waitingIn(*train);
        EXPECT_GE(gromlets.size(), 3u) << i;
        EXPECT_LE(gromlets.size(), 7u) << i;
        auto* first = dynamic_cast<Gromlet*>(gromlets.front());
        ASSERT_NE(first, nullptr) << i;
        for (size_t j = 0; j < gromlets.size(); ++j) {
            auto* gromlet = dynamic_cast<Gromlet*>(gromlets[j]);
            ASSERT_NE(gromlet, nullptr) << i;
            EXPECT_EQ(gromlet->skinFrame, first->skinFrame + int32_t(j)) << i;
            const Vec3 at = entryOf(*gromlet);
            EXPECT_EQ(at.x, entryOf(*first).x) << i;
            EXPECT_EQ(at.y, entryOf(*first).y) << i;
            EXPECT_TRUE(startsOutOfView(at)) << i;
        }
    }
    // The first train's leader joins 0.375 s in; a second later it has
    // flown on at 1.25 x 212.5 units per second.
    auto* leader = static_cast<Gromlet*>(waitingIn(*static_cast<GroupDelay*>(items[1])).front());
    run.runTo(1);
    const Vec3 from = leader->position;
    run.runTo(2);
    const Vec3 moved{leader->position.x - from.x, leader->position.y - from.y, 0};
    EXPECT_NEAR(speedOf(moved), 1.25f * 212.5f, 1);
    EXPECT_LT(angleBetween(std::atan2(moved.y, moved.x), travel), 1e-3f);
    EXPECT_EQ(run.game.runInAgreement(4), "");
}

// What the solo ship says as these waves begin, by the wave's place in its
// star system.
class ContainerAndDebrisLinesTest : public WaveLinesTest {};

TEST_F(ContainerAndDebrisLinesTest, TheShipSpeaksAtItsPlacesInTheStarSystem)
{
    const struct {
        int wave;
        TextId line;
    } cases[] = {
        {28, TextId::BUBBLESAFEBOX},         {70, TextId::BUBBLESUPERNOVA1}, {72, TextId::BUBBLESUPERNOVA2},
        {75, TextId::BUBBLESUPERNOVA3},      {77, TextId::BUBBLESUPERNOVA4}, {33, TextId::BUBBLEPILLOWS},
        {36, TextId::BUBBLEFEATHEREND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wave);
        startWave(c.wave);
        EXPECT_TRUE(stepUntil([&] { return says(c.line); }, 60 * 6));
    }
}

}  // namespace
