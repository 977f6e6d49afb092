/*
 * Builds short-lived vertex buffers of coloured, untextured vertices and draws them at once
 * through the shared batch, after setting the world matrix it is given.
 */
#include "game/effects/DebugLines.h"

#include "engine/base/Vec3.h"
#include "engine/media/VertexBatch.h"
#include "engine/media/VertexBuffer.h"

#include <algorithm>

uint32_t blendColor(uint32_t a, uint32_t b, float t)
{
    // Each byte is blended on its own and truncated, so 0 to 255 at t = 0.5 gives 127. With t
    // outside [0, 1] a channel could leave its byte and spoil its neighbours.
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float from = float((a >> shift) & 0xFF);
        const float to = float((b >> shift) & 0xFF);
        result |= uint32_t(from + (to - from) * t) << shift;
    }
    return result;
}

RenderVertex debugVertex(const Vec3& at, uint32_t color)
{
    return {at.x, at.y, at.z, color, 0, 0};
}

void drawDebugLines(std::initializer_list<RenderVertex> vertices, const Matrix& world)
{
    VertexBuffer lines(int(vertices.size()));
    std::copy(vertices.begin(), vertices.end(), lines.pVertices.begin());
    VertexBatch::instance().setWorld(world);
    lines.draw(nullptr, VertexBuffer::LINE_LIST, 0, -1);
}

void drawDebugStrip(const std::vector<Vec3>& points, uint32_t from, uint32_t to, const Matrix& world)
{
    // A single point would make the divisor below zero, and an empty list would wrap size() - 1.
    if (points.size() < 2)
        return;
    VertexBuffer strip(int(points.size()));
    const float last = float(points.size() - 1);
    for (size_t i = 0; i < points.size(); ++i)
        strip[int(i)] = debugVertex(points[i], blendColor(from, to, float(i) / last));
    VertexBatch::instance().setWorld(world);
    strip.draw(nullptr, VertexBuffer::LINE_STRIP, 0, -1);
}
