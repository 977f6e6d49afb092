#pragma once

#include "engine/media/RenderDevice.h"

#include <memory>
#include <unordered_map>

// The drawing device over OpenGL 3.3 (core profile), in the GL context that
// is current when it is made. A small shader does what the device promises;
// positions are moved by half a pixel so that the picture lands on the same
// pixels as on a device whose pixel centres lie on whole coordinates, which
// the camera's texel alignment assumes.
class GlRenderDevice : public RenderDevice {
public:
    GlRenderDevice(int backBufferWidth, int backBufferHeight);
    ~GlRenderDevice() override;

    // After the window's size changed.
    void setBackBufferSize(int width, int height);

    TextureHandle createTexture(int width, int height) override;
    void updateTexture(TextureHandle texture, int x, int y, int width, int height, const uint32_t* pixels) override;
    void destroyTexture(TextureHandle texture) override;
    void setTexture(TextureHandle texture) override;
    void setTransform(TransformKind kind, const Matrix& matrix) override;
    void setTextureFactor(uint32_t argb) override;
    void setStageOps(StageOp color, StageOp alpha) override;
    void setAlphaBlend(bool bEnabled) override;
    void setLinearFilter(bool bLinear) override;
    void setViewport(int x, int y, int width, int height) override;
    void clear(uint32_t argb) override;
    void draw(Primitive primitive, const RenderVertex* vertices, int count) override;
    void readBackBuffer(uint32_t* pixels, int width, int height) override;
    uint64_t availableTextureMemory() override;
    int validate(std::u16string& detail) override;

private:
    struct Gl;
    void applyFilter(unsigned texture) const;

    std::unique_ptr<Gl> gl;
    int backBufferWidth;
    int backBufferHeight;
    Matrix world = Matrix::identity();
    Matrix view = Matrix::identity();
    Matrix projection = Matrix::identity();
    bool bLinear = true;
    TextureHandle current = 0;
};
