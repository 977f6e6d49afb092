/*
 * Shows a flash whose scale is rolled anew each tick while it shrinks, and which dies once its
 * progress passes 1.
 */
#include "game/effects/FlashSprite.h"

#include "game/effects/EffectSupport.h"

#include <algorithm>

namespace {

constexpr float BIG_FLARE_ABOVE = 2;

}  // namespace

FlashSprite::FlashSprite(Skin* skin, const Vec3& at, uint32_t color, float baseScale, double rate)
    : baseScale(baseScale), rate(rate)
{
    pSkin = skin;
    position = at;
    scale = {baseScale, baseScale, 1};
    this->color = color;
    updateVisuals();
}

void FlashSprite::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    progress += float(rate * dt);
    // The clamp stops the last tick, where progress exceeds 1, from giving a negative size. For a
    // baseScale of 2 at half progress the size lies between 0.75 and 1.25.
    const float size = (0.75f + 0.5f * effects::randomUnit()) * baseScale * (1 - std::clamp(progress, 0.0f, 1.0f));
    scale = {size, size, 1};
    updateVisuals();
    if (progress > 1)
        bDead = true;
}

// A scale of 3 shows the big flare at 1.5; exactly 2 still shows the small one at 2.
FlareSprite::FlareSprite(const Vec3& at, uint32_t color, float scale, double rate)
    : FlashSprite(effects::findSkin(scale > BIG_FLARE_ABOVE ? u"flareBig:0" : u"flareSmall:0"), at, color,
                  scale > BIG_FLARE_ABOVE ? scale / 2 : scale, rate)
{
}
