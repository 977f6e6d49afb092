#pragma once

#include "engine/base/Matrix.h"
#include "engine/media/RenderDevice.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

struct Vec3;

// Each channel of the colour taken from a to b by t in [0, 1].
uint32_t blendColor(uint32_t a, uint32_t b, float t);

RenderVertex debugVertex(const Vec3& at, uint32_t color);
// Untextured lines of the debug views, a pair of vertices each, in the
// world space given.
void drawDebugLines(std::initializer_list<RenderVertex> vertices, const Matrix& world = Matrix::identity());
// A line strip through the points whose colour blends from the first
// point's to the last's.
void drawDebugStrip(const std::vector<Vec3>& points, uint32_t from, uint32_t to,
                    const Matrix& world = Matrix::identity());
