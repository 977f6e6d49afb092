/*
 * Splits a picture into a grid and sways its points. The constructor records the rest places once;
 * wobble derives the current points from them, copies these into one strip per row and uploads the
 * result, which draw then shows strip by strip.
 */
#include "game/effects/GridMeshSkin.h"

#include "engine/media/Renderable.h"

#include <cmath>

// Both counts must be at least 1, as they are divisors. Four columns and three rows take 3 * 2 * 5
// = 30 vertices.
GridMeshSkin::GridMeshSkin(const Skin* source, int columns, int rows)
    : EffectSkin(rows * 2 * (columns + 1)), source(source), columns(columns), rows(rows)
{
    copySource(source);
    const float w = sourceWidth();
    const float h = sourceHeight();
    for (int i = 0; i <= rows; ++i) {
        for (int j = 0; j <= columns; ++j) {
            const float a = float(j) / float(columns);
            const float b = float(i) / float(rows);
            rest.push_back({-w / 2 + w * a, h / 2 - h * b, 0, 0xFFFFFFFF, u0 + (u1 - u0) * a, v0 + (v1 - v0) * b});
        }
    }
    // The copy gives current its length, which wobble relies on when it writes by index; the call
    // with zeros fills the vertex buffer for the first draw.
    current = rest;
    wobble(0, 0, 0, 0);
}

void GridMeshSkin::draw(Renderable* renderable)
{
    vertexBuffer[0].color = renderable->color;
    const int strip = 2 * (columns + 1);
    for (int i = 0; i < rows; ++i)
        vertexBuffer.draw(pTexture, VertexBuffer::TRIANGLE_STRIP, i * strip, strip);
}

void GridMeshSkin::wobble(float phase, float amplitude, float columnFrequency, float rowFrequency)
{
    for (int i = 0; i <= rows; ++i) {
        for (int j = 0; j <= columns; ++j) {
            const size_t k = size_t(i * (columns + 1) + j);
            const float t =
                phase + columnFrequency * float(j) / float(columns) + rowFrequency * float(i) / float(rows);
            // Starting from rest each time keeps repeated calls from adding up.
            current[k] = rest[k];
            current[k].x += amplitude * std::cos(t);
            current[k].y += amplitude * std::sin(t);
        }
    }
    width = sourceWidth() + 2 * amplitude;
    height = sourceHeight() + 2 * amplitude;
    const uint32_t tint = vertexBuffer[0].color;
    int v = 0;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j <= columns; ++j) {
            // Points on inner rows are written twice, as the bottom of one strip and the top of
            // the next.
            vertexBuffer[v++] = at(i, j);
            vertexBuffer[v++] = at(i + 1, j);
        }
    }
    vertexBuffer[0].color = tint;
    vertexBuffer.upload();
}
