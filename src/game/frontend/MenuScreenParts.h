#pragma once

#include "engine/base/TextId.h"

#include <string>

class ContextMenu;
class MenuBackButton;

// Pieces that many menu screens are built from.
namespace MenuScreenParts {

// The text in the language in force.
std::u16string text(TextId id);
// "Joystick / Gamepad" in the language in force.
std::u16string joystickAndGamepad();
// The large white title at the top of the screen.
void addTitle(ContextMenu& screen, TextId id);
// The narrow back button in the bottom corner at the reading start,
// registered as a navigation target.
MenuBackButton* addCornerBackButton(ContextMenu& screen, TextId caption, bool bInitialSelection = false);

}  // namespace MenuScreenParts
