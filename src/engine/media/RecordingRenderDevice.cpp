/*
 * Stores the states it is given in fields, writes some calls to a text journal and keeps draws and
 * texels on request. A kept draw copies the texture, factor, stage operations, blending and world
 * matrix in force, so these must be set before it; their setters leave no journal line. Nothing
 * here empties the journal or the draw list, so both grow until their user clears them.
 */
#include "engine/media/RecordingRenderDevice.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

}  // namespace

TextureHandle RecordingRenderDevice::createTexture(int width, int height)
{
    calls.push_back("createTexture " + std::to_string(width) + "x" + std::to_string(height));
    ++liveTextures;
    if (bKeepTexels) {
        // A negative side counts as 0, so the array is empty rather than huge. Handles start at 1
        // and are not reused, so 0 names no texture made here.
        const size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
        texels[nextTexture] = {width, height, std::vector<uint32_t>(count)};
    }
    return nextTexture++;
}

void RecordingRenderDevice::updateTexture(TextureHandle handle, int x, int y, int width, int height,
                                          const uint32_t* pixels)
{
    calls.push_back("updateTexture " + std::to_string(handle) + " " + std::to_string(x) + "," + std::to_string(y) +
                    " " + std::to_string(width) + "x" + std::to_string(height));
    // The call is in the journal by now even if nothing is stored: a texture made while
    // bKeepTexels was off has no entry, and its updates are dropped.
    const auto kept = texels.find(handle);
    if (!bKeepTexels || kept == texels.end() || !pixels)
        return;
    Texels& texture = kept->second;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            // Texels outside the texture are skipped but still count in the source row: with x =
            // -1, column 1 lands at 0.
            const int tx = x + column, ty = y + row;
            if (tx >= 0 && ty >= 0 && tx < texture.width && ty < texture.height)
                texture.pixels[size_t(ty) * size_t(texture.width) + size_t(tx)] =
                    pixels[size_t(row) * size_t(width) + size_t(column)];
        }
}

void RecordingRenderDevice::destroyTexture(TextureHandle handle)
{
    calls.push_back("destroyTexture " + std::to_string(handle));
    --liveTextures;
    texels.erase(handle);
}

void RecordingRenderDevice::setTexture(TextureHandle handle)
{
    texture = handle;
}

void RecordingRenderDevice::setTransform(TransformKind kind, const Matrix& matrix)
{
    (kind == TransformKind::World ? world : kind == TransformKind::View ? view : projection) = matrix;
}

void RecordingRenderDevice::setTextureFactor(uint32_t argb)
{
    factor = argb;
}

void RecordingRenderDevice::setStageOps(StageOp color, StageOp alpha)
{
    colorOp = color;
    alphaOp = alpha;
}

void RecordingRenderDevice::setAlphaBlend(bool bEnabled)
{
    bAlphaBlend = bEnabled;
}

void RecordingRenderDevice::setLinearFilter(bool bLinear)
{
    bLinearFilter = bLinear;
    calls.push_back(bLinear ? "filter linear" : "filter point");
}

void RecordingRenderDevice::setViewport(int x, int y, int width, int height)
{
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = width;
    viewport[3] = height;
    calls.push_back("viewport " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                    std::to_string(height));
}

void RecordingRenderDevice::clear(uint32_t argb)
{
    clearColor = argb;
    calls.push_back("clear " + hex(argb));
}

void RecordingRenderDevice::draw(Primitive primitive, const RenderVertex* vertices, int count)
{
    ++drawCount;
    vertexCount += std::max(count, 0);
    if (!bKeepDraws)
        return;
    // The vertices are copied, since the caller's array may change after the call. A negative
    // count is stored as no vertices, though the journal line shows it as given.
    draws.push_back({primitive, std::vector<RenderVertex>(vertices, vertices + std::max(count, 0)), texture, factor,
                     colorOp, alphaOp, bAlphaBlend, world});
    calls.push_back("draw " + std::to_string(int(primitive)) + " " + std::to_string(count));
}

int RecordingRenderDevice::validate(std::u16string& detail)
{
    detail = bValid ? u"recorded states" : u"recorded states refused";
    return bValid ? 1 : 0;
}

void RecordingRenderDevice::readBackBuffer(uint32_t* pixels, int width, int height)
{
    // What was drawn does not show: every pixel gets the colour of the last clear, or 0 before the
    // first.
    std::fill(pixels, pixels + size_t(width) * size_t(height), clearColor);
}
