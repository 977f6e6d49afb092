/*
 * Runs a sprite through delay, fade-in, hold and fade-out by counting age up to duration and
 * writing the matching alpha into the colour.
 */
#include "game/menu/FadingSprite.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr uint32_t RGB_MASK = 0x00FFFFFF;

int fadeAlpha(double ratio)
{
    return int(255 * std::clamp(ratio, 0.0, 1.0));
}

}  // namespace

void FadingSprite::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    if (delay > 0) {
        delay -= dt;
        if (delay > 0)
            return;
    }
    if (age >= duration) {
        if (bDeleteWhenDone)
            bDead = true;
        return;
    }
    age += dt;
    // With a duration of 3 and a fadeOut of 1, age 2.75 gives 255 * 0.25, cut to 63. Where both
    // fades overlap, the fade-in wins.
    int alpha = 255;
    if (fadeIn > 0 && age < fadeIn)
        alpha = fadeAlpha(age / fadeIn);
    else if (fadeOut > 0 && age > duration - fadeOut)
        alpha = fadeAlpha((duration - age) / fadeOut);
    color = (color & RGB_MASK) | (uint32_t(alpha) << 24);
}

void FadingSprite::render()
{
    if (isShowing())
        Renderable::render();
}
