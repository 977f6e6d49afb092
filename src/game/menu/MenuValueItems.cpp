/*
 * Runs and draws the widgets that edit a bool or an int through a pointer, so the variable has to
 * outlive the widget. A press on a hovered widget changes the variable first and calls activate
 * after, so an override that applies the settings works with the new value. The int widgets share
 * the stepping, the clamping and the arrows of MenuValueItem and differ in how drawDecoration
 * shows the value. MenuLayoutDirection::sign mirrors both what the arrows do and which way the
 * bars grow.
 */
#include "game/menu/MenuValueItems.h"

#include "engine/app/Oxa.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaInput.h"
#include "game/records/Global.h"
#include "game/menu/MenuLayoutDirection.h"

#include <algorithm>

namespace {

constexpr int CHECK_BOX_WIDTH = 50;
constexpr int CENTRED_MID = 0x14;
constexpr int LEFT_EDGE_MID = 0x12;
constexpr int RIGHT_EDGE_MID = 0x18;
constexpr char16_t MARK_GLYPH = u'\u0001';
constexpr char16_t LEFT_ARROW = u'\u0007';
constexpr char16_t RIGHT_ARROW = u'\u0008';
// Arrow points lie this far inside the frame's ends; a press within the
// reach of one steps the value.
constexpr float ARROW_INSET = 24;
constexpr float ARROW_REACH = 50;
constexpr float ARROW_GLYPH_INSET = 15;
constexpr float BAR_STEP = 7;
constexpr float FIRST_BAR = -84;

}  // namespace

MenuCheckBox::MenuCheckBox(const Vec3& at, bool* value, std::u16string caption, std::u16string hint)
    : MenuItem(at, std::move(caption), std::move(hint)), value(value)
{
    setWidth(CHECK_BOX_WIDTH);
}

void MenuCheckBox::tick(double time, double dt)
{
    MenuItem::tick(time, dt);
    if (bHovered && !bDisabled && contactPressed()) {
        *value = !*value;
        activate();
    }
}

void MenuCheckBox::render()
{
    MenuItem::render();
    if (bHidden || !*value)
        return;
    // drawItemText takes no font argument, so the member is swapped for the mark alone and put
    // back afterwards.
    FontQuad* itemFont = font;
    font = GLOBAL->fontMedium;
    drawItemText(std::u16string(1, MARK_GLYPH), {}, CENTRED_MID, 1, captionColor, false);
    font = itemFont;
}

void MenuSettingsCheckBox::activate()
{
    GLOBAL->applyGameSettings(-1, -1);
}

MenuValueItem::MenuValueItem(const Vec3& at, int* value, int minimum, int maximum, int step, std::u16string caption,
                             std::u16string hint)
    : MenuItem(at, std::move(caption), std::move(hint)), value(value), minimum(minimum), maximum(maximum), step(step)
{
}

Vec3 MenuValueItem::arrowPoint(bool bRight)
{
    // A frame 300 wide has its arrow points 126 to either side of the centre.
    const float x = frameWidth() / 2 - ARROW_INSET;
    return local2world(bRight ? x : -x, 0, 0);
}

void MenuValueItem::tick(double time, double dt)
{
    MenuItem::tick(time, dt);
    if (bDisabled || !bHovered || !contactPressed())
        return;
    // The arrow on the reading start lowers the value.
    const int sign = MenuLayoutDirection::sign;
    const Vec3 at = pointer();
    if (at.distance(arrowPoint(false)) < ARROW_REACH)
        *value -= step * sign;
    // Both ends are tested: in a frame narrower than 148 a press can lie within reach of both
    // points, and the two steps cancel. The clamp then cuts a step that overshoots: 9 plus a step
    // of 5 with a maximum of 10 gives 10.
    if (at.distance(arrowPoint(true)) < ARROW_REACH)
        *value += step * sign;
    *value = std::clamp(*value, minimum, maximum);
    activate();
}

Vec3 MenuValueItem::getAnchor(int index)
{
    if (index != 0 && index != 1)
        return NO_ANCHOR;
    return toVirtual(arrowPoint(index == 1));
}

void MenuValueItem::render()
{
    MenuItem::render();
    if (!bHidden && !bDisabled)
        drawArrows();
}

void MenuValueItem::drawArrows()
{
    uint32_t colour = normalColor;
    // Except on touch input the arrows fade in with the hover: a highlight of 0.5 gives an alpha
    // of 127, and 0 makes them invisible. The clamp keeps the alpha within its byte.
    if (OXA->input->inputMode != OxaInput::INPUT_TOUCH)
        colour = (hoverColor & 0x00FFFFFF) | (uint32_t(255 * std::clamp(highlight, 0.0, 1.0)) << 24);
    const bool bMirrored = MenuLayoutDirection::sign < 0;
    // An arrow goes once its step would leave the range. At the minimum the left arrow is missing,
    // or the right one when mirrored.
    const bool bLeftShown = bMirrored ? *value < maximum : *value > minimum;
    const bool bRightShown = bMirrored ? *value > minimum : *value < maximum;
    const float reach = frameWidth() / 2 - ARROW_GLYPH_INSET;
    if (bLeftShown)
        font->drawText(position.x - reach, position.y, position.z, colour, LEFT_EDGE_MID, std::u16string(1, LEFT_ARROW));
    if (bRightShown)
        font->drawText(position.x + reach, position.y, position.z, colour, RIGHT_EDGE_MID,
                       std::u16string(1, RIGHT_ARROW));
}

void MenuValueItem::drawValueText(const std::u16string& text, bool bFit)
{
    drawItemText(text, {}, CENTRED_MID, bFit ? fitTextScale(text) : 1, captionColor, bShadow);
}

void MenuValueItem::drawDecoration(const Vec3&)
{
    drawValueText(formatString(u"%d", *value), false);
}

MenuOptionItem::MenuOptionItem(const Vec3& at, int* value, int minimum, int maximum, int firstTextId,
                               std::u16string caption, std::u16string hint)
    : MenuValueItem(at, value, minimum, maximum, 1, std::move(caption), std::move(hint)), firstTextId(firstTextId)
{
}

MenuOptionItem::MenuOptionItem(const Vec3& at, int* value, int minimum, int maximum, const std::u16string* options,
                               std::u16string caption, std::u16string hint)
    : MenuValueItem(at, value, minimum, maximum, 1, std::move(caption), std::move(hint)), options(options)
{
}

void MenuOptionItem::drawDecoration(const Vec3&)
{
    // The array is indexed by the value itself, not by its distance from minimum, so it needs
    // maximum + 1 strings and a minimum of at least 0. A firstTextId of 0 selects it.
    const std::u16string text =
        firstTextId != 0 ? OXA->language->getText(TextId(firstTextId + *value)) : options[size_t(*value)];
    drawValueText(text, true);
}

MenuLevelItem::MenuLevelItem(const Vec3& at, int* value, int minimum, int maximum, std::u16string caption,
                             std::u16string hint)
    : MenuValueItem(at, value, minimum, maximum, 1, std::move(caption), std::move(hint))
{
}

void MenuLevelItem::drawDecoration(const Vec3&)
{
    // Bars stand 7 apart from -84: a value of 24 ends at 77, and a value of 0 draws none.
    // Mirrored, the row starts at 84 and grows to the left.
    const float d = MenuLayoutDirection::signF;
    for (int i = 0; i < *value; ++i)
        drawItemText(u"|", {d * (BAR_STEP * float(i) + FIRST_BAR), 0, 0}, CENTRED_MID, 1, captionColor, bShadow);
}

void MenuLevelItem::activate()
{
    MenuItem::activate();
    GLOBAL->applyGameSettings(-1, -1);
}
