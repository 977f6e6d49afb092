#pragma once

#include "engine/base/TextId.h"

#include "engine/base/Vec3.h"

#include <cstdint>
#include <string>

class ContextMenu;
class FontQuad;
class OxaBase;
class MenuBackButton;
class TextBox;

// Pieces that many menu screens are built from.
namespace MenuScreenParts {

// The text in the language in force.
std::u16string text(TextId id);
// "Joystick / Gamepad" in the language in force.
std::u16string joystickAndGamepad();
// The large white title at the top of the screen, over its shadow.
void addTitle(ContextMenu& screen, TextId id);
void addTitle(ContextMenu& screen, const std::u16string& title);
// An owned screen over the starfield with its title.
void beginScreen(ContextMenu& screen, TextId title);
// The text wrapped to the width in a text box added to the parent, placed
// by the print flags, without shadow, one font height from line to line.
TextBox* addTextBox(OxaBase& parent, const Vec3& at, FontQuad& font, uint32_t colour, int flags,
                    const std::u16string& content, int width);
// The narrow back button in the bottom corner at the reading start,
// registered as a navigation target.
MenuBackButton* addCornerBackButton(ContextMenu& screen, TextId caption, bool bInitialSelection = false);

}  // namespace MenuScreenParts
