/*
 * Lets the player type into a menu box: while the box is hovered and enabled, a tick takes at most
 * one character from the input, edits the working text with it and hands the result on through
 * onChange. That call copies the text to a bound string or into a saved record field. Both are
 * read once, at construction, so a later change made to them from outside is overwritten by the
 * next hovered tick.
 */
#include "game/menu/MenuEditBox.h"

#include "engine/app/Oxa.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaInput.h"
#include "game/effects/TextLine.h"
#include "game/menu/MenuText.h"

#include <cmath>

namespace {

constexpr char16_t FIRST_ALLOWED = u'!';
constexpr char16_t LAST_ALLOWED = u'}';
constexpr char16_t GRAVE_ACCENT = u'`';
constexpr char16_t CURSOR = u'_';
constexpr double CURSOR_PHASES_PER_SECOND = 8;
constexpr int LEFT_EDGE_MID = 0x12;

std::u16string defaultAllowedCharacters()
{
    std::u16string allowed;
    // Typing a grave accent is refused, since an apostrophe stands in its place; the apostrophe is
    // then listed twice, which the lookup by find does not mind.
    for (char16_t c = FIRST_ALLOWED; c <= LAST_ALLOWED; ++c)
        allowed.push_back(c == GRAVE_ACCENT ? u'\'' : c);
    allowed.push_back(u' ');
    return allowed;
}

}  // namespace

MenuEditBox::MenuEditBox(const Vec3& at, std::u16string* boundText, int maxLength, std::u16string caption,
                         std::u16string hint)
    : MenuItem(at, std::move(caption), std::move(hint)), allowedCharacters(defaultAllowedCharacters()),
      editText(boundText ? *boundText : std::u16string()), maxLength(maxLength), boundText(boundText)
{
}

void MenuEditBox::tick(double time, double dt)
{
    MenuItem::tick(time, dt);
    if (bDisabled || !bHovered) {
        bCursorVisible = false;
        return;
    }
    if (const char16_t c = OXA->input->character)
        type(c);
    onChange();
    // Even phases show the cursor: time 0.3 gives phase 2, lit, and time 0.4 gives phase 3, dark.
    bCursorVisible = int(time * CURSOR_PHASES_PER_SECOND) % 2 == 0;
}

void MenuEditBox::type(char16_t c)
{
    if (c == BACKSPACE) {
        if (!editText.empty())
            editText.pop_back();
        return;
    }
    // The limit counts UTF-16 units, not bytes of the stored form.
    if (int(editText.size()) < maxLength && allowedCharacters.find(c) != std::u16string::npos)
        editText.push_back(c);
    onCharacterTyped();
}

void MenuEditBox::onChange()
{
    if (boundText)
        *boundText = editText;
}

void MenuEditBox::drawDecoration(const Vec3& at)
{
    // Text from a stored record may hold anything: it is drawn as it stands,
    // markup included, but for what the font cannot draw.
    std::u16string shown = drawableText(editText);
    const float s = fitTextScale(shown);
    // The cursor's width counts even while it is dark, so the centred text does not shift as it
    // blinks.
    const float w = MenuText::measure(*font, shown + CURSOR);
    if (bCursorVisible)
        shown.push_back(CURSOR);
    const float startX = at.x - std::trunc(w * s * 0.5f);
    drawItemText(shown, world2local(startX, at.y, at.z), LEFT_EDGE_MID, s, captionColor, false);
}

MenuFixedStringEditBox::MenuFixedStringEditBox(const Vec3& at, FixedString32* field, int maxLength,
                                               std::u16string caption, std::u16string hint)
    : MenuEditBox(at, nullptr, maxLength, std::move(caption), std::move(hint)), field(field)
{
    // The base was given no bound string and so began empty; the field supplies the starting text
    // here.
    editText = field->retrieve();
}

void MenuFixedStringEditBox::onChange()
{
    MenuEditBox::onChange();
    field->assign(editText);
}
