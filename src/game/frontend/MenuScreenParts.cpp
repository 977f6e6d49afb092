/*
 * Supplies the shared building blocks of the menu screens: translated text, the title, wrapped
 * text boxes and the back button in the corner. The helpers allocate their widgets and add them to
 * the screen or parent passed in, and a pointer they return is for further adjustment. A screen
 * calls beginScreen() first and then adds its own items.
 */
#include "game/frontend/MenuScreenParts.h"

#include "engine/app/Oxa.h"
#include "engine/base/FormatString.h"
#include "engine/base/Language.h"
#include "game/records/Global.h"
#include "game/menu/ContextMenu.h"
#include "game/menu/MenuButton.h"
#include "engine/media/FontQuad.h"
#include "game/effects/ContextStarfieldBackground.h"
#include "game/effects/TextLabel.h"
#include "game/menu/TextBox.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
// Centred and raised by half a line.
constexpr int TITLE_FLAGS = 5 + 0x10;
constexpr int SIDE_BUTTON_WIDTH = 160;
constexpr float SIDE_BUTTON_INSET = 80;
// A text box line height that takes the font's.
constexpr int FONT_LINE_HEIGHT = -1;

}  // namespace

namespace MenuScreenParts {

std::u16string text(TextId id)
{
    return OXA->language->getText(id);
}

std::u16string joystickAndGamepad()
{
    return formatString(u"%s / %s", text(TextId::DEVICE_JOYSTICK), text(TextId::DEVICE_GAMEPAD));
}

void addTitle(ContextMenu& screen, TextId id)
{
    addTitle(screen, text(id));
}

void addTitle(ContextMenu& screen, const std::u16string& title)
{
    auto* label = new TextLabel(0, float(screen.layoutTop), 0, title, GLOBAL->fontLarge, WHITE);
    label->printFlags = TITLE_FLAGS;
    screen.addChild(label);
}

void beginScreen(ContextMenu& screen, TextId title)
{
    screen.bOwned = true;
    screen.preObject = GLOBAL->starfieldBackground;
    addTitle(screen, title);
}

TextBox* addTextBox(OxaBase& parent, const Vec3& at, FontQuad& font, uint32_t colour, int flags,
                    const std::u16string& content, int width)
{
    // This label lives on the stack and only carries position, font and print flags into the box;
    // the box alone joins the parent.
    TextLabel source(at.x, at.y, at.z, content, &font, colour);
    source.printFlags = flags;
    source.bShadow = false;
    auto* box = new TextBox(source, width, FONT_LINE_HEIGHT);
    parent.addChild(box);
    return box;
}

MenuBackButton* addCornerBackButton(ContextMenu& screen, TextId caption, bool bInitialSelection)
{
    // The inset is half the button's width. With layoutRight at 400, x is 80 - 400 = -320, and 160
    // units centred there reach from -400 to -240, flush with the edge.
    auto* back = new MenuBackButton({SIDE_BUTTON_INSET - float(screen.layoutRight), float(-screen.layoutTop), 0},
                                    text(caption), u"");
    back->setWidth(SIDE_BUTTON_WIDTH);
    screen.addItem(back, bInitialSelection);
    return back;
}

}  // namespace MenuScreenParts
