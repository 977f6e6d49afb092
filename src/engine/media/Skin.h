#pragma once

#include "engine/base/Matrix.h"
#include "engine/base/Vec3.h"
#include "engine/media/VertexBuffer.h"
#include "engine/object/OxaBase.h"

class Renderable;

// The appearance a renderable draws: geometry in the skin's own coordinates
// (x right, y up, the picture centred on the origin), its size and the origin
// that lands on the renderable's position. Plain skins draw nothing; quads
// and the game's shapes derive from it.
class Skin : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    // Subtracts the origin from the matrix's translation row.
    virtual void applyOrigin(Matrix& matrix);
    // Inside the picture's rectangle, left and bottom edges included.
    virtual bool isPointInside(float x, float y, float z);
    virtual void draw(Renderable*) {}
    // The point through which the renderable's bounding circle passes.
    virtual Vec3 getBoundsPoint();
    // Deforming skins map between their straight and their current (or
    // previous frame's) shape; plain skins keep the point.
    virtual Vec3 deformPoint(float x, float y, float z) { return {x, y, z}; }
    virtual Vec3 undeformPoint(float x, float y, float z) { return {x, y, z}; }
    virtual Vec3 deformPointPrevious(float x, float y, float z) { return {x, y, z}; }
    virtual Vec3 undeformPointPrevious(float x, float y, float z) { return {x, y, z}; }

    // Puts the origin on an anchor of the current size, laid out like a
    // numeric keypad with y up: 7 top left, 5 (and 0) centre, 3 bottom right.
    void setAlignment(int anchor);

    Vec3 origin;
    Vec3 centerOffset;
    VertexBuffer vertexBuffer;
    float width = 0;
    float height = 0;
};
