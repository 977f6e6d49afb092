/*
 * Builds the settings screens for touch, keyboard, mouse and gamepad. The option items are given
 * pointers into GLOBAL->configuration, so a change lands in the settings without a separate save
 * step on these screens. Keyboard and gamepad also lead to a further screen for each of two
 * players, pushed by a shared helper once the base tick is done. The touch screen rebuilds its
 * descriptions when an option is activated, and the mouse items trade values so that two actions
 * do not end up on one button.
 */
#include "game/frontend/ContextControls.h"

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "engine/media/FontQuad.h"
#include "engine/media/OxaGraphics.h"
#include "engine/media/OxaInput.h"
#include "game/records/Global.h"
#include "game/effects/ContextStarfieldBackground.h"
#include "game/frontend/KeyBinding.h"
#include "game/menu/MenuButton.h"
#include "game/menu/MenuLabel.h"
#include "game/menu/MenuLayoutDirection.h"
#include "game/frontend/MenuScreenParts.h"
#include "game/menu/MenuText.h"

#include <cmath>

using MenuScreenParts::text;

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t FIXED_KEY_COLOUR = 0xFF8000FF;
constexpr int CENTRED = 5;
constexpr int CENTRED_MID = 0x14;
constexpr int ITEM_WIDTH = 192;
constexpr float CONTROL_DESCRIPTION_Y = 95;
constexpr float FIRING_DESCRIPTION_Y = -30;
constexpr int SENSITIVITY_LEVELS = 4;
constexpr int DEAD_ZONE_LEVELS = 24;
// Index of the escape key in the input's keyNames.
constexpr int KEY_ESCAPE = 1;
// Keeps a size in the display settings.
constexpr int KEEP = -1;

void beginControlsScreen(ContextMenu& screen, const std::u16string& title)
{
    screen.bOwned = true;
    screen.preObject = GLOBAL->starfieldBackground;
    MenuScreenParts::addTitle(screen, title);
}

// A description wrapped to the virtual screen.
void addTextBox(OxaBase& parent, float y, const std::u16string& description)
{
    // The box is centred on x = 0 and may take the full virtual width.
    MenuScreenParts::addTextBox(parent, {0, y, 0}, *GLOBAL->fontSmall, WHITE, CENTRED, description,
                                OXA->pOxaGraphics->virtualWidth);
}

// A row that shows a key which cannot be changed.
void addFixedKeyRow(ContextMenu& screen, float y, TextId caption, TextId hint, const std::u16string& key)
{
    auto* row = new MenuItem({0, y, 0}, text(caption), u"");
    row->disabledHint = text(hint);
    row->bDisabled = true;
    row->setWidth(ITEM_WIDTH);
    row->captionLocation = MenuLayoutDirection::anchorStart;
    screen.addChild(row);
    screen.addChild(new MenuLabel({0, y, 0}, GLOBAL->fontMedium, FIXED_KEY_COLOUR, CENTRED_MID, key));
}

// Maps the first button to player 0 and the second to player 1. Both callers run their base tick
// first and then come here, and bKeyboard selects which kind of screen is pushed.
void pushPlayerScreens(MenuButton* first, MenuButton* second, bool bKeyboard)
{
    ContextManager& screens = *GLOBAL->contextManager;
    for (const auto& [button, player] : {std::pair{first, 0}, std::pair{second, 1}}) {
        if (!button->wasActivated())
            continue;
        if (bKeyboard)
            screens.push(new ContextKeyboardControls(player));
        else
            screens.push(new ContextJoystickControls(player));
    }
}

}  // namespace

ContextControlsTouch::ContextControlsTouch()
{
    beginControlsScreen(*this, text(TextId::DEVICE_TOUCHSCREEN));
    // Holds nothing but the two description boxes, so updateDescriptions can delete all its
    // children without touching the options or the title. It must exist before that method is
    // first called.
    descriptions = new OxaBase;
    addChild(descriptions);
    GameConfiguration& settings = GLOBAL->configuration;
    controlMethodItem = new MenuOptionItem({0, 125, 0}, &settings.touchControlMethod, 0, 1,
                                           int(TextId::ENUMCONTROLMETHOD0), text(TextId::CONTROLMETHOD), u"");
    addItem(controlMethodItem);
    firingModeItem = new MenuOptionItem({0, 0, 0}, &settings.touchFiringMode, 0, 3, int(TextId::ENUMFIRINGMETHOD0),
                                        text(TextId::FIRINGMETHOD), u"");
    addItem(firingModeItem);
    addItem(new MenuOptionItem({0, -125, 0}, &settings.touchDragSensitivity, 0, SENSITIVITY_LEVELS,
                               int(TextId::IOS_ENUMSENSITIVITY0), text(TextId::IOS_SENSITIVITY), u""));
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
    // Fills in the texts for the stored settings; later calls come only after an activation.
    updateDescriptions();
}

void ContextControlsTouch::tickContents(double t, double step)
{
    ContextMenu::tickContents(t, step);
    if (controlMethodItem->wasActivated() || firingModeItem->wasActivated())
        updateDescriptions();
}

// Throws the old boxes away and builds new ones. The description ids must be consecutive and in
// the order of the option values: firing mode 2 reads ENUMFIRINGMETHOD0DESC + 2. The settings must
// therefore stay within the ranges given to the items, 0 to 1 and 0 to 3.
void ContextControlsTouch::updateDescriptions()
{
    descriptions->deleteAllChildren();
    const GameConfiguration& settings = GLOBAL->configuration;
    addTextBox(*descriptions, CONTROL_DESCRIPTION_Y,
               text(TextId(int(TextId::ENUMCONTROLMETHOD0DESC) + settings.touchControlMethod)));
    addTextBox(*descriptions, FIRING_DESCRIPTION_Y,
               text(TextId(int(TextId::ENUMFIRINGMETHOD0DESC) + settings.touchFiringMode)));
}

ContextControlsKeyboard::ContextControlsKeyboard()
{
    beginControlsScreen(*this, text(TextId::DEVICE_KEYBOARD));
    GameConfiguration& settings = GLOBAL->configuration;
    const float row = float(itemSpacing);
    // Gives the changeable rows the same width and caption side as the fixed key rows, so that all
    // of them line up.
    const auto add = [this](MenuItem* item) {
        item->setWidth(ITEM_WIDTH);
        item->captionLocation = MenuLayoutDirection::anchorStart;
        addItem(item);
    };
    add(new MenuOptionItem({0, 2 * row, 0}, &settings.steeringSensitivity, 0, SENSITIVITY_LEVELS,
                           int(TextId::ENUMSENSITIVITY0), text(TextId::SENSITIVITY), text(TextId::SENSITIVITYHINT)));
    add(new MenuKeyBindingItem({0, row, 0}, &settings.chatKey, text(TextId::CONTROLSCHAT), u""));
    addFixedKeyRow(*this, 0, TextId::CONTROLSINGAMEMENU, TextId::CONTROLSINGAMEMENUHINT,
                   OXA->input->keyNames[KEY_ESCAPE]);
    addFixedKeyRow(*this, -row, TextId::CONTROLSEMERGENCY, TextId::CONTROLSEMERGENCYHINT,
                   text(TextId::CONTROLSEMERGENCYCOMBO));
    // Row -2 is left empty to set the player buttons apart from the settings above.
    player1Button = new MenuButton({0, -3 * row, 0}, text(TextId::CONTROLS1), u"");
    addItem(player1Button);
    player2Button = new MenuButton({0, -4 * row, 0}, text(TextId::CONTROLS2), u"");
    addItem(player2Button);
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
}

void ContextControlsKeyboard::tickContents(double t, double step)
{
    ContextMenu::tickContents(t, step);
    pushPlayerScreens(player1Button, player2Button, true);
}

ContextControlsMouse::ContextControlsMouse()
{
    beginControlsScreen(*this, text(TextId::DEVICE_MOUSE));
    GameConfiguration& settings = GLOBAL->configuration;
    const float row = float(itemSpacing);
    // The order must match that of mouseButtons, since one index is used for both, and there must
    // be an entry for each of the MOUSE_ACTIONS.
    const TextId captions[] = {TextId::CONTROLSFIRE, TextId::CONTROLSALTFIRE, TextId::CONTROLSMISSILE};
    for (int i = 0; i < GameConfiguration::MOUSE_ACTIONS; ++i) {
        // The rows run from one spacing above the centre downwards: i = 0 is at row, i = 1 at 0
        // and i = 2 at -row.
        auto* item = new MenuMouseButtonItem({0, row * float(1 - i), 0}, &settings.mouseButtons[size_t(i)], 0, 2,
                                             int(TextId::ENUMCONTROLSMOUSEBUTTON0), text(captions[i]),
                                             text(TextId::CONTROLSMOUSEBUTTONSHINT));
        item->setWidth(ITEM_WIDTH);
        addItem(item);
    }
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
}

ContextControlsGamepad::ContextControlsGamepad()
{
    beginControlsScreen(*this, MenuScreenParts::joystickAndGamepad());
    const float row = float(itemSpacing);
    addItem(new MenuLevelItem({0, 2 * row, 0}, &GLOBAL->configuration.deadZone, 0, DEAD_ZONE_LEVELS,
                              text(TextId::JOYSTICKDEADZONE), u""));
    player1Button = new MenuButton({0, 0, 0}, text(TextId::CONTROLS1), u"");
    addItem(player1Button);
    player2Button = new MenuButton({0, -row, 0}, text(TextId::CONTROLS2), u"");
    addItem(player2Button);
    MenuScreenParts::addCornerBackButton(*this, TextId::BACK);
}

void ContextControlsGamepad::tickContents(double t, double step)
{
    ContextMenu::tickContents(t, step);
    pushPlayerScreens(player1Button, player2Button, false);
}

// Applies the settings once the screen is finished, with both display sizes kept as they are. When
// bFinished is false, only the base class acts.
void ContextControlsGamepad::leave(bool bFinished)
{
    ContextMenu::leave(bFinished);
    if (bFinished)
        GLOBAL->applyGameSettings(KEEP, KEEP);
}

// Remembers the button before the base tick can change it; activate needs the old value to hand it
// on.
void MenuMouseButtonItem::tick(double time, double dt)
{
    previousValue = *value;
    MenuOptionItem::tick(time, dt);
}

// Gives the old button to whichever other action already uses the new one. With buttons 0, 1 and 2
// assigned, changing the first action to 1 hands 0 to the second, leaving 1, 0 and 2. Values that
// were distinct before stay distinct.
void MenuMouseButtonItem::activate()
{
    for (int32_t& button : GLOBAL->configuration.mouseButtons) {
        // Comparing addresses skips this item's own entry, which would otherwise match itself and
        // be set back. For that, value must point into the same mouseButtons array.
        if (&button != value && button == *value)
            button = previousValue;
    }
}
