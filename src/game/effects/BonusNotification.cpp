#include "game/effects/BonusNotification.h"

#include "engine/media/EngineMedia.h"
#include "engine/media/FontQuad.h"
#include "engine/media/Skin.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"

#include <algorithm>

namespace {

constexpr uint32_t TEXT_COLOUR = 0x80FFFFFF;
// Slides in within half a second.
constexpr double SLIDE_RATE = 2;

// The room for the texts and where the title starts, per layout.
struct PanelLayout {
    float width;
    float inset;
};
constexpr PanelLayout WIDE_LAYOUT{204, 2};
constexpr PanelLayout NARROW_LAYOUT{108, 98};

// Centred vertically; left-aligned, or right-aligned with 8.
constexpr int FLAGS_FROM_LEFT = 0x12;
constexpr int FLAGS_FROM_RIGHT = 0x18;

float textWidth(FontQuad& font, const std::u16string& text)
{
    float width = 0;
    float height = 0;
    font.measureText(width, height, false, nullptr, 0, text);
    return width;
}

}  // namespace

BonusNotification::BonusNotification(uint32_t colour, int32_t side, bool bNarrow, std::u16string title,
                                     std::u16string valueText)
    : side(side), title(std::move(title)), valueText(std::move(valueText)), bNarrow(bNarrow)
{
    color = colour;
    pSkin = static_cast<Skin*>(OXA_MEDIA->resourceManager->find(true, u"hud:3"));
    updateVisuals();
}

void BonusNotification::tick(double time, double dt)
{
    OxaBase::tick(time, dt);
    const float t = float(std::clamp(SLIDE_RATE * timeInState, 0.0, 1.0));
    const float e = 1 - (1 - t) * (1 - t);
    const float w = pSkin ? pSkin->width : 0;
    position = {basePosition.x + w * (1 - e) * float(side), basePosition.y, basePosition.z};
    scale = {-float(side), 1, 1};
    updateVisuals();
}

void BonusNotification::render()
{
    Renderable::render();
    FontQuad& font = *GLOBAL->fontSmall;
    const PanelLayout layout = bNarrow ? NARROW_LAYOUT : WIDE_LAYOUT;
    const float available = layout.width - (textWidth(font, valueText) + 2);
    const float titleWidth = textWidth(font, title);
    const float squeeze = titleWidth > available ? available / titleWidth : 1;
    const bool bLeft = side == -1;

    Renderable titleLine;
    titleLine.color = TEXT_COLOUR;
    titleLine.position = {position.x - layout.inset * float(side), position.y, position.z};
    titleLine.scale = {squeeze, 1, 1};
    titleLine.updateVisuals();
    font.renderText(&titleLine, bLeft ? FLAGS_FROM_LEFT : FLAGS_FROM_RIGHT, title);

    Renderable valueLine;
    valueLine.color = TEXT_COLOUR;
    valueLine.position = titleLine.position - Vec3(float(side) * layout.width, 0, 0);
    valueLine.updateVisuals();
    font.renderText(&valueLine, bLeft ? FLAGS_FROM_RIGHT : FLAGS_FROM_LEFT, valueText);
}
