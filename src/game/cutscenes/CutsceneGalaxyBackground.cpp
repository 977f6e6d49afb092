/*
 * Shows the galaxy picture and strews short-lived glints over it. The background's tick decides
 * when a glint is due and where it lands, then adds it as a child; from there the glint runs off
 * its own progress from 0 to 1 and marks itself dead at the end.
 */
#include "game/cutscenes/CutsceneGalaxyBackground.h"

#include "engine/app/Oxa.h"
#include "engine/media/OxaGraphics.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/effects/EffectSupport.h"

#include <cmath>

namespace {

using effects::randomUnit;

constexpr double GLINT_GAP = 0.1;
constexpr double GLINT_GAP_SPREAD = 0.4;
// Glints spread over three screens each way, so a moving camera finds some.
constexpr float GLINT_FIELD = 3;
constexpr float TURNS_PER_LIFE = 5;

}  // namespace

CutsceneGlint::CutsceneGlint(const Vec3& at) : rate(0.5f + randomUnit() * 0.5f)
{
    pSkin = cutscene::findSkin(u"glint:0");
    position = at;
    scale = {0, 0, 1};
    const auto alpha = uint32_t(128 + randomUnit() * 128) & 0xFF;
    color = alpha << 24 | 0xFFFFFF;
    bSkipVisibility = true;
    updateVisuals();
}

void CutsceneGlint::tick(double time, double dt)
{
    progress += rate * float(dt);
    // Half a sine wave: 0 at progress 0, full size at 0.5 and back to 0 at 1, so the glint neither
    // pops in nor is cut off.
    const float size = std::sin(effects::PI * progress);
    scale.x = size;
    scale.y = size;
    rotation.z = TURNS_PER_LIFE * progress;
    updateVisuals();
    if (progress >= 1)
        bDead = true;
    Renderable::tick(time, dt);
}

CutsceneGalaxyBackground::CutsceneGalaxyBackground()
{
    auto* galaxy = new Renderable;
    galaxy->pSkin = cutscene::findSkin(u"galaxy:0");
    galaxy->updateVisuals();
    addChild(galaxy);
}

void CutsceneGalaxyBackground::tick(double time, double dt)
{
    OxaBase::tick(time, dt);
    if (time <= nextGlintTime)
        return;
    if (nextGlintTime != 0) {
        const OxaGraphics& graphics = *OXA_MEDIA->pOxaGraphics;
        // Centred on 0: with a virtual width of 800, x lies between -1200 and 1200.
        const float x = (randomUnit() * 2 * GLINT_FIELD - GLINT_FIELD) * float(graphics.virtualWidth) / 2;
        const float y = (randomUnit() * 2 * GLINT_FIELD - GLINT_FIELD) * float(graphics.virtualHeight) / 2;
        addChild(new CutsceneGlint({x, y, 0}));
    }
    // Counts from the current time, so a long frame brings one glint, not a burst.
    nextGlintTime = time + GLINT_GAP + randomUnit() * GLINT_GAP_SPREAD;
}
