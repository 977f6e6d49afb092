/*
 * Checks the geometry of the beam skins and the behaviour of the beam sprites. A test gives a skin
 * its source frame, shapes it and reads the vertices back from vertexBuffer. Strip vertices come
 * in pairs, so 2k and 2k + 1 belong to point k; arcs, bends and meshes run from the +x end to the
 * -x end, trails from the start of their path. The sprites are driven through setLength and tick
 * instead, and their skins, paths and flares are examined afterwards.
 */
#include "game/effects/ArcBeams.h"
#include "game/effects/BendSkin.h"
#include "game/effects/BezierPath.h"
#include "game/effects/CrazyBeam.h"
#include "game/effects/EffectFixture.h"
#include "game/effects/ElectricityArcSkin.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/LaserBeam.h"
#include "game/effects/TrailSkin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float PI = 3.1415927f;

// The beams' pictures: a 256 x 32 arc frame and the flares.
class BeamSkinsTest : public EffectFixture {
protected:
    BeamSkinsTest()
    {
        addTexture(u"lightning", 1, 256, 32);
        addTexture(u"plasmaSmooth", 1, 256, 32);
        addTexture(u"plasmaNoise", 1, 256, 32);
        addTexture(u"crazyBeam", 1, 128, 32);
        addTexture(u"laser", 3, 64, 16);
        addTexture(u"flareSmall", 3, 32, 32);
        addTexture(u"flareBig", 1, 128, 128);
    }

    // The index is the order of the addTexture calls above: 0 is lightning, 5 flareSmall, 6
    // flareBig. Inserting a picture in between shifts the frames the tests below compare with.
    const Skin* frame(int texture) const { return textures[size_t(texture)]->skins[0]; }
};

TEST_F(BeamSkinsTest, AnArcRunsFromHalfItsLengthToMinusHalfAndRepeatsItsTexture)
{
    // Five knots make ten vertices. Over a length of 512 the knots lie 128 apart, so vertex 8 is
    // the upper edge of the last one, at -256.
    ElectricityArcSkin arc(ElectricityArcSkin::STRAIGHT, 5);
    arc.setSourceSkin(frame(0));
    ASSERT_EQ(arc.vertexBuffer.vertices, 10);
    arc.setArc(512, 1, 0);
    arc.tick(0, 0.1);
    EXPECT_FLOAT_EQ(arc.vertexBuffer[0].x, 256);
    EXPECT_FLOAT_EQ(arc.vertexBuffer[8].x, -256);
    EXPECT_FLOAT_EQ(arc.vertexBuffer[0].y, 16) << "straight and of constant thickness";
    EXPECT_FLOAT_EQ(arc.vertexBuffer[5].y, -16);
    EXPECT_FLOAT_EQ(arc.vertexBuffer[9].y, -16);
    // Twice the frame's length: the texture runs twice over it.
    EXPECT_FLOAT_EQ(arc.vertexBuffer[0].u - arc.vertexBuffer[8].u, 2 * (arc.u1 - arc.u0));
    EXPECT_EQ(arc.vertexBuffer[0].v, arc.v0);
    EXPECT_EQ(arc.vertexBuffer[1].v, arc.v1);
    EXPECT_EQ(arc.vertexBuffer[3].color, 0xFFFFFFFFu);

    // Bowed and tapered: the middle sags by length / 8, the ends are thin.
    arc.taper = 1;
    arc.setArc(512, 1, 1);
    arc.tick(0, 0.1);
    EXPECT_FLOAT_EQ(arc.vertexBuffer[4].y, -64 + 16);
    EXPECT_NEAR(arc.vertexBuffer[0].y, 0, 1e-5);
    EXPECT_NEAR(arc.vertexBuffer[1].y, 0, 1e-5);
}

TEST_F(BeamSkinsTest, AJitteringArcStaysNearItsLineAndASingleKnotSitsAtTheStart)
{
    ElectricityArcSkin jitter(ElectricityArcSkin::JITTER, 9);
    jitter.setSourceSkin(frame(0));
    jitter.setArc(256, 1, 0);
    for (int i = 0; i < 30; ++i) {
        jitter.tick(0, 1.0 / 60);
        for (int k = 0; k < 9; ++k) {
            // Amplitude at most length / n * (0.125 + 0.125).
            const float reach = 256.0f / 9 * 0.25f;
            // Vertex 2k is the upper edge, which rests at 16, so the difference is the knot's
            // displacement alone. The reach is about 7.1 units here.
            EXPECT_LE(std::fabs(jitter.vertexBuffer[2 * k].y - 16), reach + 1e-3);
            EXPECT_LE(std::fabs(jitter.vertexBuffer[2 * k].x - jitter.knots[size_t(k)].x), reach + 1e-3);
        }
    }
    EXPECT_EQ(jitter.knots[0].amplitude, 0) << "the ends hold still";

    // One knot leaves no spacing to divide the length by. It sits at 100 / 2 = 50 and stays on the
    // line, although both a wave and a bow are asked for.
    ElectricityArcSkin single(ElectricityArcSkin::WAVE, 1);
    single.setSourceSkin(frame(0));
    single.setArc(100, 1, 1);
    single.tick(0, 0.25);
    EXPECT_FLOAT_EQ(single.vertexBuffer[0].x, 50);
    EXPECT_FLOAT_EQ(single.vertexBuffer[0].y, 16);
}

TEST_F(BeamSkinsTest, ATrailFollowsItsPathFromItsFirstPointAndCollapsesPastTheLimits)
{
    BezierPath path;
    path.addPoint({10, 10, 0}, {});
    path.addPoint({110, 10, 0}, {});
    TrailSkin trail(5);
    trail.setSourceSkin(frame(0));
    trail.path = &path;
    // Five points over 150 units are 37.5 apart: -50, -12.5, 25, 62.5 and 100. The two below the
    // lower limit are clamped to 0. Positions are relative to the path's first point, so (10, 10)
    // becomes the origin.
    trail.buildAlongPath(-50, 100, 0, 100);
    // Points at distances 0, 0, 25, 62.5 and 100: the first two collapse.
    EXPECT_NEAR(trail.vertexBuffer[0].x, 0, 1e-5);
    EXPECT_EQ(trail.vertexBuffer[2].x, trail.vertexBuffer[0].x);
    EXPECT_FLOAT_EQ(trail.vertexBuffer[0].y, 16) << "centred on the path";
    EXPECT_FLOAT_EQ(trail.vertexBuffer[1].y, -16);
    EXPECT_FLOAT_EQ(trail.vertexBuffer[8].x, 100);
    EXPECT_FLOAT_EQ(trail.vertexBuffer[8].u, trail.u1);

    // A split of 1 shifts the 32 wide band from 16 on both sides of the path to between 0 and 32,
    // and the tail fade narrows it to nothing at the start.
    trail.split = 1;
    trail.tailFade = 1;
    trail.buildAlongPath(0, 100, 0, 100);
    EXPECT_FLOAT_EQ(trail.vertexBuffer[0].y, 0) << "no width at the tail";
    EXPECT_FLOAT_EQ(trail.vertexBuffer[8].y, 32) << "all on the left, full width beyond 32";
    EXPECT_FLOAT_EQ(trail.vertexBuffer[9].y, 0);
}

TEST_F(BeamSkinsTest, ABeamMeshWidensEvenlyAndKeepsItsTextureAspect)
{
    BeamMeshSkin mesh(4, 2);
    mesh.setSourceSkin(frame(0));
    ASSERT_EQ(mesh.vertexBuffer.vertices, 2 * 5 * 2);
    // The columns lie 100 apart from 200 to -200, with the edge at half the local width: 60 / 2 =
    // 30 at vertex 0 and 20 / 2 = 10 at vertex 8. The height is the larger width.
    mesh.setShape(400, 20, 60);
    EXPECT_EQ(mesh.height, 60);
    EXPECT_FLOAT_EQ(mesh.vertexBuffer[0].x, 200);
    EXPECT_FLOAT_EQ(mesh.vertexBuffer[0].y, 30) << "width B at the +x end";
    EXPECT_FLOAT_EQ(mesh.vertexBuffer[1].y, 0);
    EXPECT_FLOAT_EQ(mesh.vertexBuffer[8].y, 10) << "width A at the -x end";
    EXPECT_EQ(mesh.vertexBuffer[0].u, mesh.u1);

    mesh.bKeepAspect = true;
    // A band as wide as the frame is high shows the texture unscaled, so a column of 100 units
    // advances u by 100 / 256, about 0.39.
    mesh.setShape(400, 32, 32);
    const float step = mesh.vertexBuffer[0].u - mesh.vertexBuffer[2].u;
    EXPECT_FLOAT_EQ(step, 100.0f / 256);
    EXPECT_FLOAT_EQ(mesh.vertexBuffer[4].u - mesh.vertexBuffer[6].u, step);
    // A band that narrows to nothing keeps finite texture coordinates.
    mesh.setShape(400, 0, 32);
    for (const RenderVertex& vertex : mesh.vertexBuffer.pVertices)
        EXPECT_TRUE(std::isfinite(vertex.u));

    const auto draws = drawsOfSkin(&mesh, 0xFF00FFFF);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertices.size(), 2u * 8 * 3) << "two rows of eight triangles";
}

TEST_F(BeamSkinsTest, ABendCurlsTheStripRoundItsFixedEndAndMapsPointsBothWays)
{
    BendSkin bend;
    bend.setSourceSkin(frame(0));
    bend.numSegments = 9;
    // The strip is sized by numSegments, so the count is set first; nine points give 18 vertices,
    // with the fixed end at 16 and 17.
    bend.allocate();
    EXPECT_FLOAT_EQ(bend.vertexBuffer[0].x, 128);
    EXPECT_FLOAT_EQ(bend.vertexBuffer[17].y, -16);

    bend.setBend(0.0005f);
    EXPECT_EQ(bend.bend, 0);
    // A full turn closes the strip into a ring of its length.
    bend.setBend(2 * PI);
    EXPECT_NEAR(bend.vertexBuffer[0].x, bend.vertexBuffer[16].x, 1e-3);
    EXPECT_NEAR(bend.vertexBuffer[0].y, bend.vertexBuffer[16].y, 1e-3);
    EXPECT_FLOAT_EQ(bend.vertexBuffer[16].x, -128) << "the -x end stays put";

    bend.setBend(PI / 2);
    for (const Vec3& p : {Vec3(100, 10, 0), Vec3(-50, -12, 0), Vec3(0, 0, 0)}) {
        const Vec3 there = bend.deformPoint(p.x, p.y, p.z);
        const Vec3 back = bend.undeformPoint(there.x, there.y, there.z);
        EXPECT_NEAR(back.x, p.x, 1e-2);
        EXPECT_NEAR(back.y, p.y, 1e-2);
    }
    // The first bend of the frame saved the straight shape.
    EXPECT_EQ(bend.prevBend, 0);
    const Vec3 tip = bend.deformPointPrevious(128, 0, 0);
    EXPECT_FLOAT_EQ(tip.x, 128);
    // The earlier calls shared one frame number, so prevBend kept the shape from before the first
    // of them. A new number makes the next setBend save the quarter turn.
    ++OXA_CORE->frameNumber;
    bend.setBend(-PI / 2);
    EXPECT_FLOAT_EQ(bend.prevBend, PI / 2);
    EXPECT_LT(bend.vertexBuffer[0].y, -100) << "a negative bend curls towards -y";
}

TEST_F(BeamSkinsTest, ALaserFlashFadesWithItsFlaresWithinATenthAndAHalf)
{
    LaserBeam laser({0, 0, 0}, 300, 0, 0);
    EXPECT_EQ(laser.widthFactor, 0.5f);
    EXPECT_EQ(laser.endFlare->position, Vec3(300, 0, 0));
    laser.tick(0, 0.05);
    EXPECT_GE(laser.muzzleFlare->scale.x, 1.3f * 0.75f);
    EXPECT_LE(laser.muzzleFlare->scale.x, 1.3f * 1.25f);
    int ticks = 1;
    // The tick above counts as the first, and the limit of 20 ends the loop if the beam does not
    // die.
    while (!laser.bDead && ticks < 20) {
        laser.tick(0, 0.05);
        ++ticks;
    }
    EXPECT_EQ(ticks, 5) << "alpha reaches 0 at 0.2 s";
    EXPECT_EQ(laser.muzzleFlare->scale.x, 0);
    EXPECT_EQ(laser.endFlare->scale.x, 0);
}

TEST_F(BeamSkinsTest, ArcBeamsThickenWithLengthAndThePlasmaSwitchesTextureOnAHit)
{
    LightningBeam lightning;
    // The three cases fit 0.75 + length / 1024: 512 gives 0.75 + 0.5 = 1.25, and a length of 0 is
    // valid.
    const struct {
        float length, widthScale;
    } cases[] = {{256, 1}, {512, 1.25f}, {0, 0.75f}};
    for (const auto& c : cases) {
        lightning.setLength(c.length, 0, false);
        EXPECT_FLOAT_EQ(lightning.arc()->widthScale, c.widthScale) << c.length;
    }
    PlasmaBeam plasma;
    plasma.setLength(300, 0, true);
    EXPECT_EQ(plasma.arc()->pTexture, plasma.noiseTexture);
    plasma.setLength(300, 0, false);
    EXPECT_EQ(plasma.arc()->pTexture, plasma.smoothTexture);
}

TEST_F(BeamSkinsTest, ALongCrazyBeamCurvesLeastAndItsRibbonReachesItsEnd)
{
    CrazyBeam beam;
    beam.setLength(960, 0, false);
    const auto* first = static_cast<const BezierSegment*>(beam.path.segments.firstChild);
    EXPECT_FLOAT_EQ(first->t0.x, 120) << "length / 8";
    EXPECT_NEAR(beam.path.evaluate(beam.path.length, nullptr, false, false).x, 960, 1e-3);
    const auto& vertices = beam.pSkin->vertexBuffer;
    EXPECT_NEAR((vertices.pVertices[30].x + vertices.pVertices[31].x) / 2, 960, 1e-2);
    beam.tick(0.3, 1.0 / 60);
    EXPECT_LE(beam.trail()->uOffset, 0);
}

// The middle tangent points along its wobble's direction, whichever way
// that is, also back towards the gun; the end tangent swings within an
// eighth of a turn either side of the beam's way.
TEST_F(BeamSkinsTest, ACrazyBeamsMiddleTangentTurnsFreelyAndItsEndOnlyAnEighthOfATurn)
{
    CrazyBeam beam;
    // The middle angle equals its wobble, with 3 PI / 2 written as -PI / 2. The end angle follows
    // PI / 4 * cos(wobble): 0 gives PI / 4, PI / 2 gives 0 and PI gives -PI / 4.
    const struct {
        float mid, end;
        float midAngle, endAngle;
    } cases[] = {
        {0, 0, 0, PI / 4},
        {PI / 2, PI / 2, PI / 2, 0},
        {PI, PI, PI, -PI / 4},
        {3 * PI / 2, 3 * PI / 2, -PI / 2, 0},
    };
    constexpr float LENGTH = 960;
    constexpr float TANGENT = LENGTH / 8;
    for (const auto& c : cases) {
        // The wobbles are set before setLength, which shapes the path from them. Two segments meet
        // at the middle, so the first one's t1 is the middle tangent and the second one's t1 the
        // end tangent.
        beam.wobbleMid.setValue(c.mid);
        beam.wobbleEnd.setValue(c.end);
        beam.setLength(LENGTH, 0, false);
        const auto* first = static_cast<const BezierSegment*>(beam.path.segments.firstChild);
        const auto* second = static_cast<const BezierSegment*>(first->next);
        ASSERT_NE(second, nullptr);
        SCOPED_TRACE(testing::Message() << "middle " << c.mid << ", end " << c.end);
        EXPECT_NEAR(first->t1.x, TANGENT * std::cos(c.midAngle), 1e-2);
        EXPECT_NEAR(first->t1.y, TANGENT * std::sin(c.midAngle), 1e-2);
        EXPECT_NEAR(second->t1.x, TANGENT * std::cos(c.endAngle), 1e-2);
        EXPECT_NEAR(second->t1.y, TANGENT * std::sin(c.endAngle), 1e-2);
        EXPECT_NEAR(beam.path.evaluate(beam.path.length, nullptr, false, false).x, LENGTH, 1e-2);
    }
}

TEST_F(BeamSkinsTest, AFlareOverScaleTwoIsTheBigOneAtHalfScale)
{
    FlareSprite big({}, 0xFFFFFFFF, 3, 1);
    EXPECT_EQ(big.pSkin, frame(6));
    EXPECT_EQ(big.baseScale, 1.5f);
    // Exactly 2 still takes the small flare at its full scale, while 3 above takes the big picture
    // at 3 / 2 = 1.5.
    FlareSprite small({}, 0xFFFFFFFF, 2, 1);
    EXPECT_EQ(small.pSkin, frame(5));
    EXPECT_EQ(small.baseScale, 2);
}

}  // namespace
