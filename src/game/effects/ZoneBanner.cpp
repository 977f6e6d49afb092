/*
 * Announces a zone with a turning ring and a word that share one lifetime and the same fades. The
 * ring is built only if its strip is found and the label only if there is a font, so either can be
 * absent. Each tick takes the alpha from the age before advancing it, and the banner dies once its
 * age passes the lifetime.
 */
#include "game/effects/ZoneBanner.h"

#include "engine/app/Oxa.h"
#include "engine/base/Language.h"
#include "engine/base/TextId.h"
#include "engine/media/Skin.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/EffectUtil.h"
#include "game/effects/RingSkin.h"
#include "game/effects/TextLabel.h"

#include <cmath>

namespace {

constexpr int SEGMENTS = 32;
constexpr float STRIP_LENGTH = 256;
constexpr float SPIN_RATE = 0.125f;
// Centred, on top of the label's own default layout.
constexpr int LABEL_FLAGS = 0x10;
constexpr uint32_t SAFE_COLOUR = 0xFF00FF00;
constexpr uint32_t DANGER_COLOUR = 0xFFFF4000;

std::u16string textOf(TextId id)
{
    return OXA && OXA->language ? OXA->language->getText(id) : std::u16string();
}

}  // namespace

ZoneBanner::ZoneBanner(float x, float y, float z, float radius, uint32_t colour, std::u16string text)
{
    if (const auto* strip = dynamic_cast<Skin*>(OXA_OBJECTS->resourceManager->find(true, u"warningStrip:0"))) {
        auto* ring = new RingSkin(effects::highDetail() ? 2 * SEGMENTS : SEGMENTS);
        ring->build(strip, stripRepeat(radius));
        // The radius follows the middle of the strip: 200 with a strip 20 high spans 190 to 210.
        ring->setRadii(radius + strip->height / 2, radius - strip->height / 2);
        pSkin = ring;
        bOwnsSkin = true;
    }
    color = colour;
    position = {x, y, z};
    setAlpha(*this, 0);
    updateVisuals();
    FontQuad* font = GLOBAL ? GLOBAL->fontSmallOutline : nullptr;
    if (!font)
        return;
    label = new TextLabel(x, y, z, std::move(text), font, colour);
    label->printFlags |= LABEL_FLAGS;
    label->bShadow = false;
    // The label gets its own copy, so a later change to the banner's lifetime does not reach it.
    label->duration = lifetime;
    label->fadeIn = FADE;
    label->fadeOut = FADE;
    // Faded out like the ring until its first tick.
    setAlpha(*label, 0);
    addChild(label);
}

float ZoneBanner::stripRepeat(float radius)
{
    const float circumference = radius * effects::TWO_PI;
    // A radius of 200 has a circumference of about 1256.6, or 4.91 strips, which is cut to 4.75.
    // Below a radius of about 10.2 the result is 0.
    return std::trunc(circumference / STRIP_LENGTH * 4) / 4;
}

float ZoneBanner::alphaAt(double age, double lifetime)
{
    if (age < FADE)
        return float(255 * age / FADE);
    if (age > lifetime - FADE)
        return float(255 * (lifetime - age) / FADE);
    return 255;
}

void ZoneBanner::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    rotation.z += SPIN_RATE * float(dt);
    setAlpha(*this, alphaAt(age, lifetime));
    updateVisuals();
    age += dt;
    if (age > lifetime)
        bDead = true;
}

void ZoneBanner::render()
{
    if (bHidden)
        return;
    // The label is a child and is drawn by the second call; in the other order the ring would
    // cover it.
    Renderable::render();
    OxaBase::render();
}

SafeZoneBanner::SafeZoneBanner(float x, float y, float z, float radius)
    : ZoneBanner(x, y, z, radius, SAFE_COLOUR, textOf(TextId::SAFEZONE))
{
}

DangerZoneBanner::DangerZoneBanner(float x, float y, float z, float radius)
    : ZoneBanner(x, y, z, radius, DANGER_COLOUR, textOf(TextId::DANGERZONE))
{
}
