#pragma once

// Interpolation between two values and back, shared by the engine and the
// game. Floats throughout, so that every peer rounds alike.

// a + (b - a) * t, with t first clamped to [0, 1].
float lerpClamped(float a, float b, float t);
// Where x lies from a (0) to b (1); 0 when a equals b.
float inverseLerp(float a, float b, float x);
float inverseLerpClamped(float a, float b, float x);
// x's place between inA and inB carried over to outA and outB.
float remap(float outA, float outB, float inA, float inB, float x);
float remapClamped(float outA, float outB, float inA, float inB, float x);
