/*
 * Slides a bonus panel in from its side and draws a title and a value on it. The tick eases the
 * panel towards basePosition, and lines derives both text positions from the resulting position,
 * so the texts travel with the panel. A title too wide for the room beside the value is squeezed
 * horizontally.
 */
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
// Inset and width add up to 206 in both layouts, so the value ends at the same place and only the
// title's start moves.
constexpr PanelLayout NARROW_LAYOUT{108, 98};

// Centred vertically; left-aligned, or right-aligned with 8.
constexpr int FLAGS_FROM_LEFT = 0x12;
constexpr int FLAGS_FROM_RIGHT = 0x18;
// Title and value stay this far apart.
constexpr float TEXT_GAP = 2;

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
    // Eases out: after 0.25 seconds t is 0.5 and e is 0.75, leaving a quarter of the panel's width
    // to go.
    const float e = 1 - (1 - t) * (1 - t);
    const float w = pSkin ? pSkin->width : 0;
    position = {basePosition.x + w * (1 - e) * float(side), basePosition.y, basePosition.z};
    // Side 1 gives a scale of -1 and mirrors the panel; side -1 leaves it as it is.
    scale = {-float(side), 1, 1};
    updateVisuals();
}

// The title takes the room the value leaves and is squeezed into it, never
// wrapped; the value keeps its width.
float BonusNotification::titleSqueeze(float room, float titleWidth, float valueWidth)
{
    const float available = room - (valueWidth + TEXT_GAP);
    // With room 108 and a value 30 wide, 76 units remain, so a title of 95 is squeezed to 0.8.
    return titleWidth > available ? available / titleWidth : 1;
}

// The returned lines view the member strings, so they must not outlive this object or a change to
// its texts.
std::array<BonusNotification::Line, 2> BonusNotification::lines() const
{
    FontQuad& font = *GLOBAL->fontSmall;
    const PanelLayout layout = bNarrow ? NARROW_LAYOUT : WIDE_LAYOUT;
    const float squeeze = titleSqueeze(layout.width, textWidth(font, title), textWidth(font, valueText));
    const bool bLeft = side == -1;
    const Vec3 titleAt{position.x - layout.inset * float(side), position.y, position.z};
    // The title is aligned from the panel's side inwards and the value from the opposite end, so
    // the two grow towards each other.
    return {Line{title, titleAt, squeeze, bLeft ? FLAGS_FROM_LEFT : FLAGS_FROM_RIGHT},
            Line{valueText, titleAt - Vec3(float(side) * layout.width, 0, 0), 1,
                 bLeft ? FLAGS_FROM_RIGHT : FLAGS_FROM_LEFT}};
}

void BonusNotification::render()
{
    Renderable::render();
    FontQuad& font = *GLOBAL->fontSmall;
    for (const Line& line : lines()) {
        // A separate renderable carries each text, because the panel's own scale would mirror the
        // letters on side 1.
        Renderable placed;
        placed.color = TEXT_COLOUR;
        placed.position = line.position;
        placed.scale = {line.squeeze, 1, 1};
        placed.updateVisuals();
        font.renderText(&placed, line.flags, line.text);
    }
}
