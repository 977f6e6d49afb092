#pragma once

#include "game/menu/ContextMenu.h"

class MenuButton;

// The options root: one button per settings area, the network wizard, the
// change of language and the help screen.
class ContextOptions : public ContextMenu {
public:
    ContextOptions();

    void tickContents(double time, double dt) override;

    MenuButton* gameplayButton;
    MenuButton* controlsButton;
    MenuButton* graphicsButton;
    MenuButton* soundButton;
    MenuButton* networkWizardButton;
    // Null with a single language.
    MenuButton* languageButton = nullptr;
    MenuButton* helpButton;
};

// Two links: the help file beside the program and the online help page.
class ContextHelp : public ContextMenu {
public:
    ContextHelp();
};
