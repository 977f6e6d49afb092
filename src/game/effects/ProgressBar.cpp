/*
 * Draws an optional background and over it a fill cut to the progress. The constructor gives the
 * fill a quad of its own, so cutting it leaves the texture's shared frame unchanged. setProgress
 * cuts that quad anew from the shared frame, and updateVisuals ties the fill to the bar's
 * transform.
 */
#include "game/effects/ProgressBar.h"

#include "engine/base/ErrorManager.h"
#include "engine/media/Quad.h"
#include "engine/media/Texture.h"

#include <algorithm>

namespace {

// Keypad anchors of the edge the fill grows from.
constexpr int LEFT_EDGE = 4;
constexpr int BOTTOM_EDGE = 2;

}  // namespace

ProgressBar::ProgressBar(Texture* texture, int backgroundFrame, int fillFrame, bool bVertical)
    : texture(texture), fillFrame(fillFrame), bVertical(bVertical)
{
    OXA_ASSERT(fillFrame >= 0 && size_t(fillFrame) < texture->skins.size());
    if (backgroundFrame >= 0)
        pSkin = texture->skins.at(size_t(backgroundFrame));
    const Quad& source = fillSource();
    auto* quad = new Quad;
    quad->pTexture = source.pTexture;
    quad->region = source.region;
    fill.pSkin = quad;
    fill.bOwnsSkin = true;
    // Puts the fill's fixed edge on the frame's edge: a fill 200 wide starts at x = -100.
    fill.position = bVertical ? Vec3(0, -source.height / 2, 0) : Vec3(-source.width / 2, 0, 0);
    setProgress(0);
    updateVisuals();
}

const Quad& ProgressBar::fillSource() const
{
    const auto* source = dynamic_cast<const Quad*>(texture->skins[size_t(fillFrame)]);
    OXA_ASSERT(source != nullptr);
    return *source;
}

void ProgressBar::setProgress(float p)
{
    progress = std::clamp(p, 0.0f, 1.0f);
    const Quad& source = fillSource();
    Quad& quad = static_cast<Quad&>(*fill.pSkin);
    // Starting from the full frame each time keeps cuts from adding up. With u from 0.2 to 0.6, a
    // progress of 0.5 ends the cut at 0.4.
    quad.u0 = source.u0;
    quad.v0 = source.v0;
    quad.u1 = source.u1;
    quad.v1 = source.v1;
    if (bVertical)
        quad.v0 = source.v1 + (source.v0 - source.v1) * progress;
    else
        quad.u1 = source.u0 + (source.u1 - source.u0) * progress;
    quad.updateVertices();
    quad.setAlignment(bVertical ? BOTTOM_EDGE : LEFT_EDGE);
    fill.updateVisuals();
}

void ProgressBar::updateVisuals()
{
    Renderable::updateVisuals();
    fill.setPostMatrix(&xform);
}

void ProgressBar::render()
{
    if (bHidden)
        return;
    Renderable::render();
    // Copied at each render, so the fill follows the bar's current colour.
    fill.color = color;
    fill.render();
}
