/*
 * Pins down the geometry and timing of the first waves' formations: where carriers, rings, paths
 * and enemies are at given moments of the fight. A test builds a WaveRun for a wave index,
 * collects its objects by class and picks them by position in that list, so the order in which
 * objects are listed matters as much as their number. Start points and path shapes are read before
 * the fight advances; runTo then moves to growing fight times at which places are compared. Ids
 * are saved while an object is alive, because removal is checked through a lookup by id on the
 * host.
 */
#include "WaveRun.h"

#include "game/core/SharedPath.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyAnchor.h"
#include "game/enemies/Gromlet.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// Tolerance in world units for places that should match up to float rounding. Checks on something
// still moving pass a wider one, such as 0.5.
constexpr float PLACE = 0.01f;

// Where a point of the carrier's frame lies in the world now.
Vec3 inFrameOf(const GameObject& carrier, float x, float y)
{
    return carrier.xform.transformCoord(Vec3{x, y, 0});
}

// Its place in the formation: gromlets and chicks bob about it as they
// flap.
Vec3 placeOf(const Enemy& enemy)
{
    return enemy.navigator->position;
}

// Compares x and y only; the z of the expected place is ignored.
void expectAt(const Enemy& enemy, const Vec3& expected, float tolerance)
{
    EXPECT_NEAR(placeOf(enemy).x, expected.x, tolerance);
    EXPECT_NEAR(placeOf(enemy).y, expected.y, tolerance);
}

float distance(const Enemy& a, const Enemy& b)
{
    return std::hypot(placeOf(a).x - placeOf(b).x, placeOf(a).y - placeOf(b).y);
}

// The points and tangents of a shared path, x and y.
std::vector<std::array<float, 4>> pointsOf(const SharedPath& path)
{
    // Neighbouring segments share a point, so the first segment adds both its ends and later ones
    // only their far end: 12 segments give 13 points. The start tangent of a later segment is not
    // looked at.
    std::vector<std::array<float, 4>> points;
    for (const BasicLink* link = path.path.segments.firstChild; link; link = link->next) {
        const auto* segment = static_cast<const BezierSegment*>(link);
        if (points.empty())
            points.push_back({segment->p0.x, segment->p0.y, segment->t0.x, segment->t0.y});
        points.push_back({segment->p1.x, segment->p1.y, segment->t1.x, segment->t1.y});
    }
    return points;
}

void expectPoints(const SharedPath& path, const std::vector<std::array<float, 4>>& expected, float tolerance)
{
    const auto points = pointsOf(path);
    // A failed ASSERT leaves only this helper, before the loop could index past the shorter list;
    // the calling test goes on.
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(points[i][k], expected[i][k], tolerance) << "point " << i << " value " << k;
    }
}

// Where the object's navigator put it before its first step.
Vec3 jumpPoint(const Enemy& enemy)
{
    return enemy.navigator->anchorTarget()->localPosition;
}

bool exists(WaveRun& run, const OxaBase& object, int id)
{
    // Only the address of the object is used, not its contents. The id is passed in separately so
    // that it can be read while the object still lives.
    return run.game.host().findObject(id) == &object;
}

TEST(FormationShapesTest, FlagChicksDiveIntoPlaceAndSwingWithTheirColumns)
{
    WaveRun run(0);
    // Carrier 0 is the flag and carriers 1 to 8 are its columns, which is why column i is found at
    // i + 1 below.
    const std::vector<EnemyAnchor*> carriers = objectsOf<EnemyAnchor>(run);
    const std::vector<Chick*> chicks = objectsOf<Chick>(run);
    ASSERT_EQ(carriers.size(), 9u);
    ASSERT_EQ(chicks.size(), 24u);
    const EnemyAnchor& flag = *carriers[0];
    run.runTo(0.1);
    expectAt(flag, {100, -10, 0}, 5);
    // Eight columns spread evenly over 500 units, 500 / 7 = 71.429 apart: -250 + 71.429 =
    // -178.571.
    const float columnX[] = {-250, -178.571f, -107.143f, -35.714f, 35.714f, 107.143f, 178.571f, 250};
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        expectAt(*carriers[i + 1], inFrameOf(flag, columnX[i], 25), PLACE);
        EXPECT_GT(placeOf(*chicks[3 * i]).y, 240) << "the dive starts above the field";
    }
    run.runTo(1.26);
    // The first column has swung from 25 above the flag's origin to 25 below it, while the last
    // has not moved yet.
    expectAt(*carriers[1], inFrameOf(flag, columnX[0], -25), 0.5f);
    // The last column waits for 2 s.
    expectAt(*carriers[8], inFrameOf(flag, columnX[7], 25), PLACE);
    run.runTo(4.1);
    // Three chicks hang on each column, 160, 110 and 60 above its carrier. Chick 7 is in column 7
    // / 3 = 2, so on carrier 3, and in row 7 % 3 = 1, at 110.
    for (size_t i = 0; i < 24; ++i)
        expectAt(*chicks[i], inFrameOf(*carriers[i / 3 + 1], 0, 160 - 50 * float(i % 3)), PLACE);
}

TEST(FormationShapesTest, CircusChainsLoopRoundThreeRingsAndLeave)
{
    WaveRun run(1);
    const std::vector<EnemyAnchor*> rings = objectsOf<EnemyAnchor>(run);
    const std::vector<Gromlet*> leaders = objectsOf<Gromlet>(run);
    ASSERT_EQ(rings.size(), 6u);
    ASSERT_EQ(leaders.size(), 6u);
    const Vec3 ringPlaces[] = {{-200, 120, 0}, {0, 0, 0}, {200, 120, 0}, {200, 0, 0}, {0, 120, 0}, {-200, 0, 0}};
    // The script runs at the end of the frame that starts the wave: the
    // rings stand at their places from the wave's first frame.
    run.game.step();
    for (size_t k = 0; k < 6; ++k)
        expectAt(*rings[k], ringPlaces[k], PLACE);
    EXPECT_EQ(jumpPoint(*leaders[0]), (Vec3{-440, -100, 0}));
    EXPECT_EQ(jumpPoint(*leaders[1]), (Vec3{440, 100, 0}));
    run.runTo(0.05);
    for (size_t k = 0; k < 6; ++k)
        expectAt(*rings[k], ringPlaces[k], PLACE);
    // The four-point circle bulges in by up to 3 units between its points.
    run.runTo(3.5);
    // The range 96.9 to 100.1 covers a circle of radius 100 that comes in to 97 between its
    // points.
    EXPECT_NEAR(distance(*leaders[0], *rings[0]), 98.5f, 1.6f);
    EXPECT_NEAR(distance(*leaders[1], *rings[3]), 98.5f, 1.6f);
    run.runTo(7.5);
    EXPECT_NEAR(distance(*leaders[0], *rings[1]), 98.5f, 1.6f);
    // Read now, as the leader is gone by the last check and its fields can no longer be used.
    const int leaderId = leaders[0]->objectUID;
    run.runTo(15.9);
    EXPECT_TRUE(exists(run, *leaders[0], leaderId));
    run.runTo(16.2);
    EXPECT_EQ(run.game.host().findObject(leaderId), nullptr) << "removed 16 s after its release";
}

TEST(FormationShapesTest, SectorSpokesStretchAndContractOnTheSwayingFan)
{
    WaveRun run(2);
    const std::vector<SharedPath*> spokes = objectsOf<SharedPath>(run);
    ASSERT_EQ(spokes.size(), 8u);
    expectPoints(*spokes[0], {{-318.198f, -42.198f, 70.711f, 70.711f}, {-133.333f, 192, 0, 100}}, 0.01f);
    std::vector<Enemy*> spoke0;
    // Carriers are enemies too, so the list is narrowed to gromlets and chicks; the first four
    // left are those of spoke 0.
    for (Enemy* enemy : objectsOf<Enemy>(run)) {
        if (dynamic_cast<Gromlet*>(enemy) || dynamic_cast<Chick*>(enemy))
            spoke0.push_back(enemy);
    }
    spoke0.resize(4);
    EXPECT_NE(dynamic_cast<Gromlet*>(spoke0[0]), nullptr);
    EXPECT_NE(dynamic_cast<Chick*>(spoke0[1]), nullptr);
    EXPECT_EQ(static_cast<Gromlet*>(spoke0[2])->skinFrame, 12);
    run.runTo(0.5);
    for (const Enemy* member : spoke0)
        expectAt(*member, {-100, 276, 0}, PLACE);
    const EnemyAnchor& fan = *objectsOf<EnemyAnchor>(run).at(0);
    run.runTo(3.02);
    // The spoke's end points are given in the fan's frame, and the fan sways, so they are
    // converted with its transform at this very moment.
    expectAt(*spoke0[0], inFrameOf(fan, -318.198f, -42.198f), 0.5f);
    expectAt(*spoke0[3], inFrameOf(fan, -133.333f, 192), 0.5f);
    run.runTo(5.02);
    // The head of the spoke keeps its place while the tail has drawn back along the path.
    expectAt(*spoke0[0], inFrameOf(fan, -318.198f, -42.198f), 0.5f);
    const Vec3 end = inFrameOf(fan, -133.333f, 192);
    EXPECT_GT(std::hypot(placeOf(*spoke0[3]).x - end.x, placeOf(*spoke0[3]).y - end.y), 50) << "contracted";
}

TEST(FormationShapesTest, GromletsAndChicksRingTheirWanderingCarriers)
{
    WaveRun run(5);
    const std::vector<EnemyAnchor*> carriers = objectsOf<EnemyAnchor>(run);
    const std::vector<Chick*> chicks = objectsOf<Chick>(run);
    const std::vector<Gromlet*> gromlets = objectsOf<Gromlet>(run);
    ASSERT_EQ(carriers.size(), 6u);
    EXPECT_EQ(jumpPoint(*carriers[0]), (Vec3{-200, 0, 0}));
    EXPECT_EQ(jumpPoint(*carriers[2]), (Vec3{0, 0, 0}));
    EXPECT_EQ(jumpPoint(*carriers[4]), (Vec3{200, 0, 0}));
    for (size_t c = 0; c < 3; ++c)
        EXPECT_EQ(gromlets[4 * c + 1]->skinFrame, 16);
    // 48 chicks in three columns make 16 each, so chick 32 is the first of column 2. Its ring
    // centre is carrier 2 * 2 + 1 = 5.
    const Chick& firstOfColumn2 = *chicks[32];
    EXPECT_EQ(jumpPoint(firstOfColumn2), (Vec3{400, 276, 0}));
    run.runTo(3.2);
    EXPECT_NEAR(distance(firstOfColumn2, *carriers[5]), 59.1f, 1.0f);
    expectAt(*gromlets[0], placeOf(*carriers[0]), PLACE);
    EXPECT_NEAR(placeOf(*carriers[1]).x, placeOf(*carriers[0]).x, PLACE) << "the ring centre rides its carrier";
}

TEST(FormationShapesTest, GromletRingsHangOnFiveArcs)
{
    const struct {
        int index;
        float zoom;
        std::vector<int> perRing;
    } cases[] = {{7, 1.0f, {5, 7, 9, 10, 11}}, {113, 1.5f, {7, 10, 12, 14, 14}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        WaveRun run(c.index);
        EXPECT_FLOAT_EQ(run.host().zoom, c.zoom);
        const std::vector<SharedPath*> arcs = objectsOf<SharedPath>(run);
        const std::vector<Gromlet*> gromlets = objectsOf<Gromlet>(run);
        ASSERT_EQ(arcs.size(), 5u);
        if (c.zoom == 1.0f) {
            expectPoints(*arcs[0],
                         {{-228.12f, 285.17f, 44.89f, -52.56f},
                          {-85.2f, 192.35f, 66.27f, -19.63f},
                          {85.2f, 192.35f, 66.27f, 19.63f},
                          {228.12f, 285.17f, 44.89f, 52.56f}},
                         0.01f);
            EXPECT_NEAR(pointsOf(*arcs[1])[0][0], 309.51f, 0.01f);
            EXPECT_NEAR(pointsOf(*arcs[1])[0][3], -81.78f, 0.01f);
        }
        // Running index of each ring's first gromlet: 0, 5, 12, 21, 31 for wave 7. It must end at
        // 42, the whole roster.
        size_t first = 0;
        for (size_t i = 0; i < 5; ++i) {
            const Gromlet& gromlet = *gromlets.at(first);
            EXPECT_EQ(gromlet.skinFrame, 8 * int(i));
            const Vec3 start = jumpPoint(gromlet);
            // Even rings enter from the left and odd ones from the right; at zoom 1.5 that is 600
            // units out and 540 up.
            EXPECT_FLOAT_EQ(start.x, (i % 2 == 0 ? -400 : 400) * c.zoom);
            EXPECT_FLOAT_EQ(start.y, 360 * c.zoom);
            first += size_t(c.perRing[i]);
        }
        EXPECT_EQ(first, gromlets.size());
        run.runTo(7);
        first = 0;
        for (size_t i = 0; i < 5; ++i) {
            // The arcs share a centre at (0, 480 * zoom). Zoom scales the innermost radius but not
            // the spacing of 70: 300, 370, 440 at zoom 1, and 450, 520, 590 at 1.5.
            const float radius = 1.25f * 240 * c.zoom + 70 * float(i);
            const Gromlet& gromlet = *gromlets[first];
            EXPECT_NEAR(std::hypot(placeOf(gromlet).x, placeOf(gromlet).y - 480 * c.zoom), radius, 0.02f * radius)
                << "ring " << i;
            first += size_t(c.perRing[i]);
        }
    }
}

TEST(FormationShapesTest, SpiralFileSwingsInShrinkingLoopsAndDropsOut)
{
    WaveRun run(6);
    const std::vector<SharedPath*> paths = objectsOf<SharedPath>(run);
    ASSERT_EQ(paths.size(), 1u);
    const auto points = pointsOf(*paths[0]);
    ASSERT_EQ(points.size(), 13u);
    const std::array<float, 4> expected[] = {
        {-360, 480, 0, -1}, {-360, 0, 0, -400}, {328, 0, 0, 365}, {-40, 0, 0, -50}, {-40, -276, 0, -50}};
    // Which of the 13 points each expected row describes: the entry, the first two turns and the
    // final drop at x = -40.
    const size_t at[] = {0, 1, 2, 11, 12};
    for (size_t i = 0; i < 5; ++i) {
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(points[at[i]][k], expected[i][k], 0.01f) << at[i] << " " << k;
    }
    const std::vector<Gromlet*> gromlets = objectsOf<Gromlet>(run);
    EXPECT_EQ(gromlets.back()->skinFrame, 64);
    const Gromlet& first = *gromlets[0];
    const int firstId = first.objectUID;
    // The two times, 19.9 and 20.2, bracket the removal, which has to come after the gromlet has
    // left the view.
    run.runTo(19.9);
    EXPECT_TRUE(exists(run, first, firstId));
    EXPECT_LT(placeOf(first).y, -240) << "below the bottom edge";
    run.runTo(20.2);
    EXPECT_EQ(run.game.host().findObject(firstId), nullptr);
}

TEST(FormationShapesTest, OnslaughtChicksComeFromEverySideWhileTheViewTurns)
{
    WaveRun run(4, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    const std::vector<Chick*> chicks = objectsOf<Chick>(run);
    ASSERT_EQ(chicks.size(), 128u);
    // A quarter turn apart: top, left, bottom and right of the field widened
    // by 50, within the jitter of pi / 16.
    const float jitter = std::tan(3.1415927f / 16);
    const Vec3 top = jumpPoint(*chicks[0]);
    const Vec3 left = jumpPoint(*chicks[16]);
    const Vec3 bottom = jumpPoint(*chicks[32]);
    const Vec3 right = jumpPoint(*chicks[48]);
    EXPECT_FLOAT_EQ(top.y, 290);
    EXPECT_LE(std::fabs(top.x), 290 * jitter);
    EXPECT_FLOAT_EQ(left.x, -450);
    EXPECT_LE(std::fabs(left.y), 450 * jitter);
    EXPECT_FLOAT_EQ(bottom.y, -290);
    EXPECT_FLOAT_EQ(right.x, 450);
    EXPECT_FLOAT_EQ(run.host().viewAngleTarget, 1.5707964f);
    run.runTo(0.5);
    EXPECT_FLOAT_EQ(run.host().viewAngleTarget, 1.5707964f) << "no turn before half a second of fight";
    run.runTo(0.65);
    // The rate is 4 * pi / 25.6 = 0.491 radians a second, and the target has moved by half a
    // second's worth, 0.245, to about 1.816.
    EXPECT_NEAR(run.host().viewAngleTarget, 1.5707964f + 0.5f * 4 * 3.1415927f / 25.6f, 0.02f);
    run.game.step(6);
    EXPECT_EQ(run.controllerOf(run.game.client(0)).viewAngleTarget, run.host().viewAngleTarget)
        << "the client turns to the host's angle";
    run.runTo(1);
    const Vec3 before = placeOf(*chicks[0]);
    run.runTo(2);
    EXPECT_NEAR(std::hypot(placeOf(*chicks[0]).x - before.x, placeOf(*chicks[0]).y - before.y), 100, 0.01f)
        << "straight on at 100 units a second";
    EXPECT_LT(placeOf(*chicks[0]).y, before.y);
}

// Waves whose enemies leave by themselves end without a shot.
TEST(FormationShapesTest, WavesEndWhenTheirEnemiesHaveLeft)
{
    // The circus draws the length of its chains, so wave 1 gets a far wider window than the spiral
    // of wave 6.
    const struct {
        int index;
        double earliest;
        double latest;
    } cases[] = {{6, 35.9, 36.5}, {1, 48, 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        WaveRun run(c.index);
        // Waits one second past the limit, so a wave that is slightly late still clears and fails
        // below with its actual time.
        EXPECT_TRUE(run.waitUntilClear(c.latest + 1));
        EXPECT_GE(run.fightTime(), c.earliest);
        EXPECT_LE(run.fightTime(), c.latest);
    }
}

}  // namespace
