/*
 * Draws a line of text through a temporary renderable carrying the label's position, scale and
 * faded colour. Nothing is drawn without a font.
 */
#include "game/menu/MenuLabel.h"

#include "engine/media/FontQuad.h"

namespace {

const Vec3 SHADOW_OFFSET{0, -4, 0};
constexpr uint32_t SHADOW_COLOUR = 0x40000000;

}  // namespace

MenuLabel::MenuLabel(const Vec3& at, FontQuad* font, uint32_t colour, int printFlags, std::u16string text)
    : font(font), textColour(colour), printFlags(printFlags), text(std::move(text))
{
    position = at;
    updateVisuals();
}

void MenuLabel::render()
{
    if (!isShowing() || bHidden || !font)
        return;
    const uint32_t fade = color >> 24;
    // The two alphas multiply on a scale of 255: a text alpha of 128 at a fade of 128 gives 64,
    // rounded down.
    const uint32_t alpha = (textColour >> 24) * fade / 255;
    Renderable placed;
    placed.bSkipVisibility = true;
    placed.position = position;
    placed.scale = scale;
    placed.color = (textColour & 0x00FFFFFF) | (alpha << 24);
    placed.updateVisuals();
    if (bShadow)
        font->drawTextShadowed(&placed, printFlags, SHADOW_OFFSET, SHADOW_COLOUR, text);
    else
        font->renderText(&placed, printFlags, text);
}
