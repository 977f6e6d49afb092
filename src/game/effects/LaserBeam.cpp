/*
 * Shows a laser shot as a textured quad with a flare at each end. The constructor copies one frame
 * of the laser texture into a quad of its own, stretched to the beam's length, and adds the flares
 * as children. Each tick scrolls the texture, shrinks the flares with a random flicker and fades
 * the beam until it dies.
 */
#include "game/effects/LaserBeam.h"

#include "engine/base/Lerp.h"
#include "engine/media/Quad.h"
#include "engine/media/Texture.h"
#include "game/effects/EffectSupport.h"

#include <algorithm>
#include <cmath>

using namespace effects;

namespace {

constexpr int LEFT_EDGE = 4;
constexpr float MUZZLE_EXTRA = 0.8f;

Renderable* flareAt(const Vec3& at)
{
    auto* flare = new Renderable;
    flare->pSkin = findSkin(u"flareSmall:2");
    flare->position = at;
    flare->updateVisuals();
    return flare;
}

float flicker()
{
    return 0.75f + 0.5f * randomUnit();
}

}  // namespace

LaserBeam::LaserBeam(const Vec3& at, float length, float angle, int level)
    : widthFactor(float(level + 1) * 0.5f), muzzleFlare(flareAt(at)), endFlare(flareAt(at + direction(angle) * length))
{
    Texture* texture = findTexture(u"laser");
    // Levels beyond the last frame reuse that frame, while widthFactor still grows with the level
    // given.
    const auto* frame = dynamic_cast<const Quad*>(texture->skins.at(size_t(std::clamp(level, 0, int(texture->skins.size()) - 1))));
    auto* beam = new Quad;
    beam->pTexture = texture;
    beam->bWorldUV = true;
    beam->u0 = frame->u0;
    beam->v0 = frame->v0;
    beam->u1 = frame->u1;
    beam->v1 = frame->v1;
    beam->region = frame->region;
    const float frameWidth = frame->width;
    const float frameHeight = frame->height;
    beam->uvOrigin = {frameWidth * (randomUnit() - 0.5f), -frameHeight / 2 - float(frame->region.top), 0};
    beam->setSize(length, frameHeight);
    beam->setAlignment(LEFT_EDGE);
    pSkin = beam;
    bOwnsSkin = true;
    position = at;
    rotation = {0, 0, angle};
    updateVisuals();
    addChild(muzzleFlare);
    addChild(endFlare);
}

Quad* LaserBeam::quad() const
{
    // The cast holds because the constructor installs a Quad as the skin.
    return static_cast<Quad*>(pSkin);
}

void LaserBeam::tick(double time, double dt)
{
    // Scrolls all four corners alike, so the picture slides without stretching; level 2 has a
    // widthFactor of 1.5 and moves u by 0.75 a second.
    for (int i = 0; i < 4; ++i)
        quad()->vertexBuffer[i].u -= 0.5f * widthFactor * float(dt);
    quad()->vertexBuffer.upload();
    const float age = float(timeInState);
    const float muzzle = remapClamped(widthFactor + MUZZLE_EXTRA, 0, 0, float(LIFETIME), age) * flicker();
    muzzleFlare->setScaleXY(muzzle);
    const float end = remapClamped(2 * widthFactor, 0, 0, float(LIFETIME), age) * flicker();
    endFlare->setScaleXY(end);
    const float a = std::clamp(age / float(LIFETIME), 0.0f, 1.0f);
    // Halfway through its life the beam still has an alpha of 191. The cut to a whole number
    // reaches 0 just before the full lifetime, which ends the beam.
    const uint32_t alpha = uint32_t(255 - 255 * a * a);
    color = (color & 0xFFFFFF) | alpha << 24;
    if (alpha == 0)
        bDead = true;
    Renderable::tick(time, dt);
}

void LaserBeam::render()
{
    // The beam is drawn first, so its child flares lie over it.
    Renderable::render();
    OxaBase::render();
}
