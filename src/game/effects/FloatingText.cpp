/*
 * Sets up a text label with a lifetime, a fade and no shadow, and moves it at constant velocity.
 */
#include "game/effects/FloatingText.h"

namespace {

constexpr double FADE_OUT_SECONDS = 0.25;
// Centred on x, on the font's baseline.
constexpr int PRINT_FLAGS = 0x84;

}  // namespace

FloatingText::FloatingText(FontQuad* font, float x, float y, float z, std::u16string text, uint32_t colour,
                           float velocityX, float velocityY, float velocityZ, double lifetime)
    : TextLabel(x, y, z, std::move(text), font, colour), velocity(velocityX, velocityY, velocityZ)
{
    duration = lifetime;
    fadeOut = FADE_OUT_SECONDS;
    bShadow = false;
    printFlags = PRINT_FLAGS;
}

void FloatingText::tick(double time, double dt)
{
    TextLabel::tick(time, dt);
    const float step = float(dt);
    position = {position.x + velocity.x * step, position.y + velocity.y * step, position.z + velocity.z * step};
    // The base tick ran before the move, so the visuals are refreshed again here to match the new
    // position.
    updateVisuals();
}
