#include "game/effects/ContextStarfieldBackground.h"

#include "engine/media/BlendingCamera.h"
#include "game/effects/Starfield.h"

namespace {

// Units per second.
constexpr float DRIFT_SPEED = 16;

}  // namespace

ContextStarfieldBackground::ContextStarfieldBackground() : starfield(new Starfield(false))
{
    addChild(starfield);
}

void ContextStarfieldBackground::tickContents(double time, double dt)
{
    ContextBlender::tickContents(time, dt);
    // The drift moves where the camera rests, so that the camera's own
    // easing keeps it.
    BlendingCamera& camera = *blendingCamera();
    const Vec3 at = camera.basePosition + Vec3(0, DRIFT_SPEED * float(dt), 0);
    camera.basePosition = at;
    camera.position = at;
}
