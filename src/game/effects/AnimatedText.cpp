/*
 * Lays out wrapped, coloured text and animates it either as single glyphs that fly in and out, or
 * as whole labels that fade. Setting a text replaces the children with new ones, each carrying its
 * own delay and duration; from then on they animate themselves, and the parent only watches for
 * the list to run empty. Positions run rightwards along a line, and y falls from one line to the
 * next.
 */
#include "game/effects/AnimatedText.h"

#include "engine/media/EngineMedia.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Quad.h"
#include "game/effects/EffectUtil.h"
#include "game/effects/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double FLIGHT_SECONDS = 0.25;
constexpr float FLIGHT_DISTANCE = 64;
constexpr float FLIGHT_STRETCH = 7;
constexpr float LINE_SPACING = 1.25f;
constexpr double LABEL_FADE_SECONDS = 1.0;
constexpr int LABEL_PRINT_FLAGS = 3;
constexpr uint32_t WHITE = 0xFFFFFFFF;

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

}  // namespace

// Starts with alpha 0, so the glyph does not flash at its end position before the first tick.
AnimatedGlyph::AnimatedGlyph(Skin* glyph, const Vec3& end, double delay, double duration)
    : endPosition(end), delay(delay), duration(duration)
{
    pSkin = glyph;
    position = end;
    setAlpha(*this, 0);
    updateVisuals();
}

// Runs on its own clock from creation: hidden until the delay is over, 0.25 s of flight in, rest,
// 0.25 s of flight out, then dead. The duration includes both flights, so below 0.5 s they overlap
// and the glyph jumps.
void AnimatedGlyph::tick(double, double dt)
{
    clock += dt;
    const double t = clock;
    if (t > delay + duration) {
        bDead = true;
        return;
    }
    if (t < delay + FLIGHT_SECONDS) {
        const float a = float(1 - clamp01((t - delay) / FLIGHT_SECONDS));
        // Fast at first, then slowing: halfway through the flight a is 0.5 and s is 0.75, which
        // gives a stretch of 2.75, 16 units still to go and alpha 191.
        const float s = t < delay ? 0 : 1 - a * a;
        scale = {1 + FLIGHT_STRETCH * (1 - s), 1, 1};
        position = endPosition + Vec3(FLIGHT_DISTANCE - FLIGHT_DISTANCE * s, 0, 0);
        setAlpha(*this, 255 * s);
    } else {
        // Stays 0 until the last quarter second, which keeps the glyph at rest with scale 1 and
        // full alpha.
        const double k = clamp01((t - (delay + duration - FLIGHT_SECONDS)) / FLIGHT_SECONDS);
        const float e = float(k * k);
        scale = {1 + FLIGHT_STRETCH * e, 1, 1};
        const float width = pSkin ? pSkin->width : 0;
        // Taking off the width gained by stretching lets the left edge shoot ahead, while the
        // right edge of a quad drawn from its left moves only the flight distance.
        position = {endPosition.x - FLIGHT_DISTANCE * e - (scale.x - 1) * width, endPosition.y, endPosition.z};
        setAlpha(*this, 255 * (1 - e));
    }
    updateVisuals();
}

AnimatedText::AnimatedText(FontQuad* font, float x, float y, float z, bool bPerCharacter, int layoutFlags)
    : wrapWidth(OXA_MEDIA->pOxaGraphics->virtualWidth), font(font), origin(x, y, z), bPerCharacter(bPerCharacter),
      layoutFlags(layoutFlags)
{
}

void AnimatedText::tick(double time, double dt)
{
    OxaBase::tick(time, dt);
    if (bFinishWhenEmpty && !firstChild)
        bDead = true;
}

// An empty text just clears what is shown. Any other text needs a font, which is read straight
// away.
void AnimatedText::setText(std::u16string_view text, double duration)
{
    deleteAllChildren();
    if (text.empty())
        return;
    const TextBlock block(font, float(wrapWidth), LINE_SPACING * float(font->fontHeightScaled), text);
    float y = origin.y;
    if (layoutFlags & LAYOUT_MIDDLE)
        y += std::trunc(block.height / 2);
    if (layoutFlags & LAYOUT_ABOVE)
        y += block.height;
    // Glyphs fly in one after another within a second, whatever the length.
    const bool bGlyphs = bPerCharacter && !isRightToLeft();
    // Counts on across segments and lines, so the delays follow the whole text: in one of 10
    // characters, index 3 starts at 0.3 s.
    size_t index = 0;
    for (auto* line = block.firstLine(); line; line = static_cast<TextLine*>(line->next)) {
        float x = origin.x;
        if (layoutFlags & LAYOUT_CENTRE)
            x -= std::trunc(line->width / 2);
        if (layoutFlags & LAYOUT_RIGHT)
            x -= line->width;
        for (auto* segment = line->firstSegment(); segment; segment = static_cast<TextLineSegment*>(segment->next)) {
            const uint32_t colour = segment->colour == DEFAULT_TEXT_COLOUR ? WHITE : segment->colour;
            x = bGlyphs ? addGlyphs(*segment, colour, x, y, duration, index, text.size())
                        : addLabel(*segment, colour, x, y, duration);
        }
        y -= block.lineHeight;
    }
}

float AnimatedText::addGlyphs(const TextLineSegment& segment, uint32_t colour, float x, float y, double duration,
                              size_t& index, size_t length)
{
    for (const char16_t c : segment.text) {
        const FontQuad::Glyph& glyph = font->getGlyph(c);
        const double delay = double(index++) / double(length);
        const Vec3 at(x, y, origin.z);
        auto* base = new AnimatedGlyph(glyph.pBaseQuad, at, delay, duration);
        // Takes over the colour but keeps the alpha byte, so the glyph stays hidden until its own
        // tick shows it.
        base->color = (base->color & 0xFF000000u) | (colour & 0x00FFFFFFu);
        addChild(base);
        if (glyph.pAccentQuad) {
            const Vec3 offset(float(glyph.accentOffsetX), float(glyph.accentOffsetY), 0);
            // The accent shares the delay of its base and does not advance the index, so the two
            // fly as one.
            auto* accent = new AnimatedGlyph(glyph.pAccentQuad, at + offset, delay, duration);
            accent->color = base->color;
            addChild(accent);
        }
        // A character without a quad still takes up room, by the font's width for empty glyphs.
        const float advance = glyph.pBaseQuad ? glyph.pBaseQuad->width : float(font->emptyGlyphWidth);
        x += advance + float(glyph.spacing);
    }
    return x;
}

float AnimatedText::addLabel(const TextLineSegment& segment, uint32_t colour, float x, float y, double duration)
{
    auto* label = new TextLabel(x, y, origin.z, segment.text, font, colour);
    label->printFlags = LABEL_PRINT_FLAGS;
    label->bShadow = false;
    label->duration = duration;
    label->fadeIn = LABEL_FADE_SECONDS;
    label->fadeOut = LABEL_FADE_SECONDS;
    addChild(label);
    return x + segment.width;
}
