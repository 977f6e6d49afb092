/*
 * Draws the larger parts of the menus and handles their presses: an expanding section, a button
 * that leaves for an address, a map with a pin and the language flags. Hovering is tested on the
 * skin with the mouse position of the current context. A section moves and enlarges its frame in
 * one go when it opens, so that its bar stays in place on the screen. Ending a screen or the
 * program is done by setting a flag, so the press handler itself still runs to its end.
 */
#include "game/menu/MenuWidgets.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/media/Context.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaInput.h"
#include "game/effects/FrameSkin.h"
#include "engine/media/Texture.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/records/GameUtil.h"
#include "game/menu/ContextMenu.h"
#include "game/menu/MenuColours.h"
#include "game/menu/MenuFrame.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr float BAR_HEIGHT = 50;
constexpr float HALF_BAR = BAR_HEIGHT / 2;
constexpr FrameBorders BUTTON_BORDERS{25, 20, 20, 25};
constexpr double HOVER_FADE_RATE = 4;
constexpr uint32_t CAPTION_COLOUR = 0xFF8000FF;
constexpr uint32_t GLYPH_BRIGHT = 0xFFBF80FF;
constexpr int CENTRED_MID = 0x14;
constexpr int RIGHT_EDGE_MID = 0x18;
constexpr char16_t EXPAND_GLYPH = u'\u000B';


bool pointerOver(Renderable& widget)
{
    const auto* screen = static_cast<const Context*>(OXA->currentContext);
    const Vec3& p = screen->mousePosition;
    return widget.hitTestSkin(p.x, p.y, p.z);
}

}  // namespace

MenuGraphicButton::MenuGraphicButton(const Vec3& at, float width, float expandedHeight, bool bAlternate,
                                     std::u16string caption)
    : caption(std::move(caption)), expandedHeight(expandedHeight)
{
    bHasInvXform = true;
    pSkin = makeMenuFrame(bAlternate ? u"gui-game-button:2" : u"gui-game-button:0", width, BAR_HEIGHT,
                          BUTTON_BORDERS);
    bOwnsSkin = true;
    position = at;
    if (OXA->language->isRightToLeft())
        position.x = -position.x;
    // The given position is the centre of the open section, and the closed bar is raised to its
    // top. With a height of 300 the rise is 125, so the bar spans 100 to 150 above the centre;
    // expand takes the same 125 off again.
    position.y += expandedHeight / 2 - HALF_BAR;
    updateVisuals();
}

void MenuGraphicButton::tick(double time, double dt)
{
    if (bExpanded) {
        Renderable::tick(time, dt);
        return;
    }
    bHovered = pointerOver(*this);
    // With dt in seconds the full fade takes a quarter of a second either way, whatever the frame
    // rate.
    highlight = std::clamp(highlight + (bHovered ? HOVER_FADE_RATE : -HOVER_FADE_RATE) * dt, 0.0, 1.0);
    // Under key navigation the section opens at once, with no hover or press.
    if (ContextMenu::menuNavigationMode == ContextMenu::KEY_NAVIGATION || (bHovered && OXA->input->anyContactPressed()))
        expand();
}

void MenuGraphicButton::expand()
{
    bExpanded = true;
    position.y -= expandedHeight / 2 - HALF_BAR;
    // The cast relies on pSkin still being the frame built in the constructor.
    resizeMenuFrame(*static_cast<FrameSkin*>(pSkin), 0, expandedHeight);
    updateVisuals();
}

void MenuGraphicButton::render()
{
    Renderable::render();
    if (bHidden)
        return;
    FontQuad& medium = *GLOBAL->fontMedium;
    // The middle of the bar: position.y while closed, position.y + 125 in an open section 300
    // high, which is the same place on the screen.
    const float top = position.y + pSkin->height / 2 - HALF_BAR;
    medium.drawText(position.x, top, position.z, CAPTION_COLOUR, CENTRED_MID, caption);
    if (bExpanded) {
        OxaBase::render();
        return;
    }
    medium.drawText(position.x + pSkin->width / 2 - HALF_BAR, top, position.z,
                    blendColours(CAPTION_COLOUR, GLYPH_BRIGHT, highlight), RIGHT_EDGE_MID, std::u16string(1, EXPAND_GLYPH));
}

// The program shuts down as it does on any quit, saving what it keeps, and
// opens the address once it has gone.
void MenuLinkButton::activate()
{
    MenuItem::activate();
    oxaLog(u"MenuLinkButton::activate", u"Ending the program to open %s", url);
    GLOBAL->exitWebAddress = url;
    GLOBAL->contextManager->bQuit = true;
}

WorldMapWidget::WorldMapWidget(const Vec3& at, float mapScale, int pushpinSkinIndex) : pushpin(new Renderable)
{
    bHasInvXform = true;
    pSkin = static_cast<Skin*>(OXA->resourceManager->find(true, u"worldmap:0"));
    scale = {mapScale, mapScale, 1};
    position = at;
    updateVisuals();
    const auto* pins = static_cast<const Texture*>(OXA->resourceManager->find(true, u"pushpin"));
    // An index outside the texture's skins makes at() throw.
    pushpin->pSkin = pins->skins.at(size_t(pushpinSkinIndex));
    pushpin->position = at;
    pushpin->updateVisuals();
    addChild(pushpin);
}

void WorldMapWidget::render()
{
    Renderable::render();
    OxaBase::render();
}

void WorldMapWidget::setPushpinDirection(const Vec3& direction)
{
    const auto [lon, lat] = directionToLonLat(direction.x, direction.y, direction.z);
    const float pi = std::numbers::pi_v<float>;
    const float w = pSkin->width;
    const float h = pSkin->height;
    const float s = scale.x;
    // Longitude runs from -pi at the left edge to pi at the right, latitude from -pi / 2 at the
    // bottom to pi / 2 at the top. On a map 1000 wide at scale 0.5, a longitude of pi / 2 lands
    // 0.5 * (-500 + 750) = 125 right of the centre.
    const Vec3 offset(s * (-w / 2 + w * (lon + pi) / (2 * pi)), s * (-h / 2 + h * (lat + pi / 2) / pi), 0);
    pushpin->position = position + offset;
    pushpin->updateVisuals();
}

LanguageFlag::LanguageFlag(int language, int skinIndex) : language(language)
{
    const auto* tex = static_cast<const Texture*>(OXA->resourceManager->find(true, u"languageFlags"));
    OXA_ASSERT(skinIndex >= 0 && skinIndex < int(tex->skins.size()));
    bHasInvXform = true;
    pSkin = tex->skins[size_t(skinIndex)];
    setScaleXY(float(OXA->hq2x));
}

void LanguageFlag::tick(double, double)
{
    if (pointerOver(*this) && OXA->input->anyContactPressed()) {
        OXA->defaultLanguage = language;
        // With no screen on top, the press only sets the language.
        if (Context* top = GLOBAL->contextManager->getTop())
            top->bFinished = true;
    }
}

Vec3 LanguageFlag::getAnchor(int index)
{
    if (!bSelectable || index != 0)
        return NO_ANCHOR;
    return toVirtual(position);
}
