/*
 * Animates a coverage value and draws it as a black spiral band. tick moves fadeValue towards
 * fadeTarget; render then rebuilds three triangle strips from that value and draws them, using
 * radii that the constructor computes once. At coverage 0 render returns before building anything.
 */
#include "engine/app/ScreenFader.h"

#include "engine/app/Oxa.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/VertexBatch.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t OPAQUE_BLACK = 0xFF000000;
constexpr uint32_t CLEAR_BLACK = 0x00000000;
// Six turns of the spiral, 12 pi rounded to float.
constexpr float SPIRAL_ANGLE = 37.69911193847656f;
// The growth of the spacing between turns from one step to the next.
constexpr float SPACING_GROWTH = 1.004f;
// The soft edges reach a quarter of the band's width beyond it.
constexpr float FRINGE = 1.25f;

void setPair(VertexBuffer& buffer, int i, float cosine, float sine, float r0, uint32_t c0, float r1, uint32_t c1)
{
    buffer[2 * i] = {r0 * cosine, r0 * sine, 0, c0, 0, 0};
    buffer[2 * i + 1] = {r1 * cosine, r1 * sine, 0, c1, 0, 0};
}

}  // namespace

ScreenFader::ScreenFader()
{
    bSkipVisibility = true;
    float a = 1;
    float b = 1;
    for (float& radius : spiralRadii) {
        a = a + b;
        radius = a;
        b = b * SPACING_GROWTH;
    }
}

void ScreenFader::tick(double, double dt)
{
    const float step = float(dt);
    // Clamping lands exactly on the target, so render's comparison with 0 holds once a fade to 0
    // ends.
    if (fadeValue < fadeTarget)
        fadeValue = std::min(fadeValue + step, fadeTarget);
    else if (fadeValue > fadeTarget)
        fadeValue = std::max(fadeValue - step, fadeTarget);
}

void ScreenFader::buildStrips(float v)
{
    const float v4 = v * v * v * v;
    // The arm ends at step n. At v = 0.5, n is 96: steps up to 40 keep the full width, 41 to 95
    // taper, and from 96 on the band has no width.
    const int n = int(float(STEPS) * (v * v));
    for (int i = 0; i < STEPS; ++i) {
        const float theta = float(i) * SPIRAL_ANGLE / float(STEPS);
        const float r = spiralRadii[size_t(i)];
        // One turn earlier is the same angle, so w is the gap between neighbouring turns; the
        // first turn measures from the centre. At v = 1 an untapered band fills the whole gap.
        const float p = i >= STEPS_PER_TURN ? spiralRadii[size_t(i - STEPS_PER_TURN)] : 0.0f;
        const float mid = (r + p) / 2;
        const float w = r - p;
        const float s = std::clamp(float(i - (n - TAPER_STEPS)) / float(TAPER_STEPS), 0.0f, 1.0f);
        const float h = (1 - s) * v4 * w;
        const float inner = mid - h / 2;
        const float outer = mid + h / 2;
        // Measured from the opposite edge, a lies h / 4 inside inner and b lies h / 4 outside
        // outer.
        const float a = outer + FRINGE * (inner - outer);
        const float b = inner + FRINGE * (outer - inner);
        const float cosine = std::cos(theta);
        const float sine = std::sin(theta);
        setPair(core, i, cosine, sine, inner, OPAQUE_BLACK, outer, OPAQUE_BLACK);
        setPair(innerEdge, i, cosine, sine, a, CLEAR_BLACK, inner, OPAQUE_BLACK);
        setPair(outerEdge, i, cosine, sine, outer, OPAQUE_BLACK, b, CLEAR_BLACK);
    }
    core.upload();
    innerEdge.upload();
    outerEdge.upload();
}

void ScreenFader::render()
{
    if (fadeValue == 0)
        return;
    Renderable::render();
    buildStrips(fadeValue);

    // The soft edges fade through their vertices' own colours; a silhouette
    // pass keeps its flat colour.
    DrawState& state = VertexBatch::instance().state;
    // The batch's state is shared, so it is put back after the strips are drawn.
    const DrawState saved = state;
    if (!OXA->pOxaGraphics->bSilhouetteMode)
        state.colorOp = state.alphaOp = StageOp::ModulateVertex;
    state.bAlphaBlend = false;
    core.draw(nullptr, VertexBuffer::TRIANGLE_STRIP, 0, -1);
    state.bAlphaBlend = true;
    if (detailOption >= 1) {
        innerEdge.draw(nullptr, VertexBuffer::TRIANGLE_STRIP, 0, -1);
        outerEdge.draw(nullptr, VertexBuffer::TRIANGLE_STRIP, 0, -1);
    }
    state = saved;
}
