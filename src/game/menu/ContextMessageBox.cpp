/*
 * Lays out a dialog from its texts and reports which button was chosen. The caller fills in the
 * texts and the result pointer, then build measures everything, adds the panel, labels and buttons
 * as children and resets the result. From then on tickContents watches the two buttons, writes 0
 * or 1 through the pointer and finishes the screen. The int behind the pointer must therefore
 * outlive the box.
 */
#include "game/menu/ContextMessageBox.h"

#include "engine/app/Oxa.h"
#include "engine/base/Language.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/Sound.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/menu/MenuButton.h"
#include "game/effects/TextLabel.h"
#include "game/menu/MenuPanel.h"
#include "game/menu/MenuText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float LINE_PITCH = 1.25f;
constexpr float WRAP_SHARE = 0.75f;
constexpr float LEAST_WIDTH = 192;
constexpr float LEAST_WIDTH_WITH_BUTTONS = 330;
constexpr float BUTTON_ROW = 50;
constexpr float PANEL_MARGIN = 100;
constexpr float BUTTON_OFFSET = 85;
constexpr int BUTTON_WIDTH = 160;
constexpr float BUTTON_DROP = 25;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr int LEFT_EDGE = 3;

float fontHeight(const FontQuad& font)
{
    return float(font.fontHeightScaled);
}

}  // namespace

ContextMessageBox::ContextMessageBox() : firstButtonText(OXA->language->getText(TextId::OK))
{
    // Marks the box as the screen stack's to delete, so callers do not delete it after pushing it.
    bOwned = true;
}

void ContextMessageBox::build()
{
    FontQuad& medium = *GLOBAL->fontMedium;
    FontQuad& large = *GLOBAL->fontLarge;
    // Cut to a whole number, so that lines step down by whole units: a font height of 20 gives 25.
    const float lineHeight = std::trunc(fontHeight(medium) * LINE_PITCH);
    const float wrapWidth = WRAP_SHARE * float(OXA->pOxaGraphics->virtualWidth);
    const std::vector<MenuText::Line> lines = MenuText::wrap(medium, message, wrapWidth);

    float w = LEAST_WIDTH;
    float h = 0;
    if (!title.empty()) {
        // A title is measured but not wrapped, so a long one widens the panel beyond the wrap
        // width of the message.
        w = std::max(w, MenuText::measure(large, title));
        h = fontHeight(large) + lineHeight;
    }
    for (const MenuText::Line& line : lines)
        w = std::max(w, line.width);
    // The last line takes the font's height, not the pitch.
    h += lineHeight * float(lines.size()) - (lineHeight - fontHeight(medium));
    const int buttons = int(!firstButtonText.empty()) + int(!secondButtonText.empty());
    if (buttons > 0) {
        h += lineHeight + BUTTON_ROW;
        w = std::max(w, LEAST_WIDTH_WITH_BUTTONS);
    }
    // With two buttons there is a real choice to make, so the shortcut is set just for a box with
    // one button or none.
    if (buttons <= 1)
        bFireCloses = true;
    // Keeps the panel at least as wide as it is high.
    w = std::max(w, h);
    // Offsets run from the top edge downwards, relative to the centre. With three lines, a font
    // height of 20, one button and no title, h is 70 + 75 = 145: y starts at 72.5, is -2.5 after
    // the lines, and the button lands at -52.5, above the bottom edge at -72.5.
    float y = h / 2;

    addChild(new MenuPanel(centre, w + PANEL_MARGIN, h + PANEL_MARGIN, true, u""));
    if (!title.empty()) {
        addChild(new TextLabel(centre.x, centre.y + y, centre.z, title, &large, WHITE));
        y -= fontHeight(large) + lineHeight;
    }
    for (const MenuText::Line& line : lines) {
        // The line is centred as a whole, then its runs are set from the left one after another,
        // each moving x on by its own width.
        float x = std::trunc(-line.width / 2);
        for (const MenuText::Run& run : line.runs) {
            const uint32_t colour = run.colour == MenuText::DEFAULT_COLOUR ? WHITE : run.colour;
            auto* label = new TextLabel(centre.x + x, centre.y + y, centre.z, run.text, &medium, colour);
            label->printFlags = LEFT_EDGE;
            addChild(label);
            x += std::trunc(run.width);
        }
        y -= lineHeight;
    }
    if (buttons > 0)
        addButtons(y - lineHeight);
    if (result)
        *result = -1;
}

void ContextMessageBox::addButtons(float y)
{
    const bool bBoth = !firstButtonText.empty() && !secondButtonText.empty();
    if (!firstButtonText.empty()) {
        // Alone, the first button sits in the middle. As a pair, the origins are 170 apart and the
        // buttons 160 wide, which leaves a gap of 10.
        firstButton = new MenuButton(centre + Vec3(bBoth ? -BUTTON_OFFSET : 0, y - BUTTON_DROP, 0), firstButtonText,
                                     u"");
        firstButton->setWidth(BUTTON_WIDTH);
        // Goes through addItem, not addChild, so that the keys can reach the button.
        addItem(firstButton);
    }
    if (!secondButtonText.empty()) {
        secondButton = new MenuButton(centre + Vec3(BUTTON_OFFSET, y - BUTTON_DROP, 0), secondButtonText, u"");
        secondButton->setWidth(BUTTON_WIDTH);
        addItem(secondButton);
    }
}

void ContextMessageBox::enter(bool bFirst)
{
    ContextMenu::enter(bFirst);
    if (bFirst)
        static_cast<Sound*>(OXA->resourceManager->find(true, u"pop"))->playAtFrequency(1.0f);
}

void ContextMessageBox::tickContents(double time, double dt)
{
    ContextMenu::tickContents(time, dt);
    const auto answer = [this](MenuButton* button, int choice) {
        // A button whose text was empty was not created and is still null here.
        if (button && button->wasActivated()) {
            if (result)
                *result = choice;
            bFinished = true;
        }
    };
    answer(firstButton, 0);
    answer(secondButton, 1);
}

void ContextMessageBox::drawContents()
{
    // With no clear colour of its own the box has the screen below drawn first, so that it shows
    // around the panel.
    if (clearColour == 0 && prev)
        static_cast<Context*>(prev)->renderScreen();
    ContextMenu::drawContents();
}
