#pragma once

#include "game/effects/EffectSkin.h"

#include <vector>

// The source picture on a grid of columns and rows whose points can sway
// round their rest places; drawn as one strip per row.
class GridMeshSkin : public EffectSkin {
public:
    GridMeshSkin(const Skin* source, int columns, int rows);

    void draw(Renderable* renderable) override;
    // Every point moves by the amplitude round its rest place, at the phase
    // plus the frequencies' share along the columns and rows.
    void wobble(float phase, float amplitude, float columnFrequency, float rowFrequency);

    const Skin* source;
    std::vector<RenderVertex> rest;
    std::vector<RenderVertex> current;
    int columns;
    int rows;

private:
    const RenderVertex& at(int row, int column) const { return current[size_t(row * (columns + 1) + column)]; }
};
