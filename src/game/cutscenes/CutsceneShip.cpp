/*
 * Draws a ship as a body picture chosen by its heading, with an engine flame behind it. The scene
 * writes position, scale, heading and thrust; each tick copies them into the body and the flame
 * and then drags the speech bubble along. The two ship classes differ in how a heading becomes a
 * frame.
 */
#include "game/cutscenes/CutsceneShip.h"

#include "engine/media/Texture.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/Exhaust.h"

#include <algorithm>
#include <cmath>

namespace {

using effects::HALF_PI;
using effects::TWO_PI;

// The flame's length and distance behind the ship at scale 1.
constexpr float FLAME_LENGTH = 16;
// The view looks at the plane at a slant: sideways distances shrink.
constexpr float FLAME_SLANT = 0.75f;
constexpr int ZADIZAV_FLAME_STYLE = 2;
constexpr uint32_t ZADIZAV_FLAME_COLOUR = 0xFF8000;

float wrapAngle(float angle)
{
    // fmod keeps the sign of its input, so minus a quarter turn has to be lifted to three
    // quarters.
    const float wrapped = std::fmod(angle, TWO_PI);
    return wrapped < 0 ? wrapped + TWO_PI : wrapped;
}

}  // namespace

CutsceneShip::CutsceneShip(const char16_t* frameSet) : frames(cutscene::findTexture(frameSet))
{
    thrust.setValue(1.0f);
    if (cutscene::hasGameData())
        exhaust = std::make_unique<ExhaustSpaceship>();
}

// Defined here because the unique_ptr needs the complete ExhaustSpaceship type to delete it.
CutsceneShip::~CutsceneShip() = default;

void CutsceneShip::tick(double time, double dt)
{
    thrust.tick(time, dt);
    heading = wrapAngle(heading);
    const Frame frame = chooseFrame(heading, cutscene::frameCount(frames));
    body.pSkin = cutscene::frameOf(frames, frame.index);
    body.position = position;
    body.rotation = rotation;
    body.scale = scale;
    // Flips the body's copy alone; the ship's own scale stays as the scene set it.
    if (frame.bMirrored)
        body.scale.x = -body.scale.x;
    body.updateVisuals();
    placeExhaust(time, dt);
    if (auto* carried = static_cast<Renderable*>(bubble.target)) {
        // The ship's part is cut to whole units, so the text does not shimmer as the ship glides.
        carried->position = {std::trunc(position.x) + bubbleOffset.x, std::trunc(position.y) + bubbleOffset.y,
                             position.z + bubbleOffset.z};
        carried->updateVisuals();
    }
    OxaBase::tick(time, dt);
}

void CutsceneShip::placeExhaust(double time, double dt)
{
    if (!exhaust)
        return;
    const float s = scale.y;
    // At scale 1 a ship heading right has its flame 16 to the left; one heading up has it only 12
    // below.
    exhaust->position = position + Vec3(std::cos(heading) * -FLAME_LENGTH * s,
                                        std::sin(heading) * FLAME_SLANT * -FLAME_LENGTH * s, 0);
    exhaust->rotation = {0, 0, heading + rotation.z};
    exhaust->setThrust(FLAME_LENGTH * s, thrust.value * s);
    exhaust->tick(time, dt);
}

void CutsceneShip::render()
{
    if (exhaust)
        exhaust->render();
    body.render();
}

CutsceneHeroShip::CutsceneHeroShip() : CutsceneShip(u"spaceship360")
{
}

// Half a turn from straight up: the frames run from up through left to
// down; the right-hand half mirrors them.
CutsceneShip::Frame CutsceneHeroShip::chooseHeroFrame(float heading, int frames)
{
    if (frames == 0)
        return {0, false};
    // With 6 frames the span is 10. A heading of 3/4 pi gives 1.25, so k = 1 and frame 4 mirrored;
    // 1/4 pi is first lifted to 9/4 pi and gives 8.75, so k = 8 and frame 3 unmirrored.
    const float a = heading < HALF_PI ? heading + TWO_PI : heading;
    const float span = float(2 * frames - 2);
    const int k = int(std::clamp((a - HALF_PI) / TWO_PI * span, 0.0f, span));
    if (k < frames)
        return {frames - k - 1, true};
    return {std::min(k - frames + 1, frames - 1), false};
}

CutsceneZadIzavShip::CutsceneZadIzavShip() : CutsceneShip(u"spaceshipZadizav360")
{
    if (exhaust)
        exhaust->colorizeExhaust(ZADIZAV_FLAME_STYLE, ZADIZAV_FLAME_COLOUR);
}

CutsceneShip::Frame CutsceneZadIzavShip::chooseFrame(float heading, int frames) const
{
    if (frames == 0)
        return {0, false};
    // Frame 0 points straight down. With 10 frames, heading 0 gives 2.5 and so frame 2; the min
    // below catches an angle that rounds up to the full turn.
    const float a = wrapAngle(heading + HALF_PI);
    const int frame = int(std::clamp(a / TWO_PI * float(frames), 0.0f, float(frames)));
    return {std::min(frame, frames - 1), false};
}
