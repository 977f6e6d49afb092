#pragma once

#include "engine/base/Matrix.h"

#include <cstdint>
#include <string>

// One vertex of every draw: position, ARGB colour, one texture coordinate.
struct RenderVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    uint32_t color = 0xFFFFFFFF;
    float u = 0;
    float v = 0;
};
static_assert(sizeof(RenderVertex) == 24);

// The numbers are those stored records and logs use.
enum class Primitive { PointList = 1, LineList = 2, LineStrip = 3, TriangleList = 4, TriangleStrip = 5, TriangleFan = 6 };

// How the one texture stage combines its arguments: the texture (argument 1)
// and the texture factor (argument 2), or, for shapes shaded per vertex, the
// texture and each vertex's own colour.
enum class StageOp { Modulate, SelectTexture, SelectFactor, ModulateVertex };

enum class TransformKind { World, View, Projection };

using TextureHandle = uint32_t;

// The drawing device under the engine: one texture stage, alpha blending with
// the source alpha, an alpha test that drops fully transparent pixels, no
// culling, no depth buffer, wrapping texture addresses. Transforms apply to
// row vectors (world, then view, then projection). Viewports are in back-buffer
// pixels with the origin at the top left. Without a texture the stage reads
// opaque white, so an untextured draw shows the texture factor.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual TextureHandle createTexture(int width, int height) = 0;
    // Pixels are 0xAARRGGBB words, rows top-down.
    virtual void updateTexture(TextureHandle texture, int x, int y, int width, int height, const uint32_t* pixels) = 0;
    virtual void destroyTexture(TextureHandle texture) = 0;

    virtual void setTexture(TextureHandle texture) = 0;
    virtual void setTransform(TransformKind kind, const Matrix& matrix) = 0;
    virtual void setTextureFactor(uint32_t argb) = 0;
    virtual void setStageOps(StageOp color, StageOp alpha) = 0;
    virtual void setAlphaBlend(bool bEnabled) = 0;
    virtual void setLinearFilter(bool bLinear) = 0;
    virtual void setViewport(int x, int y, int width, int height) = 0;
    // Clears the whole back buffer.
    virtual void clear(uint32_t argb) = 0;
    virtual void draw(Primitive primitive, const RenderVertex* vertices, int count) = 0;
    // The back buffer as 0xAARRGGBB words, rows top-down.
    virtual void readBackBuffer(uint32_t* pixels, int width, int height) = 0;

    // Bytes of texture memory the driver reports free; 0 when it does not
    // tell.
    virtual uint64_t availableTextureMemory() = 0;
    // Whether a draw with the current states can be made: the passes it
    // takes, 0 when it cannot; `detail` receives what the driver says.
    virtual int validate(std::u16string& detail) = 0;
};
