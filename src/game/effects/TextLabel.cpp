/*
 * Runs a label's clock and draws its text. The tick uses up the delay first, then advances the age
 * and, when a fade is set, writes a new alpha into the colour, from which drawing derives the
 * shadow's strength.
 */
#include "game/effects/TextLabel.h"

#include "engine/media/FontQuad.h"
#include "game/effects/EffectUtil.h"

#include <algorithm>

namespace {

const Vec3 SHADOW_OFFSET(0, -4, 0);
constexpr double SHADOW_ALPHA = 64;

}  // namespace

TextLabel::TextLabel(float x, float y, float z, std::u16string text, FontQuad* font, uint32_t colour)
    : font(font), text(std::move(text))
{
    color = colour;
    position = {x, y, z};
    updateVisuals();
}

void TextLabel::tick(double, double dt)
{
    if (delay > 0) {
        // The tick that uses up the delay still returns, so its remainder is not carried into the
        // age.
        delay -= dt;
        return;
    }
    if (age < duration) {
        age = std::min(age + dt, duration);
        if (fadeIn > 0 || fadeOut > 0) {
            if (age < fadeIn)
                setAlpha(*this, float(255 * age / fadeIn));
            else if (age > duration - fadeOut)
                setAlpha(*this, float(255 * (duration - age) / fadeOut));
            else
                setAlpha(*this, 255);
        }
    }
    if (age >= duration && bDeleteWhenDone)
        bDead = true;
}

void TextLabel::render()
{
    if (bHidden || !isShowing())
        return;
    if (!bShadow) {
        font->renderText(this, printFlags, text);
        return;
    }
    const uint32_t alpha = color >> 24;
    // The shadow fades with the text: at alpha 128 it gets 128 * 64 / 255, cut to 32.
    const uint32_t shadowAlpha = uint32_t(double(alpha) * SHADOW_ALPHA / 255);
    font->drawTextShadowed(this, printFlags, SHADOW_OFFSET, shadowAlpha << 24, text);
}

void TextLabel::fitWidth(float width, bool bUniform)
{
    float textWidth = 0;
    float textHeight = 0;
    font->measureText(textWidth, textHeight, false, nullptr, printFlags, text);
    if (textWidth <= width)
        return;
    // A text measuring 200 for a width of 150 gives 0.75.
    const float s = width / textWidth;
    scale = {s, bUniform ? s : 1.0f, 1};
    updateVisuals();
}
