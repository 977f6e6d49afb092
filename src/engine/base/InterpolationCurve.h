#pragma once

// Curves that map progress t in [0, 1] to a factor. The numbers travel on the
// wire, so they are fixed.
enum InterpolationCurve : int {
    CURVE_NONE = 0,
    CURVE_LINEAR = 1,
    CURVE_QUADRATIC_IN = 2,
    CURVE_QUADRATIC_OUT = 3,
    CURVE_SINE_OUT = 4,
    CURVE_SINE_IN = 5,
    CURVE_SINE_IN_OUT = 6,
    CURVE_THERE_AND_BACK_SINE = 7,
    CURVE_THERE_AND_BACK_LINEAR = 8,
    CURVE_THERE_AND_BACK_PARABOLA = 9,
    CURVE_FAST_ENDS_1 = 10,
    CURVE_FAST_ENDS_2 = 11,
    CURVE_FAST_ENDS_3 = 12,
    CURVE_FAST_ENDS_4 = 13,
    CURVE_SLOW_ENDS_1 = 14,
    CURVE_SLOW_ENDS_2 = 15,
    CURVE_SLOW_ENDS_3 = 16,
    CURVE_SLOW_ENDS_4 = 17,
    CURVE_COUNT = 18,
};

inline bool isValidCurve(int curve)
{
    return curve >= 0 && curve < CURVE_COUNT;
}

// The factor of curve at t (t already in [0, 1]); 0 for an unknown curve.
float interpolationFactor(InterpolationCurve curve, float t);
