/*
 * Animates a shockwave by resizing a ring mesh that the effect owns. The constructor builds the
 * mesh with twice the segments at high detail, and each tick turns the elapsed share of its life
 * into two radii and an alpha, until that share reaches 1 and the ring dies.
 */
#include "game/effects/ExpandingRing.h"

#include "game/effects/EffectSupport.h"
#include "game/effects/RingSkin.h"

#include <algorithm>

namespace {

constexpr float TEXTURE_REPEAT = 6;
constexpr int SEGMENTS = 32;

float easeOut(float x)
{
    x = std::clamp(x, 0.0f, 1.0f);
    return 1 - (1 - x) * (1 - x);
}

}  // namespace

ExpandingRing::ExpandingRing(const Skin* source, const Vec3& at, uint32_t color, float size, double fraction,
                             double rate)
    : size(size), fraction(fraction), rate(rate)
{
    auto* skin = new RingSkin(effects::highDetail() ? 2 * SEGMENTS : SEGMENTS);
    skin->build(source, TEXTURE_REPEAT);
    pSkin = skin;
    bOwnsSkin = true;
    this->color = color;
    position = at;
    updateVisuals();
}

RingSkin* ExpandingRing::ring()
{
    return static_cast<RingSkin*>(pSkin);
}

void ExpandingRing::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    const float t = float(rate * timeInState);
    if (t >= 1) {
        bDead = true;
        return;
    }
    const float h = bReversed ? 1 - t : t;
    const float f = float(fraction);
    // With a fraction of 0.5 the inner edge waits at 0 until h is 0.5 and stands at half the size
    // when h is 0.75. A fraction of 1 or more would divide by zero or less, so the ring then stays
    // a filled disc.
    const float inner = f >= 1 ? 0 : std::clamp((h - f) / (1 - f), 0.0f, 1.0f);
    if (bEased)
        ring()->setRadii(size * easeOut(h), size * easeOut(inner));
    else
        ring()->setRadii(size * std::clamp(h, 0.0f, 1.0f), size * inner);
    const float shown = std::clamp(h, 0.0f, 1.0f);
    // Only the top byte changes: at h = 0.5 the alpha is 255 * 0.75, cut to 191.
    color = (color & 0xFFFFFF) | uint32_t(255 * (1 - shown * shown)) << 24;
    updateVisuals();
}

ExpandingRing* effects::spawnTurnedRing(OxaBase* list, const Vec3& at, uint32_t color, float size, double rate)
{
    auto* ring = spawnEffect<ExpandingRing>(list, findSkin(u"ringC:0"), at, color, size, 0.5, rate);
    if (ring) {
        ring->rotation.z = TWO_PI * randomUnit();
        ring->updateVisuals();
    }
    return ring;
}
