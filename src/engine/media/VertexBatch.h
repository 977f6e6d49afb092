#pragma once

#include "engine/media/RenderDevice.h"

#include <vector>

// The device state that a draw of the drawing chain needs besides its
// vertices.
struct DrawState {
    TextureHandle texture = 0;
    uint32_t factor = 0xFFFFFFFF;
    StageOp colorOp = StageOp::Modulate;
    StageOp alphaOp = StageOp::Modulate;
    bool bAlphaBlend = true;
    // Every draw shows opaque white with its texture's alpha, whatever the
    // factor and stage operations above say: the alpha mask of a screenshot.
    bool bSilhouette = false;

    bool operator==(const DrawState&) const = default;
};

// Collects the draws of the drawing chain into few device draws: vertices
// are moved into world space here and appended to one list of points, lines
// or triangles for as long as the state stays the same, so that many sprites
// of one texture and colour cost one device draw. Strips and fans become
// lists on the way.
//
// A texture that shares an atlas page gives the rectangle where its texture
// coordinates land on the page; they are moved there on the way in too.
//
// The collected vertices reach the device at the next change of state or
// primitive kind, or at flush. Whoever talks to the device directly in
// between (a camera setting its view, a clear, a texture upload, the end of
// a frame) flushes first.
class VertexBatch {
public:
    // The one batch of the program.
    static VertexBatch& instance();

    // The state and world transform under which the next add draws.
    DrawState state;
    Matrix world = Matrix::identity();

    void setWorld(const Matrix& matrix);
    // Texture coordinates of the next adds land at offset + scale * (u, v);
    // the identity for a texture of its own or none.
    void setTexturePlacement(float uScale, float vScale, float uOffset, float vOffset);
    void clearTexturePlacement();
    void add(RenderDevice& device, Primitive primitive, const RenderVertex* vertices, int count);
    // Sends what was collected for this device; what was collected for
    // another one is dropped.
    void flush(RenderDevice& device);

    // Device draws made so far; benchmarks and tests read it.
    int drawCalls = 0;

private:
    // The vertices in world space and on the page: themselves, or a copy
    // moved by world and the texture placement.
    const RenderVertex* toWorld(const RenderVertex* vertices, int count);
    void start(RenderDevice& device, Primitive listPrimitive);

    bool bWorldIsIdentity = true;
    bool bPlaced = false;
    float uScale = 1;
    float vScale = 1;
    float uOffset = 0;
    float vOffset = 0;
    RenderDevice* pendingDevice = nullptr;
    Primitive pendingPrimitive = Primitive::TriangleList;
    DrawState pendingState;
    std::vector<RenderVertex> pending;
    std::vector<RenderVertex> scratch;
};
