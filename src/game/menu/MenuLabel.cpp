#include "game/menu/MenuLabel.h"

#include "engine/media/FontQuad.h"

namespace {

const Vec3 SHADOW_OFFSET{0, -4, 0};
constexpr uint32_t SHADOW_COLOUR = 0x40000000;
constexpr float OUTLINE_WIDTH = 1.5f;
const Vec3 OUTLINE_OFFSETS[] = {{-OUTLINE_WIDTH, 0, 0}, {OUTLINE_WIDTH, 0, 0}, {0, -OUTLINE_WIDTH, 0},
                                {0, OUTLINE_WIDTH, 0},  {OUTLINE_WIDTH, -OUTLINE_WIDTH, 0}};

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
    const uint32_t alpha = (textColour >> 24) * fade / 255;
    Renderable placed;
    placed.bSkipVisibility = true;
    placed.position = position;
    placed.scale = scale;
    placed.color = (textColour & 0x00FFFFFF) | (alpha << 24);
    placed.updateVisuals();
    if (bOutlined)
        drawOutline(placed, alpha);
    if (bShadow)
        font->drawTextShadowed(&placed, printFlags, SHADOW_OFFSET, SHADOW_COLOUR, text);
    else
        font->renderText(&placed, printFlags, text);
}

// Black copies of the line moved a little each way, faded with the line.
void MenuLabel::drawOutline(Renderable& placed, uint32_t alpha)
{
    const Vec3 at = placed.position;
    const uint32_t colour = placed.color;
    for (const Vec3& offset : OUTLINE_OFFSETS) {
        placed.position = at + offset;
        placed.color = alpha << 24;
        placed.updateVisuals();
        font->renderText(&placed, printFlags, text);
    }
    placed.position = at;
    placed.color = colour;
    placed.updateVisuals();
}
