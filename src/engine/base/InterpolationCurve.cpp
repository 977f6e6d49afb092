/*
 * Turns progress t into an easing factor with one closed formula per curve. Curves 1 to 6 and 10
 * to 17 run from 0 to 1, while 7 to 9 peak at t = 0.5 and return to 0.
 */
#include "engine/base/InterpolationCurve.h"

#include "engine/base/Angles.h"

#include <cmath>

namespace {

// sin(x + 3 pi / 2) equals -cos(x), so the curves that add this start flat.
constexpr float THREE_HALF_PI = 3 * HALF_PI;

// Wobble amplitudes 1/(8 pi), 1/(4 pi), 3/(8 pi) and 1/(2 pi): the end slopes
// of curves 10 to 17 follow from them.
constexpr float WOBBLE[4] = {0.03978873466575142f, 0.07957746933150284f, 0.11936620399725427f,
                             0.15915493866300567f};

}  // namespace

float interpolationFactor(InterpolationCurve curve, float t)
{
    switch (curve) {
    case CURVE_NONE: return 0;
    case CURVE_LINEAR: return t;
    case CURVE_QUADRATIC_IN: return t * t;
    case CURVE_QUADRATIC_OUT: return 1 - (1 - t) * (1 - t);
    case CURVE_SINE_OUT: return std::sin(t * HALF_PI);
    case CURVE_SINE_IN: return std::sin(t * HALF_PI + THREE_HALF_PI) + 1;
    case CURVE_SINE_IN_OUT: return 0.5f + 0.5f * std::sin(t * PI + THREE_HALF_PI);
    case CURVE_THERE_AND_BACK_SINE: return std::sin(t * PI);
    case CURVE_THERE_AND_BACK_LINEAR: return t < 0.5f ? 2 * t : 2 * (1 - t);
    case CURVE_THERE_AND_BACK_PARABOLA: {
        // Mirrors the second half onto the first: t = 0.75 gives u = 0.25 and the factor 0.75, as
        // t = 0.25 does.
        const float u = t < 0.5f ? t : 1 - t;
        return 1 - (1 - 2 * u) * (1 - 2 * u);
    }
    case CURVE_FAST_ENDS_1:
    case CURVE_FAST_ENDS_2:
    case CURVE_FAST_ENDS_3:
    // The slope at both ends is 1 + 2 pi * amplitude: 1.25, 1.5, 1.75 and 2.
    case CURVE_FAST_ENDS_4: return t + std::sin(TWO_PI * t) * WOBBLE[curve - CURVE_FAST_ENDS_1];
    case CURVE_SLOW_ENDS_1:
    case CURVE_SLOW_ENDS_2:
    case CURVE_SLOW_ENDS_3:
    // Adding pi negates the sine, so the end slopes are 0.75, 0.5, 0.25 and 0.
    case CURVE_SLOW_ENDS_4: return t + std::sin(TWO_PI * t + PI) * WOBBLE[curve - CURVE_SLOW_ENDS_1];
    default: return 0;
    }
}
