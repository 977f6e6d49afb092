#pragma once

#include "game/effects/EffectSkin.h"

#include <cstdint>
#include <vector>

class BezierPath;

// A ribbon of a fixed number of points laid along a stretch of a path,
// relative to its first point (where the owner stands). Point i gives a
// vertex on the left edge (the source's top) and one on the right.
class TrailSkin : public EffectSkin {
public:
    explicit TrailSkin(int32_t numPoints);

    void setSourceSkin(const Skin* frame);
    // From distance `from` to `to` along the path, each distance held in
    // [min, max].
    void buildAlongPath(float from, float to, float min, float max);

    bool bTileU = false;
    float widthScale = 1.0f;
    float taper = 0;
    float split = 0.5f;
    float uOffset = 0;
    float tailFade = 0;
    const BezierPath* path = nullptr;
    const Skin* source = nullptr;
    int32_t numPoints;

private:
    // The bounds cover every vertex.
    void fitBounds();
};

// A straight band of columns and rows whose width changes evenly from
// widthA at its -x end to widthB at its +x end; drawn one strip per row.
class BeamMeshSkin : public EffectSkin {
public:
    BeamMeshSkin(int32_t cols, int32_t rows);

    void draw(Renderable* renderable) override;

    void setSourceSkin(const Skin* frame);
    void setShape(float length, float widthA, float widthB);

    // u advances with the local width, so the texture keeps its aspect.
    bool bKeepAspect = false;
    // Column by column along the band.
    std::vector<RenderVertex> grid;
    int32_t cols;
    int32_t rows;

private:
    RenderVertex& at(int column, int row) { return grid[size_t(column * (rows + 1) + row)]; }
};
