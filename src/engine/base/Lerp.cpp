/*
 * Builds clamped and unclamped remapping from two steps: inverseLerp finds the place of x in a
 * range, and lerp carries that place over to another.
 */
#include "engine/base/Lerp.h"

#include <algorithm>

namespace {

float clampUnit(float t)
{
    return std::clamp(t, 0.0f, 1.0f);
}

float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

}  // namespace

float lerpClamped(float a, float b, float t)
{
    return lerp(a, b, clampUnit(t));
}

float inverseLerp(float a, float b, float x)
{
    // Equal ends would divide by zero.
    return a == b ? 0.0f : (x - a) / (b - a);
}

float inverseLerpClamped(float a, float b, float x)
{
    return clampUnit(inverseLerp(a, b, x));
}

// Mapping 10..20 to 0..100 turns 15 into 50 and 25 into 150; remapClamped stops the latter at 100.
float remap(float outA, float outB, float inA, float inB, float x)
{
    return lerp(outA, outB, inverseLerp(inA, inB, x));
}

float remapClamped(float outA, float outB, float inA, float inB, float x)
{
    return lerp(outA, outB, inverseLerpClamped(inA, inB, x));
}
