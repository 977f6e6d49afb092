/*
 * Computes the vertices of two textured shapes and uploads them. The ribbon samples a path at
 * evenly spaced distances and puts a vertex on either side of each sample; the band fills a grid
 * of points and copies it out as one triangle strip per row. The source skin has to be set before
 * a shape is built, since the texture coordinates and heights come from it, and the ribbon needs
 * its path as well.
 */
#include "game/effects/TrailSkin.h"

#include "engine/media/Renderable.h"
#include "engine/media/Texture.h"
#include "game/effects/BezierPath.h"
#include "game/effects/EffectSupport.h"

#include <algorithm>
#include <cmath>

using namespace effects;

TrailSkin::TrailSkin(int32_t numPoints) : EffectSkin(2 * numPoints), numPoints(numPoints)
{
}

void TrailSkin::setSourceSkin(const Skin* frame)
{
    source = frame;
    copySource(frame);
    for (int i = 0; i < numPoints; ++i) {
        setVertex(2 * i, 0, 0, 0, v0);
        setVertex(2 * i + 1, 0, 0, 0, v1);
    }
    vertexBuffer.upload();
}

void TrailSkin::buildAlongPath(float from, float to, float min, float max)
{
    const float sourceHeight = source->height;
    Vec3 origin;
    for (int i = 0; i < numPoints; ++i) {
        const float t = numPoints > 1 ? float(i) / float(numPoints - 1) : 0;
        // With taper 1 the width follows the sine, nothing at both ends and full in the middle;
        // with 0.5 the ends keep half the width, and with 0 it is even.
        float w = (taper * std::sin(PI * t) + 1 - taper) * sourceHeight * widthScale;
        // Tiling counts repeats over the whole path, not the stretch covered: a path of 300 and a
        // source 100 wide give 3 repeats from the first point to the last.
        const float u =
            (bTileU ? (source->width > 0 ? path->length / source->width : 0) * t : u0 + (u1 - u0) * t) + uOffset;
        // Points beyond the range gather at its end: five points from -50 to 50 with min 0 lie at
        // 0, 0, 0, 25 and 50.
        const float s = std::min(std::max(from + (to - from) * t, min), max);
        // With a source 20 high and a tailFade of 2, the ribbon grows from nothing at min to its
        // full width 40 further on.
        if (tailFade > 0)
            w *= std::clamp((s - min) / (sourceHeight * tailFade), 0.0f, 1.0f);
        float heading = 0;
        const Vec3 p = path->evaluate(s, &heading, true, true);
        if (i == 0)
            origin = p;
        const Vec3 r = p - origin;
        const Vec3 normal = direction(heading + HALF_PI);
        // At a split of 0.25 a quarter of the width lies on the normal's side and three quarters
        // on the other.
        const Vec3 left = r + normal * (w * split);
        const Vec3 right = r - normal * (w * (1 - split));
        vertexBuffer[2 * i] = {left.x, left.y, r.z, vertexBuffer[2 * i].color, u, v0};
        vertexBuffer[2 * i + 1] = {right.x, right.y, r.z, vertexBuffer[2 * i + 1].color, u, v1};
    }
    fitBounds();
    vertexBuffer.upload();
}

void TrailSkin::fitBounds()
{
    if (numPoints <= 0)
        return;
    float left = vertexBuffer[0].x;
    float right = left;
    float bottom = vertexBuffer[0].y;
    float top = bottom;
    for (const RenderVertex& vertex : vertexBuffer.pVertices) {
        left = std::min(left, vertex.x);
        right = std::max(right, vertex.x);
        bottom = std::min(bottom, vertex.y);
        top = std::max(top, vertex.y);
    }
    width = right - left;
    height = top - bottom;
    centerOffset = {(left + right) / 2, (bottom + top) / 2, 0};
}

// Four columns and two rows need 15 grid points but 20 vertices, because the edge between the rows
// goes into both strips.
BeamMeshSkin::BeamMeshSkin(int32_t cols, int32_t rows)
    : EffectSkin(rows * (cols + 1) * 2), grid(size_t((cols + 1) * (rows + 1))), cols(cols), rows(rows)
{
}

void BeamMeshSkin::draw(Renderable* renderable)
{
    vertexBuffer[0].color = renderable->color;
    const int strip = 2 * (cols + 1);
    for (int j = 0; j < rows; ++j)
        vertexBuffer.draw(pTexture, VertexBuffer::TRIANGLE_STRIP, j * strip, strip);
}

void BeamMeshSkin::setSourceSkin(const Skin* frame)
{
    copySource(frame);
    setRegion(region.left, region.top, region.bottom, region.right);
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            RenderVertex& vertex = at(i, j);
            vertex.v = v0 + (v1 - v0) * float(j) / float(rows);
            vertex.color = 0xFFFFFFFF;
        }
    }
}

void BeamMeshSkin::setShape(float length, float widthA, float widthB)
{
    width = length;
    height = std::max(widthA, widthB);
    const float textureWidth = float(pTexture->width);
    const int scale = pTexture->scaleFactor > 0 ? pTexture->scaleFactor : 1;
    const float regionHeight = float(region.height()) / float(scale);
    float runningU = (length / 2 - uvOrigin.x) / textureWidth;
    for (int i = 0; i <= cols; ++i) {
        const float t = float(i) / float(cols);
        const float x = length / 2 - length * t;
        const float w = widthB + (widthA - widthB) * t;
        // Column 0 is the +x end, so u runs from u1 there to u0 at the -x end. bKeepAspect takes
        // precedence over bWorldUV.
        float u = u1 + (u0 - u1) * t;
        if (bKeepAspect)
            u = runningU;
        else if (bWorldUV)
            u = (x - uvOrigin.x) / textureWidth;
        for (int j = 0; j <= rows; ++j) {
            RenderVertex& vertex = at(i, j);
            vertex.x = x;
            vertex.y = w / 2 - w * float(j) / float(rows);
            vertex.z = 0;
            vertex.u = u;
        }
        // Where the band is twice as high as the region, u advances half as fast. A zero width is
        // left out because the division would make u infinite.
        if (w != 0)
            runningU -= ((length / float(cols)) / textureWidth) / (w / regionHeight);
    }
    // Upper and lower points alternate, so row j starts at j * 2 * (cols + 1), the offset draw
    // uses.
    int k = 0;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            vertexBuffer[k++] = at(i, j);
            vertexBuffer[k++] = at(i, j + 1);
        }
    }
    vertexBuffer.upload();
}
