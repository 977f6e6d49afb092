/*
 * Checks the cutscene props one at a time, without a scene to drive them. Each test builds its own
 * prop, feeds it times and frame lengths through tick() or a path through setPath(), and reads
 * back the geometry, scale, colour or child count. Where a prop offers its formula as a static
 * function, that is also called directly with exact inputs, which avoids the rounding of summed
 * frames.
 */
#include "game/cutscenes/CutsceneGalaxyBackground.h"
#include "game/cutscenes/CutsceneLadder.h"
#include "game/cutscenes/CutscenePortal.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneShip.h"

#include "game/cutscenes/CutsceneFixture.h"
#include "game/effects/BezierPath.h"
#include "game/effects/EffectSkin.h"
#include "game/effects/Exhaust.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// Far above the spacing of floats near PI / 2 (about 1.2e-7), so the subtraction is not lost, yet
// tiny beside one frame's share of the turn.
constexpr float TINY = 1e-4f;

// Frames for half a turn: straight up shows the last frame from either
// side, once mirrored, so turning through it shows no gap.
TEST(CutsceneShipTest, TheHeroShipPicksItsFrameFromTheHeading)
{
    const CutsceneHeroShip::Frame up{15, true};
    // Headings 0 and PI mirror each other but expect frames 7 and 8: the middle of the indices 0
    // to 15 is 7.5, which goes down on the plain side and up on the mirrored one.
    const struct {
        float heading;
        CutsceneShip::Frame frame;
    } cases[] = {
        {PI / 2, up},          {PI / 2 - TINY, {14, false}}, {3 * PI / 2 + 0.01f, {0, true}},
        {3 * PI / 2 - 0.05f, {1, true}}, {0, {7, false}},     {PI, {8, true}},
    };
    for (const auto& c : cases) {
        const CutsceneShip::Frame frame = CutsceneHeroShip::chooseHeroFrame(c.heading, 16);
        EXPECT_EQ(frame.index, c.frame.index) << c.heading;
        EXPECT_EQ(frame.bMirrored, c.frame.bMirrored) << c.heading;
    }
}

using CutscenePropsTest = CutsceneTest;

TEST_F(CutscenePropsTest, TheFlameGrowsWithThrustAndShipScale)
{
    // At half scale, four times the thrust doubles the flame's length and quadruples its strength.
    const struct {
        float thrust;
        float length;
        float strength;
    } cases[] = {{1.0f, 8, 0.5f}, {4.0f, 16, 2.0f}};
    for (const auto& c : cases) {
        CutsceneZadIzavShip ship;
        ship.scale = {0.5f, 0.5f, 1};
        ship.thrust.setValue(c.thrust);
        ship.heading = -PI / 2;
        ship.tick(0, 1.0 / 60);
        EXPECT_FLOAT_EQ(ship.exhaust->length, c.length) << c.thrust;
        EXPECT_FLOAT_EQ(ship.exhaust->strength, c.strength) << c.thrust;
        EXPECT_NEAR(ship.heading, 3 * PI / 2, 1e-5) << "kept within a turn";
        // The ship points down, so behind it is upwards. Both thrusts expect the same 6, so the
        // flame's anchor must not depend on its length.
        EXPECT_NEAR(ship.exhaust->position.y, 8 * 0.75f, 1e-4) << "behind the ship, seen at a slant";
    }
}

TEST_F(CutscenePropsTest, TheLadderEndsExactlyAtItsLength)
{
    BezierPath path;
    path.addPoint({0, 0, 0}, {100, 0, 0});
    path.addPoint({100, 0, 0}, {100, 0, 0});
    CutsceneLadder ladder;
    const float half = ladder.strip->sourceHeight() / 2;

    ladder.setPath(path, 0);
    VertexBuffer& vertices = ladder.strip->vertexBuffer;
    // A length of zero still yields two pairs of vertices, both at the start of the path.
    ASSERT_EQ(vertices.vertices, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(vertices[i].x, 0, 1e-4) << i;
        EXPECT_NEAR(std::fabs(vertices[i].y), half, 1e-4) << i;
    }

    ladder.setPath(path, 30);
    // Pairs come every 12 units and the last step is cut short: 30 fits pairs at 0, 12, 24 and 30,
    // which makes 8 vertices.
    ASSERT_EQ(vertices.vertices, 8);
    EXPECT_NEAR(vertices[2].x, path.evaluate(12, nullptr, false, false).x, 1e-3);
    const float end = path.evaluate(30, nullptr, false, false).x;
    EXPECT_NEAR(vertices[6].x, end, 1e-3) << "the last pair stops at the length";
    EXPECT_NEAR(vertices[7].x, end, 1e-3);
}

// The first tick only schedules; after that glints come 0.1 to 0.5 s apart.
TEST_F(CutscenePropsTest, TheGalaxyGlintsNoSoonerThanEveryTenthOfASecond)
{
    CutsceneGalaxyBackground galaxy;
    const int picture = galaxy.countChildren();
    galaxy.tick(0.01, 0.01);
    EXPECT_EQ(galaxy.countChildren(), picture);
    // Early enough for the first glint to pass the gap check.
    double last = -1;
    int glints = 0;
    for (double t = 0.02; t < 5; t += 0.01) {
        const int before = galaxy.countChildren();
        galaxy.tick(t, 0.01);
        if (galaxy.countChildren() > before) {
            EXPECT_GE(t - last, 0.1 - 1e-9);
            last = t;
            ++glints;
        }
    }
    // Even with every gap at 0.5 s, stretched to 0.51 by the tick, nine glints fit into the 5 s.
    EXPECT_GT(glints, 8);
}

TEST_F(CutscenePropsTest, ALightShardFlaresInAQuarterOfItsLifeAndIsGoneAtItsEnd)
{
    OxaBase holder;
    auto* shard = new CutsceneLightShard({0, 0, 0}, 10, 1.0);
    holder.addChild(shard);
    // 16 frames make 0.267 s, just past the quarter of the 1 s life at which the shard is fully
    // opaque.
    for (int frame = 0; frame < 16; ++frame)
        holder.tick(0, 1.0 / 60);
    EXPECT_EQ(shard->color >> 24, 255u);
    EXPECT_FLOAT_EQ(CutsceneLightShard::alphaAt(0.125f), 127.5f);
    // With 0.1 of the life left, 0.1 / 0.25 = 0.4 of 255 remains, which fits a fade over the last
    // quarter.
    EXPECT_FLOAT_EQ(CutsceneLightShard::alphaAt(0.9f), 102.0f);
    // Brings the total to 66 frames, or 1.1 s. The shard has left the holder by then, so its
    // pointer is not used again.
    for (int frame = 0; frame < 50; ++frame)
        holder.tick(0, 1.0 / 60);
    EXPECT_EQ(holder.firstChild, nullptr);
}

// A gate told to close while still opening shrinks from full size over the
// time it has been closing; it adds at most one streak a frame.
TEST_F(CutscenePropsTest, APortalGrowsAndShrinksInTwoSecondsAndFillsWithStreaks)
{
    CutscenePortal portal({0, 0, 0}, 2.0f, 0xFFFFFFFF, false);
    double t = 0;
    for (int frame = 0; frame < 60; ++frame) {
        t += 1.0 / 60;
        const int before = portal.countChildren();
        portal.tick(t, 1.0 / 60);
        EXPECT_LE(portal.countChildren(), before + 1);
    }
    EXPECT_NEAR(portal.scale.x, 1.0f, 0.02f);
    EXPECT_GT(portal.countChildren(), 0);
    portal.gotoState(CutscenePortal::STATE_CLOSING, 0);
    for (int frame = 0; frame < 30; ++frame) {
        t += 1.0 / 60;
        portal.tick(t, 1.0 / 60);
    }
    // Half a second into closing, the scale is 2 * (1 - 0.5 / 2) = 1.5, more than the 1.0 reached
    // while opening.
    EXPECT_NEAR(portal.scale.x, CutscenePortal::closingScale(0.5, 2.0f), 0.02f);
    EXPECT_FLOAT_EQ(CutscenePortal::closingScale(0.5, 2.0f), 1.5f);
    // The square is taken before the fraction goes: the gate fills smoothly,
    // not in steps of odd squares.
    const struct {
        // The rows fit (2t + 1) squared, then cut to a whole number: 1.2 s gives 3.4 * 3.4 =
        // 11.56, so 11, where cutting first would give 9. The row at 5 s expects the cap.
        double t;
        int streaks;
    } limits[] = {{0.2, 1}, {0.25, 2}, {1.0, 9}, {1.2, 11}, {1.9, 23}, {2.0, 25}, {5.0, CutscenePortal::MAX_STREAKS}};
    for (const auto& limit : limits)
        EXPECT_EQ(CutscenePortal::openingStreaks(limit.t), limit.streaks) << limit.t << " s";
}

}  // namespace
