/*
 * Turns style numbers into frame textures for widgets. A theme's setStyle checks the number, picks
 * a texture name and hands it to applyFrameTexture, which replaces the widget's three frames with
 * new ones built from its current borders. The themes differ in their layout numbers, their font
 * and how many textures they tell apart.
 */
#include "game/menu/GUItheme.h"

#include "engine/base/ErrorManager.h"
#include "engine/media/Quad.h"
#include "game/records/Global.h"
#include "game/menu/MenuFrame.h"

namespace {

enum Style {
    STYLE_NONE = 0,
    STYLE_INVISIBLE = 1,
    STYLE_THICK_FRAME = 3,
    STYLE_TAB = 10,
    STYLE_TAB_SELECTED = 11,
};

// Indexed by style number, so the order must match the Style values; the length also sets the
// highest style that is accepted.
constexpr const char16_t* STANDARD_TEXTURES[] = {
    u"",
    u"gui-invisible",
    u"gui-standard-generic",
    u"gui-standard-thickframe",
    u"gui-standard-thinframe",
    u"gui-standard-groove",
    u"gui-standard-panel-bevelinner",
    u"gui-standard-editbox",
    u"gui-standard-button",
    u"gui-standard-button-nogroove",
    u"gui-standard-tab",
    u"gui-standard-tab-selected",
};
constexpr int STYLE_COUNT = int(std::size(STANDARD_TEXTURES));
constexpr std::array<int, 4> TAB_BORDERS = {10, 5, 5, 10};
constexpr int THICK_FRAME_WIDTH = 2;
// The frame slots take skins 1, 2 and 0 of the texture.
constexpr int SLOT_SKINS[] = {1, 2, 0};

// Whether the style shows anything; fatal for a style no theme knows.
bool isVisibleStyle(int style)
{
    if (style < 0 || style >= STYLE_COUNT)
        OXA_FATAL(u"Unhandled style");
    return style != STYLE_NONE;
}

}  // namespace

StyledWidget::~StyledWidget()
{
    deleteFrames();
}

void StyledWidget::deleteFrames()
{
    for (Skin*& frame : frames) {
        // Frames are released through destroy, and each slot is cleared so that a later call or
        // the destructor does not release it again.
        if (frame)
            frame->destroy();
        frame = nullptr;
    }
}

void StyledWidget::applyFrameTexture(const std::u16string& texture)
{
    deleteFrames();
    // The digit after the colon picks the skin: slot 0 asks for ":1", slot 1 for ":2" and slot 2
    // for ":0".
    for (size_t slot = 0; slot < frames.size(); ++slot)
        frames[slot] = makeMenuFrame(texture + u":" + std::u16string(1, char16_t(u'0' + SLOT_SKINS[slot])), 0, 0,
                                     {borders[0], borders[1], borders[2], borders[3]});
}

GUItheme::GUItheme(int controlHeight, int spacing, int frameWidth, int margin, FontQuad* font)
    : controlHeight(controlHeight), spacing(spacing), frameWidth(frameWidth), margins{margin, margin, margin, margin},
      font(font)
{
}

GUIthemeStandard::GUIthemeStandard() : GUItheme(20, 3, 1, 5, GLOBAL->fontSmall) {}

void GUIthemeStandard::setStyle(StyledWidget& widget, int style)
{
    // Style 0 leaves the widget's present frames as they are.
    if (!isVisibleStyle(style))
        return;
    // The width belongs to the theme, not the widget, so it stays at 2 after this call.
    if (style == STYLE_THICK_FRAME)
        frameWidth = THICK_FRAME_WIDTH;
    // Borders are set before the texture is applied, because the frames are built from them.
    if (style == STYLE_TAB || style == STYLE_TAB_SELECTED)
        widget.borders = TAB_BORDERS;
    widget.applyFrameTexture(STANDARD_TEXTURES[style]);
}

GUIthemeMinimal::GUIthemeMinimal() : GUItheme(10, 1, 0, 3, GLOBAL->fontTiny) {}

void GUIthemeMinimal::setStyle(StyledWidget& widget, int style)
{
    if (!isVisibleStyle(style))
        return;
    widget.applyFrameTexture(style == STYLE_INVISIBLE ? u"gui-invisible" : u"gui-minimal-generic");
}
