#pragma once

#include "engine/media/RenderDevice.h"
#include "engine/object/OxaBase.h"

#include <vector>

class Texture;

// The vertices of a skin or a shape, and the one place where primitives are
// drawn. Vertex 0's colour is also the colour the draw is tinted with (the
// texture factor).
//
// The device takes the vertices at each draw, so there is no device copy to
// keep or lose; upload marks the geometry as written.
class VertexBuffer : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    // Primitive types by their stored numbers.
    enum Type { POINT_LIST = 0, LINE_LIST, LINE_STRIP, TRIANGLE_LIST, TRIANGLE_STRIP, TRIANGLE_FAN };

    explicit VertexBuffer(int count = 0);

    // A new count starts with fresh vertices; the same count keeps them.
    void setVertexCount(int count);
    void upload();
    // Vertex 0's colour; with bAll every vertex's.
    void setColor(uint32_t argb, bool bAll);
    // Draws count vertices from first (a negative count: up to the end) with
    // the texture, or untextured when it is null.
    void draw(Texture* texture, int type, int first, int count);

    RenderVertex& operator[](int i) { return pVertices[size_t(i)]; }

    std::vector<RenderVertex> pVertices;
    int vertices = 0;

private:
    void drawOverlays(int type, int first, int count);
};
