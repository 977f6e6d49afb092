/*
 * Gives menu items their shared behaviour in two stages. The tick finds whether the pointer is
 * over the frame, moves the highlight and the press pulse accordingly and settles the caption
 * colour; render then draws from back to front: shadow, frame, highlight, decoration, hint and
 * caption. The highlight is a second frame laid over the first, so size and position have to be
 * set on both. Activation is a latch that stays set until it is read.
 */
#include "game/menu/MenuItem.h"

#include "engine/app/Oxa.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/Language.h"
#include "engine/media/Context.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "engine/media/PointerContact.h"
#include "game/effects/FrameSkin.h"
#include "engine/media/Sound.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/menu/MenuColours.h"
#include "game/menu/MenuFrame.h"
#include "game/menu/MenuLayoutDirection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double HOVER_FADE_RATE = 4;
constexpr float PULSE_FALL_RATE = 4;
constexpr float PULSE_STRETCH = 0.15f;
constexpr int DEFAULT_WIDTH = 256;
constexpr float CAPTION_GAP = 5;
constexpr float FRAME_SHADOW_DROP = 4;
const Vec3 CAPTION_SHADOW_OFFSET{0, -4, 0};
const Vec3 HINT_SHADOW_OFFSET{0, -1, 0};
constexpr uint32_t HINT_COLOUR = 0xFFFFFFFF;
constexpr uint32_t HINT_SHADOW_COLOUR = 0x80000000;
constexpr float HINT_RISE = 2;
constexpr int CENTRED_HIGH = 0x24;
constexpr int CENTRED_MID = 0x14;
constexpr int RIGHT_EDGE_MID = 0x18;
constexpr int LEFT_EDGE_MID = 0x12;
// Below this many viewport pixels per virtual unit captions use the small font.
constexpr float SMALL_DISPLAY_SCALE = 0.5f;

FontQuad* captionFont()
{
    const OxaGraphics& graphics = *OXA->pOxaGraphics;
    // With 800 pixels over 1920 virtual units, for example, the ratio is about 0.42 and the small
    // font is taken. This is asked only at construction, so a later change of the viewport does
    // not alter an item's font.
    const float pixelsPerUnit = float(graphics.viewportWidth) / float(graphics.virtualWidth);
    return pixelsPerUnit < SMALL_DISPLAY_SCALE ? GLOBAL->fontSmall : GLOBAL->fontMedium;
}


}  // namespace

MenuItem::MenuItem(const Vec3& at, std::u16string caption, std::u16string hint)
    : captionLocation(MenuLayoutDirection::anchorStart), caption(std::move(caption)), hint(std::move(hint)),
      font(captionFont())
{
    // Pickable: the pointer dispatcher finds it under the pointer.
    bHasInvXform = true;
    position = at;
    // The mirror line is x = 0: an item asked for at 200 stands at -200.
    if (OXA->language->isRightToLeft())
        position.x = -position.x;
    highlightFrame.position = position;
    // The frames have to exist before the width is set, because setWidth works on both skins
    // directly.
    setFrameTexture(u"gui-game-editbox", 25, 0, 0, 25);
    setWidth(DEFAULT_WIDTH);
}

void MenuItem::setFrameTexture(const std::u16string& texture, int left, int top, int bottom, int right)
{
    const FrameBorders borders{left, top, bottom, right};
    // Only owned skins are destroyed, and before their pointers are replaced; otherwise the old
    // frames would be lost.
    if (bOwnsSkin && pSkin)
        pSkin->destroy();
    if (highlightFrame.bOwnsSkin && highlightFrame.pSkin)
        highlightFrame.pSkin->destroy();
    // The new frames start at the skin's own size, so a width set earlier has to be set again
    // after a change of texture.
    pSkin = makeMenuFrame(texture + u":0", 0, 0, borders);
    highlightFrame.pSkin = makeMenuFrame(texture + u":1", 0, 0, borders);
    bOwnsSkin = true;
    highlightFrame.bOwnsSkin = true;
}

void MenuItem::setWidth(int width)
{
    // The cast relies on both skins having come from makeMenuFrame. The height of 0 leaves the
    // current height alone.
    resizeMenuFrame(*static_cast<FrameSkin*>(pSkin), float(width), 0);
    resizeMenuFrame(*static_cast<FrameSkin*>(highlightFrame.pSkin), float(width), 0);
    updateVisuals();
    highlightFrame.updateVisuals();
}

void MenuItem::setPosition(const Vec3& at)
{
    position = at;
    highlightFrame.position = at;
    updateVisuals();
    highlightFrame.updateVisuals();
}

float MenuItem::frameWidth() const
{
    return pSkin->width;
}

float MenuItem::frameHeight() const
{
    return pSkin->height;
}

float MenuItem::fitTextScale(std::u16string_view text)
{
    // Taking the height off the width leaves half a height free at each end. A frame of 256 by 56
    // leaves 200, so text 400 wide gets scale 0.5. Shorter text is not enlarged, and with 10 units
    // or less to spare the text keeps its full size.
    const int available = int(frameWidth() - frameHeight());
    float width = 0;
    float height = 0;
    font->measureText(width, height, false, nullptr, 0, text);
    if (available > 10 && width > float(available))
        return float(available) / width;
    return 1;
}

bool MenuItem::wasActivated()
{
    const bool bWas = activated;
    activated = false;
    return bWas;
}

void MenuItem::activate()
{
    activated = true;
    playClick();
}

void MenuItem::playClick()
{
    static_cast<Sound*>(OXA->resourceManager->find(true, u"mouseClick"))->play();
}

bool MenuItem::contactPressed()
{
    return OXA->input->anyContactPressed();
}

Vec3 MenuItem::pointer()
{
    return static_cast<const Context*>(OXA->currentContext)->mousePosition;
}

Vec3 MenuItem::getAnchor(int index)
{
    if (index != 0)
        return NO_ANCHOR;
    return toVirtual(Vec3(position.x, position.y - frameHeight() / 4, position.z));
}

void MenuItem::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    // Hover comes first, as the highlight and the pulse below both depend on it.
    updateHover();
    // Touch switches the highlight at once with the first contact; in other modes it fades, taking
    // a quarter of a second from none to full.
    if (OXA->input->inputMode == OxaInput::INPUT_TOUCH) {
        highlight = bHovered && OXA->input->isContactDown(0) ? 1 : 0;
    } else {
        highlight += (bHovered ? HOVER_FADE_RATE : -HOVER_FADE_RATE) * dt;
    }
    highlight = std::clamp(highlight, 0.0, 1.0);
    updatePulse(dt);
    captionColor = bDisabled ? disabledColor : blendColours(normalColor, hoverColor, highlight);
}

void MenuItem::updateHover()
{
    // Dividing by the base scale, not the pulsing one, keeps the hit area steady while the item
    // squashes. Rotation plays no part in it.
    const Vec3 local = (pointer() - position) * (1 / baseScale);
    bHovered = bForceHover || (std::fabs(local.x) < frameWidth() / 2 && std::fabs(local.y) < frameHeight() / 2);
}

void MenuItem::updatePulse(double dt)
{
    // The pulse runs from 1 down to 0 in a quarter of a second, and a new press starts it over.
    clickPulse = std::max(0.0f, clickPulse - PULSE_FALL_RATE * float(dt));
    if (bHovered && !bDisabled && contactPressed())
        clickPulse = 1;
    // The sine is zero at pulses 1, 0.5 and 0, so the motion starts and ends at the resting shape.
    // At 0.75 the factor is 1.1125, wide and flat; at 0.25 it is 0.9625, narrow and tall. Dividing
    // the height by the same factor keeps the area constant.
    const float s = 1 + PULSE_STRETCH * clickPulse * std::sin(-2 * std::numbers::pi_v<float> * clickPulse);
    const Vec3 squashed(baseScale * s, baseScale / s, 1);
    if (!(squashed == scale)) {
        scale = squashed;
        updateVisuals();
    }
}

void MenuItem::render()
{
    if (bHidden)
        return;
    if (bShadow && OXA->pOxaGraphics->bTextShadows)
        drawFrameShadow();
    Renderable::render();
    if (!bDisabled && highlight > 0) {
        // Scale and rotation are copied here but the position is not, which is why moves should go
        // through setPosition.
        highlightFrame.scale = scale;
        highlightFrame.rotation = rotation;
        // The highlight becomes the alpha of a white tint: 0.5 gives 128.
        highlightFrame.color = (uint32_t(std::lround(255 * highlight)) << 24) | 0x00FFFFFF;
        highlightFrame.updateVisuals();
        highlightFrame.render();
    }
    drawDecoration(position);
    if (bHovered)
        drawHint();
    drawCaption();
}

void MenuItem::drawFrameShadow()
{
    const Vec3 at = position;
    const uint32_t colour = color;
    // The item itself is drawn a second time, lowered and tinted, as its own shadow. Position and
    // colour must be put back afterwards, since the frame, the caption and the hover test use
    // them.
    position.y -= FRAME_SHADOW_DROP;
    color = SHADOW_COLOUR;
    updateVisuals();
    Renderable::render();
    position = at;
    color = colour;
    updateVisuals();
}

void MenuItem::drawHint()
{
    const std::u16string& line = bDisabled ? disabledHint : hint;
    // The screen's bottom lies half the virtual height below zero: a height of 1080 puts the hint
    // at -538.
    const float y = HINT_RISE - float(OXA->pOxaGraphics->virtualHeight) / 2;
    Renderable placed;
    placed.bSkipVisibility = true;
    placed.position = {0, y, 0};
    placed.color = HINT_COLOUR;
    placed.updateVisuals();
    GLOBAL->fontSmall->drawTextShadowed(&placed, CENTRED_HIGH, HINT_SHADOW_OFFSET, HINT_SHADOW_COLOUR, line);
}

void MenuItem::drawCaption()
{
    const float w = frameWidth();
    const float h = frameHeight();
    const bool bShadowed = bShadow && !bDisabled;
    switch (captionLocation) {
    case CAPTION_LEFT:
        // Text beside the frame is aligned by the edge facing it, so longer captions grow away
        // from the frame.
        drawItemText(caption, {-w / 2 - CAPTION_GAP, 0, 0}, RIGHT_EDGE_MID, 1, captionColor, bShadowed);
        break;
    case CAPTION_INSIDE:
        drawItemText(caption, {}, CENTRED_MID, fitTextScale(caption), captionColor, bShadowed);
        break;
    case CAPTION_RIGHT:
        drawItemText(caption, {w / 2 + CAPTION_GAP, 0, 0}, LEFT_EDGE_MID, 1, captionColor, bShadowed);
        break;
    case CAPTION_ABOVE:
        drawItemText(caption, {0, h / 2 + CAPTION_GAP, 0}, CENTRED_HIGH, 1, captionColor, bShadowed);
        break;
    default:
        OXA_FATAL(u"Invalid caption location.");
    }
}

void MenuItem::drawItemText(std::u16string_view text, const Vec3& localOffset, int flags, float scaleFactor,
                            uint32_t colour, bool bShadowed)
{
    Renderable placed;
    placed.bSkipVisibility = true;
    placed.position = local2world(localOffset.x, localOffset.y, localOffset.z);
    placed.rotation = rotation;
    // Multiplying by the item's scale makes the text follow the press pulse.
    placed.scale = scale * scaleFactor;
    placed.color = colour;
    placed.updateVisuals();
    if (bShadowed)
        font->drawTextShadowed(&placed, flags, CAPTION_SHADOW_OFFSET, SHADOW_COLOUR, text);
    else
        font->renderText(&placed, flags, text);
}
