#pragma once

#include "engine/media/PixelImage.h"
#include "engine/media/Skin.h"

class Texture;

// A skin of one texture region, drawn as a four-vertex strip.
class Quad : public Skin {
public:
    OXA_DECLARE_CLASS()

    Quad();

    void draw(Renderable* renderable) override;
    // Sizes the quad to its UV rectangle in virtual units.
    virtual void updateVertices();

    // The texel region of the texture and the UV rectangle it gives.
    void setRegion(int left, int top, int bottom, int right);
    // The four corners around the origin, with the UV rectangle (or, with
    // bWorldUV, coordinates that tile the texture in skin units).
    void setSize(float w, float h);

    // The texture repeats along the skin, with uvOrigin at texture
    // coordinate (0, 0).
    bool bWorldUV = false;
    Vec3 uvOrigin;
    Texture* pTexture = nullptr;
    float u0 = 0;
    float v0 = 0;
    float u1 = 1;
    float v1 = 1;
    Rect region;
};
