/*
 * Gathers draws into one pending list and sends it as a single device draw. Each add first lets
 * start send whatever cannot be joined with the new vertices, then moves the vertices and unrolls
 * strips and fans behind the pending ones. The state is copied when an add starts, and flush
 * applies that copy, so changing the public state afterwards does not touch vertices already
 * collected. State, world and texture placement therefore have to be set before the add they are
 * meant for.
 */
#include "engine/media/VertexBatch.h"

#include <cstddef>

namespace {

// Beyond this a batch is sent even though nothing changed, to bound the
// memory of one list.
constexpr size_t MAX_PENDING_VERTICES = 60000;

// Lists can be appended end to end; a strip or fan would connect its first vertices to the draw
// before it.
Primitive listOf(Primitive primitive)
{
    switch (primitive) {
    case Primitive::PointList: return Primitive::PointList;
    case Primitive::LineList:
    case Primitive::LineStrip: return Primitive::LineList;
    default: return Primitive::TriangleList;
    }
}

}  // namespace

VertexBatch& VertexBatch::instance()
{
    static VertexBatch batch;
    return batch;
}

void VertexBatch::setWorld(const Matrix& matrix)
{
    world = matrix;
    // Compared once here so that toWorld can skip the transform; assigning world directly would
    // leave this flag stale.
    bWorldIsIdentity = matrix == Matrix::identity();
}

void VertexBatch::setTexturePlacement(float uScaleOnPage, float vScaleOnPage, float uOffsetOnPage,
                                      float vOffsetOnPage)
{
    bPlaced = true;
    uScale = uScaleOnPage;
    vScale = vScaleOnPage;
    uOffset = uOffsetOnPage;
    vOffset = vOffsetOnPage;
}

void VertexBatch::clearTexturePlacement()
{
    bPlaced = false;
}

const RenderVertex* VertexBatch::toWorld(const RenderVertex* vertices, int count)
{
    // The result is either the caller's own array or scratch, which the next call overwrites, so
    // add copies it at once.
    if (bWorldIsIdentity && !bPlaced)
        return vertices;
    scratch.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const RenderVertex& v = vertices[i];
        RenderVertex& moved = scratch[size_t(i)];
        moved = v;
        if (!bWorldIsIdentity) {
            const Vec3 p = world.transformCoord({v.x, v.y, v.z});
            moved.x = p.x;
            moved.y = p.y;
            moved.z = p.z;
        }
        if (bPlaced) {
            // An image 512 wide at x = 1024 of a 2048 page has scale 0.25 and offset 0.5, so u = 1
            // lands at 0.75.
            moved.u = uOffset + uScale * v.u;
            moved.v = vOffset + vScale * v.v;
        }
    }
    return scratch.data();
}

void VertexBatch::start(RenderDevice& device, Primitive listPrimitive)
{
    // The size limit is tested before appending, so a list may pass it by one add: 59999 pending
    // vertices still take 4 more, and the next add flushes.
    if (pendingDevice != &device)
        pending.clear();
    else if (!pending.empty() && (pendingPrimitive != listPrimitive || !(pendingState == state) ||
                                  pending.size() >= MAX_PENDING_VERTICES))
        flush(device);
    pendingDevice = &device;
    pendingPrimitive = listPrimitive;
    pendingState = state;
}

void VertexBatch::add(RenderDevice& device, Primitive primitive, const RenderVertex* vertices, int count)
{
    start(device, listOf(primitive));
    const RenderVertex* v = toWorld(vertices, count);
    switch (primitive) {
    case Primitive::TriangleStrip:
        // Four strip vertices become the triangles 0 1 2 and 1 2 3, six list vertices in all;
        // fewer than three add nothing.
        for (int i = 0; i + 2 < count; ++i)
            pending.insert(pending.end(), {v[i], v[i + 1], v[i + 2]});
        break;
    case Primitive::TriangleFan:
        for (int i = 1; i + 1 < count; ++i)
            pending.insert(pending.end(), {v[0], v[i], v[i + 1]});
        break;
    case Primitive::LineStrip:
        for (int i = 0; i + 1 < count; ++i)
            pending.insert(pending.end(), {v[i], v[i + 1]});
        break;
    // An incomplete last triangle is cut off, 7 vertices giving 6, because a stray vertex would
    // shift every triangle appended later.
    case Primitive::TriangleList: pending.insert(pending.end(), v, v + count / 3 * 3); break;
    case Primitive::LineList: pending.insert(pending.end(), v, v + count / 2 * 2); break;
    case Primitive::PointList: pending.insert(pending.end(), v, v + count); break;
    }
}

void VertexBatch::flush(RenderDevice& device)
{
    if (pending.empty())
        return;
    if (pendingDevice == &device) {
        device.setTexture(pendingState.texture);
        if (pendingState.bSilhouette) {
            device.setTextureFactor(0xFFFFFFFF);
            device.setStageOps(StageOp::SelectFactor, StageOp::Modulate);
        } else {
            device.setTextureFactor(pendingState.factor);
            device.setStageOps(pendingState.colorOp, pendingState.alphaOp);
        }
        device.setAlphaBlend(pendingState.bAlphaBlend);
        device.setTransform(TransformKind::World, Matrix::identity());
        device.draw(pendingPrimitive, pending.data(), int(pending.size()));
        ++drawCalls;
    }
    pending.clear();
}
