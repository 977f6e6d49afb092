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

    // Takes the source's texture and rectangle and puts the origin on the
    // right edge, so that the picture trails behind its position.
    void setSourceRightAnchor(const Quad& from);
    // Hides the first `left` and the last `right` units of the source's
    // width, moving edges and texture coordinates together so the picture
    // neither slides nor squeezes; each is clamped to the width.
    void setHorizontalCrop(float left, float right);

    // The quad whose picture this one shows cropped; none for a plain quad.
    const Quad* source = nullptr;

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
