/*
 * Checks the interpolation curves, the vector operations and the matrices against values worked
 * out by hand. Results are compared component by component with a small tolerance. The matrix
 * tests also fix the conventions that callers depend on: row vectors, products applied from left
 * to right, and a left-handed world.
 */
#include "engine/base/Matrix.h"
#include "engine/base/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float EPS = 1e-5f;

void expectNear(const Vec3& actual, const Vec3& expected, float eps = EPS)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST(InterpolationCurve, FactorsAtKnownPoints)
{
    struct Case {
        InterpolationCurve curve;
        float t;
        float factor;
    };
    // About 0.159, so at 0.25 the fast-ends curve is expected near 0.409 and the slow-ends curve
    // near 0.091.
    const float wobble = 1 / (2 * 3.14159265f);
    // The there-and-back curves peak at 0.5 and return to 0 at the end. The parabola fits 4t(1 -
    // t), which gives 0.75 at both 0.25 and 0.75.
    const Case cases[] = {
        {CURVE_NONE, 0.7f, 0},          {CURVE_LINEAR, 0.3f, 0.3f},
        {CURVE_QUADRATIC_IN, 0.5f, 0.25f}, {CURVE_QUADRATIC_OUT, 0.5f, 0.75f},
        {CURVE_SINE_OUT, 1, 1},         {CURVE_SINE_IN, 1, 1},
        {CURVE_SINE_IN, 0, 0},          {CURVE_SINE_IN_OUT, 0.5f, 0.5f},
        {CURVE_THERE_AND_BACK_SINE, 0.5f, 1},     {CURVE_THERE_AND_BACK_SINE, 1, 0},
        {CURVE_THERE_AND_BACK_LINEAR, 0.5f, 1},   {CURVE_THERE_AND_BACK_LINEAR, 1, 0},
        {CURVE_THERE_AND_BACK_PARABOLA, 0.5f, 1}, {CURVE_THERE_AND_BACK_PARABOLA, 1, 0},
        {CURVE_THERE_AND_BACK_PARABOLA, 0.25f, 0.75f}, {CURVE_THERE_AND_BACK_PARABOLA, 0.75f, 0.75f},
        {CURVE_FAST_ENDS_4, 0.25f, 0.25f + wobble}, {CURVE_SLOW_ENDS_4, 0.25f, 0.25f - wobble},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(interpolationFactor(c.curve, c.t), c.factor, EPS) << c.curve << " at " << c.t;
}

TEST(InterpolationCurve, WobbleCurvesRiseThroughTheMiddle)
{
    // Counts through the enumerators, so the wobble curves must stay next to each other in the
    // enum.
    for (int curve = CURVE_FAST_ENDS_1; curve <= CURVE_SLOW_ENDS_4; ++curve) {
        const auto c = InterpolationCurve(curve);
        EXPECT_NEAR(interpolationFactor(c, 0), 0, EPS);
        EXPECT_NEAR(interpolationFactor(c, 0.5f), 0.5f, EPS);
        EXPECT_NEAR(interpolationFactor(c, 1), 1, EPS);
        float previous = 0;
        for (int step = 1; step <= 100; ++step) {
            const float f = interpolationFactor(c, step / 100.0f);
            // Each curve may not fall from one step to the next, apart from rounding.
            EXPECT_GE(f, previous - EPS) << curve;
            previous = f;
        }
    }
}

TEST(Vec3, InterpolatesWithClampedProgress)
{
    const Vec3 from(0, 0, 0);
    const Vec3 to(10, 20, -4);
    expectNear(Vec3::interpolate(from, to, 0.5f, CURVE_LINEAR), {5, 10, -2});
    // Progress is clamped to 0 to 1 before the curve applies, so 1.7 ends at the target and -1
    // stays at the start.
    expectNear(Vec3::interpolate(from, to, 1.7f, CURVE_LINEAR), to);
    expectNear(Vec3::interpolate(from, to, -1, CURVE_LINEAR), from);
    expectNear(Vec3::interpolate(to, from, 0.3f, CURVE_NONE), to);
    expectNear(Vec3::interpolate(from, to, 1, CURVE_THERE_AND_BACK_SINE), from);
}

TEST(Vec3, BezierRotationAndMeasures)
{
    expectNear(Vec3::bezier({0, 0, 0}, {}, {3, 0, 0}, {}, 0.5f), {1.5f, 0, 0});
    // The second and fourth arguments are offsets, added to the start but subtracted from the end.
    // The inner points are therefore (0, 3, 0) and (3, 3, 0), and at the middle y is 3/8 * 3 + 3/8
    // * 3 = 2.25.
    expectNear(Vec3::bezier({0, 0, 0}, {0, 3, 0}, {3, 0, 0}, {0, -3, 0}, 0.5f), {1.5f, 2.25f, 0});
    expectNear(Vec3::bezier({1, 2, 3}, {5, 5, 5}, {7, 8, 9}, {1, 1, 1}, 2), {7, 8, 9});

    expectNear(Vec3::rotateZ({1, 0, 0}, 1.5707964f), {0, 1, 0});
    expectNear(Vec3::rotateZ({0, 2, 5}, 3.1415927f), {0, -2, 5});

    // The limit is exclusive: a distance of exactly 5 is not within 5.
    EXPECT_FALSE(Vec3(3, 4, 0).isWithin({0, 0, 0}, 5));
    EXPECT_TRUE(Vec3(3, 4, 0).isWithin({0, 0, 0}, 5.001f));
    // A NaN coordinate must count as outside.
    EXPECT_FALSE(Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0).isWithin({0, 0, 0}, 5));
    EXPECT_EQ(Vec3(3, 4, 0).normalized(), Vec3(0.6f, 0.8f, 0));
    // A zero vector has no direction and comes back as zero, not as the NaN that dividing by its
    // length would give.
    EXPECT_EQ(Vec3().normalized(), Vec3());
    EXPECT_FLOAT_EQ(Vec3(1, 2, 2).length(), 3);
    EXPECT_FLOAT_EQ(Vec3(1, 2, 2).distance({1, 2, 0}), 2);
    EXPECT_EQ(Vec3(1, 2, 3).scaleBy({2, 0.5f, -1}), Vec3(2, 1, -3));
}

TEST(Matrix, TransformsRowVectorsInOrder)
{
    // Scaling comes first: 1 * 2 + 10 = 12. In the other order x would be (1 + 10) * 2 = 22.
    // Normals ignore the translation.
    const Matrix m = Matrix::scaling(2, 2, 2) * Matrix::translation(10, 0, 0);
    expectNear(m.transformCoord({1, 1, 1}), {12, 2, 2});
    expectNear(m.transformNormal({1, 1, 1}), {2, 2, 2});

    // Yaw turns x towards -z in the left-handed world; pitch turns y towards z.
    expectNear(Matrix::rotationYawPitchRoll(1.5707964f, 0, 0).transformCoord({1, 0, 0}), {0, 0, -1});
    expectNear(Matrix::rotationYawPitchRoll(0, 1.5707964f, 0).transformCoord({0, 1, 0}), {0, 0, 1});
    // Roll applies first, then pitch, then yaw.
    const Matrix all = Matrix::rotationYawPitchRoll(0.3f, 0.5f, 0.7f);
    const Matrix composed = Matrix::rotationYawPitchRoll(0, 0, 0.7f) * Matrix::rotationYawPitchRoll(0, 0.5f, 0) *
                            Matrix::rotationYawPitchRoll(0.3f, 0, 0);
    expectNear(all.transformCoord({1, 2, 3}), composed.transformCoord({1, 2, 3}));

    Matrix inverse;
    ASSERT_TRUE(all.inverse(inverse));
    // The tolerance is wider because rounding adds up over the inversion and the product.
    expectNear((all * inverse).transformCoord({4, -5, 6}), {4, -5, 6}, 1e-4f);
    // Scaling y by zero flattens space, so no inverse exists and the call reports it.
    EXPECT_FALSE(Matrix::scaling(1, 0, 1).inverse(inverse));
}

TEST(Matrix, DefaultCameraMapsThePlaneToTheScreen)
{
    // A camera 400 units in front of the plane z = 0 with a view 2 wide at
    // distance 1 shows x from -400 to 400 and y from -240 to 240.
    const Matrix view = Matrix::lookAtLH({0, 0, -400}, {0, 0, 0}, {0, 1, 0});
    // Half the view is 1 by 0.6 at distance 1, hence 400 by 240 at distance 400.
    const Matrix projection = Matrix::perspectiveLH(2, 1.2f, 1, 1048576);
    const Matrix viewProjection = view * projection;
    // The expected z comes from the projected origin, which shares the plane's depth, so the test
    // really checks x and y.
    expectNear(viewProjection.transformCoord({400, 240, 0}), {1, 1, viewProjection.transformCoord({}).z});
    expectNear(viewProjection.transformCoord({-400, -240, 0}), {-1, -1, viewProjection.transformCoord({}).z});
    // A roll of a quarter turn puts up along x.
    const Matrix rolled = Matrix::lookAtLH({0, 0, -400}, {0, 0, 0}, {1, 0, 0});
    // With up along world x, the 100 moves to view y, and view z is the camera's distance of 400.
    expectNear(rolled.transformCoord({100, 0, 0}), {0, 100, 400}, 1e-3f);
}

}  // namespace
