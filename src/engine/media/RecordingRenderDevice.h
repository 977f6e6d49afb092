#pragma once

#include "engine/media/RenderDevice.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A drawing device without a display: it keeps the state it is given and a
// journal of the calls, so that everything above the device can be tested
// headless. Draws are only counted unless `bKeepDraws` is set: benchmarks
// and headless games draw through it by the thousand per frame, and only
// tests read what was drawn.
class RecordingRenderDevice : public RenderDevice {
public:
    struct Draw {
        Primitive primitive;
        std::vector<RenderVertex> vertices;
        TextureHandle texture;
        uint32_t factor;
        StageOp colorOp;
        StageOp alphaOp;
        bool bAlphaBlend;
        Matrix world;
    };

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
    uint64_t availableTextureMemory() override { return textureMemory; }
    int validate(std::u16string& detail) override;

    std::vector<std::string> calls;
    // With bKeepDraws, a "draw" line in the calls and a copy of every draw
    // here, its vertices and the states it was made under.
    bool bKeepDraws = false;
    std::vector<Draw> draws;
    // With bKeepTexels, the contents of every texture as the updates since
    // then left them (blank where none reached), so that a test can see what
    // a draw's texture coordinates show.
    struct Texels {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
    };
    bool bKeepTexels = false;
    std::map<TextureHandle, Texels> texels;
    int drawCount = 0;
    int64_t vertexCount = 0;
    TextureHandle texture = 0;
    uint32_t factor = 0xFFFFFFFF;
    StageOp colorOp = StageOp::Modulate;
    StageOp alphaOp = StageOp::Modulate;
    bool bAlphaBlend = true;
    bool bLinearFilter = true;
    Matrix world = Matrix::identity();
    Matrix view = Matrix::identity();
    Matrix projection = Matrix::identity();
    int viewport[4] = {};
    uint32_t clearColor = 0;
    int liveTextures = 0;
    uint64_t textureMemory = 0;
    bool bValid = true;

private:
    TextureHandle nextTexture = 1;
};
