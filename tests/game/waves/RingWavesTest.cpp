#include "WaveRun.h"

#include "game/core/SharedPath.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/Barrier.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/Football.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/GromletMetal.h"
#include "harness/ShootDown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The ring and circuit waves, each started as the campaign starts its
// slot.
struct RingCase {
    const char* testName;
    int index;
    float zoom;
    // What the script creates of each class, exactly.
    std::map<std::string, int> created;
    double limit;
};

const RingCase RINGS[] = {
    {"ShapeShifters",
     13,
     1.0f,
     {{"Chick", 32}, {"Gromlet", 24}, {"BarrierA1", 8}, {"SharedPath", 9}, {"NavTargetPathFollow", 256}},
     60},
    {"ShapeShiftersWide",
     87,
     1.5f,
     {{"GromletMetal", 32}, {"BarrierA2", 24}, {"BarrierA3", 8}, {"SharedPath", 9}, {"NavTargetPathFollow", 256}},
     60},
    {"Football",
     55,
     1.0f,
     {{"Gromlet", 32}, {"Football", 1}, {"BarrierA1", 8}, {"BarrierA2", 8}, {"SharedPath", 2},
      {"NavTargetPathFollow", 48}},
     60},
    {"FootballTwoBalls",
     111,
     1.0f,
     {{"Gromlet", 32}, {"Football", 2}, {"BarrierA3", 8}, {"BarrierA2", 8}, {"SharedPath", 2},
      {"NavTargetPathFollow", 48}},
     60},
    {"OverlappingSquares",
     102,
     1.5f,
     {{"Chick", 48}, {"Astronaut", 2}, {"Gromlet", 32}, {"SharedPath", 41}, {"NavTargetPathFollow", 82}},
     60},
    {"GromletsNChicksWide",
     105,
     1.5f,
     {{"Chick", 96},
      {"Gromlet", 90},
      {"UfoSaucerChick", 9},
      {"EnemyAnchor", 6},
      {"GroupFirstN", 7},
      {"GroupDelay", 12},
      {"SharedPath", 2},
      {"NavTargetPathFollow", 378}},
     120},
    {"ThreeRingCircus",
     117,
     1.5f,
     {{"EnemyAnchor", 6},
      {"BarrierA3", 3},
      {"Astronaut", 3},
      {"Gromlet", 48},
      {"GroupDelay", 1},
      {"SharedPath", 2},
      {"NavTargetPathFollow", 147}},
     60},
};

void PrintTo(const RingCase& c, std::ostream* out)
{
    *out << c.testName << " (wave " << c.index << ")";
}

class RingWavesTest : public ::testing::TestWithParam<RingCase> {};

// Four peers build the roster at the wave's zoom and agree hash for hash
// while the host shoots everything down, until the wave is over.
TEST_P(RingWavesTest, BuildsItsRosterAndEndsWhenEverythingIsShot)
{
    const RingCase& c = GetParam();
    WaveRun run(c.index, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    expectCreated(run, c.created);
    EXPECT_EQ(run.host().zoom, c.zoom);
    shootDownInAgreement(run, {.limit = c.limit});
    EXPECT_GT(run.kills, 0);
}

INSTANTIATE_TEST_SUITE_P(Rings, RingWavesTest, ::testing::ValuesIn(RINGS),
                         [](const ::testing::TestParamInfo<RingCase>& info) { return info.param.testName; });

Vec3 placeOf(const Enemy& enemy)
{
    return enemy.navigator->position;
}

float distance(const Vec3& a, const Vec3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Where the object's navigator put it before its first step.
Vec3 jumpPoint(const Enemy& enemy)
{
    return enemy.navigator->anchorTarget()->localPosition;
}

Vec3 pointOf(const SharedPath& path, float offset)
{
    float heading = 0;
    return path.pointAt(offset, &heading);
}

// The first point of each segment, x, y and tangent.
std::vector<std::array<float, 4>> pointsOf(const SharedPath& path)
{
    std::vector<std::array<float, 4>> points;
    for (const BasicLink* link = path.path.segments.firstChild; link; link = link->next) {
        const auto* segment = static_cast<const BezierSegment*>(link);
        points.push_back({segment->p0.x, segment->p0.y, segment->t0.x, segment->t0.y});
    }
    return points;
}

// Every four seconds each ring blends fully onto its next shape, ellipse,
// star, rectangle, star, and after sixteen seconds round again; the star's
// tip reaches above the field, and the wide variant's shapes grow with
// the view, the star's tangents with its square.
TEST(RingShapesTest, ShapeShiftersBlendFromShapeToShapeAndRoundAgain)
{
    struct Case {
        int index;
        float starTip;
        float starSide;
        float rectangleTangent;
        float starTangent;
    };
    for (const Case& c : {Case{13, 288, 328.7f, 200, 36}, Case{87, 432, 493.0f, 300, 81}}) {
        SCOPED_TRACE(c.index);
        WaveRun run(c.index);
        const std::vector<SharedPath*> paths = objectsOf<SharedPath>(run);
        ASSERT_EQ(paths.size(), 9u);
        const SharedPath& rectangle = *paths[0];
        const SharedPath& ellipse = *paths[1];
        const SharedPath& star = *paths[2];
        const auto starPoints = pointsOf(star);
        ASSERT_EQ(starPoints.size(), 10u);
        EXPECT_NEAR(starPoints[2][1], c.starTip, 0.05f);
        EXPECT_NEAR(starPoints[0][0], c.starSide, 0.2f);
        EXPECT_NEAR(std::fabs(pointsOf(rectangle)[0][2]), c.rectangleTangent, 0.01f);
        EXPECT_NEAR(std::hypot(starPoints[2][2] / 1.2f, starPoints[2][3]), c.starTangent, 0.01f);

        std::vector<Enemy*> outer;
        for (Enemy* enemy : objectsOf<Enemy>(run)) {
            if (dynamic_cast<Chick*>(enemy) || dynamic_cast<GromletMetal*>(enemy))
                outer.push_back(enemy);
        }
        ASSERT_EQ(outer.size(), 32u);
        const float hw = 400 * (c.index == 87 ? 1.5f : 1.0f);
        const float hh = 240 * (c.index == 87 ? 1.5f : 1.0f);
        const float theta = 2 * 3.1415927f * (5.0f / 32 + 1.0f / 8);
        expectNear(jumpPoint(*outer[5]), {1.5f * hw * std::cos(theta), 1.5f * hh * std::sin(theta), 0}, 0.01f);
        const struct {
            double time;
            const SharedPath* shape;
            float turn;
        } steps[] = {{3.99, &ellipse, 1.0f / 8}, {7.99, &star, 0}, {11.99, &rectangle, 0},
                     {15.99, &star, 0},          {19.99, &ellipse, 1.0f / 8}};
        for (const auto& step : steps) {
            run.runTo(step.time);
            SCOPED_TRACE(step.time);
            for (size_t i : {0u, 5u, 31u})
                expectNear(placeOf(*outer[i]), pointOf(*step.shape, float(i) / 32 + step.turn), 6);
        }
    }
}

}  // namespace

namespace {

// The gromlets' places in a ball's passing list.
std::vector<int> passingList(const Football& ball, const std::vector<Gromlet*>& gromlets)
{
    std::vector<int> order;
    for (const OxaBase* teammate : ball.teammates.targets())
        order.push_back(int(std::find(gromlets.begin(), gromlets.end(), teammate) - gromlets.begin()));
    return order;
}

// Steps on to the fight time, comparing every peer with the host at each
// network tick; the first difference, else empty.
std::string runComparing(WaveRun& run, double seconds)
{
    std::string difference;
    while (run.fightTime() < seconds - HeadlessGame::FRAME / 2) {
        const std::string found = run.game.stepAndCompare();
        if (difference.empty())
            difference = found;
    }
    return difference;
}

// Every pass crosses the field: the first goes from gromlet 0 to the one
// opposite, and every peer sees the ball fly and spin alike. The second ball of the later variant starts at gromlet 8, comes
// back to it and never reaches gromlet 0; that variant colours the ring by
// quarters where the first shows a colour wheel.
TEST(RingShapesTest, FootballsArePassedAcrossTheRing)
{
    std::vector<int> firstBall;
    for (int k = 0; k < 16; ++k) {
        firstBall.push_back(k);
        firstBall.push_back(k + 16);
    }
    std::vector<int> secondBall;
    for (int k = 8; k < 16; ++k) {
        secondBall.push_back(k);
        secondBall.push_back(k + 16);
    }
    secondBall.push_back(16);
    for (int k = 1; k < 8; ++k) {
        secondBall.push_back(k);
        secondBall.push_back(k + 16);
    }
    secondBall.push_back(8);
    struct Case {
        int index;
        std::vector<std::vector<int>> balls;
        std::array<int32_t, 3> frames;
    };
    for (const Case& c : {Case{55, {firstBall}, {0, 1, 46}}, Case{111, {firstBall, secondBall}, {3, 3, 21}}}) {
        SCOPED_TRACE(c.index);
        WaveRun run(c.index);
        const std::vector<Gromlet*> gromlets = objectsOf<Gromlet>(run);
        const std::vector<Football*> balls = objectsOf<Football>(run);
        ASSERT_EQ(gromlets.size(), 32u);
        ASSERT_EQ(balls.size(), c.balls.size());
        for (size_t b = 0; b < balls.size(); ++b)
            EXPECT_EQ(passingList(*balls[b], gromlets), c.balls[b]) << "ball " << b;
        EXPECT_EQ(gromlets[0]->skinFrame, c.frames[0]);
        EXPECT_EQ(gromlets[1]->skinFrame, c.frames[1]);
        EXPECT_EQ(gromlets[31]->skinFrame, c.frames[2]);
        // The gromlets fly in from beyond the edges onto the wide ellipse.
        expectNear(jumpPoint(*gromlets[8]), {0, 360, 0}, 0.01f);
        EXPECT_EQ(runComparing(run, 4.5), "");
        expectNear(placeOf(*gromlets[8]), pointOf(*objectsOf<SharedPath>(run)[0], 0.25f), 0.5f);
        EXPECT_EQ(runComparing(run, 5.5), "");
    }
}

// The rings' centres drop into place round the middle; the gromlets swirl
// round the riders, hopping on to the next rider every four seconds, sixteen
// to a swirl.
TEST(RingShapesTest, CircusGromletsHopFromRiderToRider)
{
    WaveRun run(117);
    const std::vector<EnemyAnchor*> anchors = objectsOf<EnemyAnchor>(run);
    const std::vector<Gromlet*> gromlets = objectsOf<Gromlet>(run);
    const std::vector<Astronaut*> astronauts = objectsOf<Astronaut>(run);
    ASSERT_EQ(anchors.size(), 6u);
    ASSERT_EQ(gromlets.size(), 48u);
    ASSERT_EQ(astronauts.size(), 3u);
    const std::array<const EnemyAnchor*, 3> centres = {anchors[0], anchors[2], anchors[4]};
    const std::array<const EnemyAnchor*, 3> riders = {anchors[1], anchors[3], anchors[5]};
    expectNear(jumpPoint(*centres[1]), {86.6f, 720, 0}, 0.05f);
    expectNear(jumpPoint(*gromlets[0]), {0, 414, 0}, 0.01f);
    run.runTo(2.05);
    expectNear(placeOf(*centres[0]), {0, -100, 0}, 0.5f);
    expectNear(placeOf(*centres[1]), {86.6f, 50, 0}, 0.5f);
    expectNear(placeOf(*centres[2]), {-86.6f, 50, 0}, 0.5f);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(distance(placeOf(*riders[i]), placeOf(*centres[i])), 197, 4);
    // The four-point circle bulges in by up to 3 units between its points.
    run.runTo(3.9);
    EXPECT_NEAR(distance(placeOf(*gromlets[0]), placeOf(*riders[0])), 98.5f, 1.6f);
    run.runTo(7.9);
    EXPECT_NEAR(distance(placeOf(*gromlets[0]), placeOf(*riders[1])), 98.5f, 1.6f);
    run.runTo(15.9);
    EXPECT_NEAR(distance(placeOf(*gromlets[0]), placeOf(*riders[0])), 98.5f, 1.6f);
    EXPECT_NEAR(distance(placeOf(*gromlets[16]), placeOf(*riders[2])), 98.5f, 1.6f);
}

// The riders glide in from a fan of points above the top edge onto their
// squares, the two of each square half a lap apart.
TEST(RingShapesTest, SquareRidersGlideInAndKeepHalfALapApart)
{
    WaveRun run(102);
    const std::vector<Chick*> chicks = objectsOf<Chick>(run);
    const std::vector<Gromlet*> gromlets = objectsOf<Gromlet>(run);
    const std::vector<Astronaut*> astronauts = objectsOf<Astronaut>(run);
    ASSERT_EQ(chicks.size(), 48u);
    ASSERT_EQ(gromlets.size(), 32u);
    ASSERT_EQ(astronauts.size(), 2u);
    expectNear(jumpPoint(*chicks[0]), {-500, 414, 0}, 0.01f);
    expectNear(jumpPoint(*gromlets[0]), {-564, 414, 0}, 0.01f);
    expectNear(jumpPoint(*gromlets[31]), {564, 414, 0}, 0.01f);
    EXPECT_EQ(gromlets[0]->skinFrame, 11);
    EXPECT_EQ(gromlets[1]->skinFrame, 35);
    run.runTo(5.5);
    const struct {
        const Enemy* a;
        const Enemy* b;
        Vec3 centre;
    } squares[] = {{chicks[0], chicks[1], {-250, 350, 0}},
                   {astronauts[0], astronauts[1], {0, 100, 0}},
                   {gromlets[0], gromlets[1], {-188, 288, 0}},
                   {gromlets[30], gromlets[31], {188, -88, 0}}};
    for (const auto& square : squares) {
        const Vec3 middle = (placeOf(*square.a) + placeOf(*square.b)) * 0.5f;
        expectNear(middle, square.centre, 0.5f);
        EXPECT_GE(distance(placeOf(*square.a), square.centre), 49.5f);
    }
}

// The wide view's carriers start at a third of each half of the field; the
// chick stream's first ring is the one round the left carrier, and the
// gromlet chains take their colours down the skin from each column's own
// start.
TEST(RingShapesTest, WideChicksAndGromletsCircleTheirCarriers)
{
    WaveRun run(105);
    const std::vector<EnemyAnchor*> anchors = objectsOf<EnemyAnchor>(run);
    const std::vector<Chick*> chicks = objectsOf<Chick>(run);
    const std::vector<Gromlet*> gromlets = objectsOf<Gromlet>(run);
    ASSERT_EQ(anchors.size(), 6u);
    ASSERT_EQ(gromlets.size(), 90u);
    expectNear(jumpPoint(*anchors[0]), {-300, 0, 0}, 0.01f);
    expectNear(jumpPoint(*anchors[4]), {300, 0, 0}, 0.01f);
    expectNear(jumpPoint(*chicks[0]), {0, 414, 0}, 0.01f);
    expectNear(jumpPoint(*gromlets[30]), {0, 455.4f, 0}, 0.01f);
    const std::array<int32_t, 4> frames = {gromlets[0]->skinFrame, gromlets[10]->skinFrame, gromlets[19]->skinFrame,
                                           gromlets[30]->skinFrame};
    EXPECT_EQ(frames, (std::array<int32_t, 4>{0, -2, -11, -4}));
    // Released at 1 s, on its ring round the left carrier from 5 s.
    run.runTo(5.5);
    EXPECT_NEAR(distance(placeOf(*chicks[0]), placeOf(*anchors[1])), 148, 3);
    EXPECT_NEAR(distance(placeOf(*gromlets[0]), placeOf(*anchors[1])), 98.5f, 1.6f);
}

}  // namespace
