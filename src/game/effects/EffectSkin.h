#pragma once

#include "engine/media/Quad.h"

// A quad that builds vertices of its own from the texture rectangle of a
// source skin (usually a frame of a loaded texture).
class EffectSkin : public Quad {
public:
    explicit EffectSkin(int vertexCount);

    // The source's texture, texel region and texture rectangle; the
    // vertices are left to the skin.
    void copySource(const Skin* source);
    // The source's size in virtual units.
    float sourceWidth() const;
    float sourceHeight() const;
    // The geometry is the skin's own: a new region keeps it.
    void updateVertices() override {}

protected:
    void setVertex(int i, float x, float y, float u, float v);
};
