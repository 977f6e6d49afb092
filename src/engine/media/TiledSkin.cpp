/*
 * Joins a grid of quads into one vertex buffer, four vertices to a quad, and draws each quad as a
 * strip of its own with its own texture. The quads must be filled in before layout, which reads
 * their sizes and texture coordinates; draw then walks the buffer in the same row-by-row order.
 */
#include "engine/media/TiledSkin.h"

#include "engine/media/Quad.h"
#include "engine/media/Renderable.h"

TiledSkin::TiledSkin(int columns, int rows)
    : columns(columns), rows(rows), count(columns * rows), quads(size_t(count), nullptr)
{
    vertexBuffer.setVertexCount(4 * count);
}

void TiledSkin::draw(Renderable* renderable)
{
    // The buffer tints every draw with vertex 0's colour, whichever vertices are drawn, so this
    // one write colours all tiles.
    vertexBuffer[0].color = renderable->color;
    for (int k = 0; k < count; ++k)
        vertexBuffer.draw(quads[size_t(k)]->pTexture, VertexBuffer::TRIANGLE_STRIP, 4 * k, 4);
}

void TiledSkin::layout()
{
    width = 0;
    height = 0;
    for (int i = 0; i < columns; ++i)
        width += quads[size_t(i)]->width;
    // The first row gave the width and the first column gives the height, so tiles of one column
    // must share a width and tiles of one row a height.
    for (int j = 0; j < rows; ++j)
        height += quads[size_t(j * columns)]->height;
    float y = height / 2;
    for (int j = 0; j < rows; ++j) {
        // Two columns 100 and 50 wide make a width of 150, so their quads start at x = -75 and x =
        // 25.
        float x = -width / 2;
        const Quad* q = nullptr;
        for (int i = 0; i < columns; ++i) {
            q = quads[size_t(j * columns + i)];
            const float qw = q->width;
            const float qh = q->height;
            const int k = 4 * (j * columns + i);
            vertexBuffer[k] = {x, y, 0, 0xFFFFFFFF, q->u0, q->v0};
            vertexBuffer[k + 1] = {x + qw, y, 0, 0xFFFFFFFF, q->u1, q->v0};
            vertexBuffer[k + 2] = {x, y - qh, 0, 0xFFFFFFFF, q->u0, q->v1};
            vertexBuffer[k + 3] = {x + qw, y - qh, 0, 0xFFFFFFFF, q->u1, q->v1};
            x += qw;
        }
        y -= q->height;
    }
    vertexBuffer.upload();
}
