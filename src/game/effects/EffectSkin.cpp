/*
 * Gives skins with their own geometry a vertex buffer of a chosen size, the texture rectangle of a
 * source and a way to fill in vertices.
 */
#include "game/effects/EffectSkin.h"

#include "engine/base/ErrorManager.h"
#include "engine/media/Texture.h"

#include <cmath>

EffectSkin::EffectSkin(int vertexCount)
{
    vertexBuffer.setVertexCount(vertexCount);
}

void EffectSkin::copySource(const Skin* source)
{
    // The source must be a Quad with a texture; the cast gives null for any other skin.
    const auto* quad = dynamic_cast<const Quad*>(source);
    OXA_ASSERT(quad != nullptr && quad->pTexture != nullptr);
    pTexture = quad->pTexture;
    region = quad->region;
    u0 = quad->u0;
    v0 = quad->v0;
    u1 = quad->u1;
    v1 = quad->v1;
}

float EffectSkin::sourceWidth() const
{
    return pTexture ? (u1 - u0) * float(pTexture->width) : 0;
}

float EffectSkin::sourceHeight() const
{
    return pTexture ? std::fabs(v0 - v1) * float(pTexture->height) : 0;
}

void EffectSkin::setVertex(int i, float x, float y, float u, float v)
{
    // Writes white at depth 0 into the buffer only; the derived skin has to upload it afterwards.
    vertexBuffer[i] = {x, y, 0, 0xFFFFFFFF, u, v};
}
