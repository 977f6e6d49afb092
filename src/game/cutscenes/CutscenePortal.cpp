/*
 * Draws a gate whose size and supply of streaks follow from the time spent in its current state. A
 * tick advances the state, adds a streak if one is wanted, sets the scale, ticks the streaks and
 * turns the gate to the view. The scene changes the state from outside with gotoState.
 */
#include "game/cutscenes/CutscenePortal.h"

#include "engine/app/Oxa.h"
#include "engine/media/Camera.h"
#include "engine/media/Context.h"
#include "engine/object/ChildIterator.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/effects/EffectSupport.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t STREAK_COLOUR = 0x80000000;
constexpr float STREAK_NEAREST = 25;
constexpr float STREAK_SPREAD = 125;
constexpr float GROWTH_PER_SECOND = 0.5f;
constexpr float LEAN = effects::PI / 4;

}  // namespace

CutscenePullMote::CutscenePullMote(const Vec3& centre, float distance, float angle)
    : EnergyMote(cutscene::findSkin(u"energyPull:0"), centre, distance, angle)
{
    color = STREAK_COLOUR;
}

CutscenePortal::CutscenePortal(const Vec3& at, float size, uint32_t colour, bool bMirrored)
    : centre(at), size(size), bMirrored(bMirrored)
{
    pSkin = cutscene::findSkin(u"portal:0");
    position = at;
    color = colour;
    scale = {0, 0, 1};
    updateVisuals();
}

float CutscenePortal::openingScale(double timeInState, float size)
{
    // Full size comes after two seconds: at 1 s a gate of size 2 has scale 1.
    return std::min(1.0f, float(timeInState) * GROWTH_PER_SECOND) * size;
}

float CutscenePortal::closingScale(double timeInState, float size)
{
    // Reaches 0 after two seconds and is held there, so a closed portal that stays on the stage
    // keeps scale 0.
    return std::max(0.0f, 1 - float(timeInState) * GROWTH_PER_SECOND) * size;
}

int CutscenePortal::openingStreaks(double timeInState)
{
    const double root = 2 * timeInState + 1;
    // Gives 1 streak at 0 s, 4 at 0.5 s, 9 at 1 s and the limit of 25 at 2 s, when the gate is
    // also full size. The limit is applied before the cast, so long times can't overflow the int.
    return int(std::min(double(MAX_STREAKS), root * root));
}

// At most one streak a frame, so an opening gate fills up over its first
// seconds.
void CutscenePortal::tick(double time, double dt)
{
    StateBase::tick(time, dt);
    float s = size;
    if (state == STATE_OPENING) {
        if (countChildren() < openingStreaks(timeInState))
            addStreak();
        s = openingScale(timeInState, size);
    } else if (state == STATE_CLOSING) {
        s = closingScale(timeInState, size);
    } else if (countChildren() < MAX_STREAKS) {
        addStreak();
    }
    scale.x = s;
    scale.y = s;
    // Dropping dead streaks here makes room under the limit for new ones.
    for (ChildIterator it(this, ChildIterator::DESTROY_DEAD); !it.bDone; it.next())
        static_cast<OxaBase*>(it.current)->tick(time, dt);
    faceViewer(time);
    updateVisuals();
}

void CutscenePortal::addStreak()
{
    const float distance = (STREAK_NEAREST + effects::randomUnit() * STREAK_SPREAD) * size;
    addChild(new CutscenePullMote(centre, distance, effects::randomUnit() * effects::TWO_PI));
}

void CutscenePortal::faceViewer(double time)
{
    // Set before the early return, so the gate spins even without a camera and just doesn't lean.
    rotation = {0, 0, -float(time)};
    const auto* screen = static_cast<const Context*>(OXA_MEDIA->currentContext);
    if (!screen || !screen->camera)
        return;
    const Camera::ViewRect view = screen->camera->getViewRect(0);
    const float across = std::clamp((position.x - view.left) / (view.right - view.left), 0.0f, 1.0f);
    // From the left edge of the view to the right, a plain gate turns from 0 to PI / 2 and a
    // mirrored one from -PI / 2 to 0.
    rotation.y = -LEAN + across * 2 * LEAN + (bMirrored ? -LEAN : LEAN);
}

void CutscenePortal::render()
{
    OxaBase::render();
    Renderable::render();
}
