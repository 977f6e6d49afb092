#pragma once

#include "game/menu/ContextMenu.h"
#include "game/menu/MenuValueItems.h"

class MenuButton;

// The control settings of one input device. The keyboard and gamepad
// screens lead on to each player's bindings.

// How the ship follows a finger and fires, each choice described beneath.
class ContextControlsTouch : public ContextMenu {
public:
    ContextControlsTouch();

    void tickContents(double time, double dt) override;
    // Rewrites both descriptions from the choices in force.
    void updateDescriptions();

    MenuOptionItem* controlMethodItem;
    MenuOptionItem* firingModeItem;
    OxaBase* descriptions;
};

// Steering sensitivity, the chat key, the fixed menu and emergency keys.
class ContextControlsKeyboard : public ContextMenu {
public:
    ContextControlsKeyboard();

    void tickContents(double time, double dt) override;

    MenuButton* player1Button;
    MenuButton* player2Button;
};

// Which mouse button does what.
class ContextControlsMouse : public ContextMenu {
public:
    ContextControlsMouse();
};

// The dead zone, applied again when the screen closes.
class ContextControlsGamepad : public ContextMenu {
public:
    ContextControlsGamepad();

    void tickContents(double time, double dt) override;
    void leave(bool bFinished) override;

    MenuButton* player1Button;
    MenuButton* player2Button;
};

// A mouse button choice that hands its old button to whichever other
// function had the new one, so the three functions keep distinct buttons.
class MenuMouseButtonItem : public MenuOptionItem {
public:
    using MenuOptionItem::MenuOptionItem;

    void tick(double time, double dt) override;
    void activate() override;

    int32_t previousValue = 0;
};
