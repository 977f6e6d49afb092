#pragma once

#include "game/menu/ContextMenu.h"

class MenuButton;

// The main menu: the logo, the greeting, the four menu buttons, the link to
// the maker's site and the quit button. It lies at the bottom of the screen
// stack for the whole session; when it closes, the program ends.
class ContextMain : public ContextMenu {
public:
    ContextMain();

    // Saves the user data every time the menu comes on top.
    void enter(bool bFirst) override;
    void tickContents(double time, double dt) override;
    virtual void startGame() {}

    MenuButton* startButton;
    MenuButton* highScoresButton;
    MenuButton* optionsButton;
    MenuButton* creditsButton;

private:
    void checkCrashRequest();
};

// The menu the game pushes: its start button opens the game-type screen.
class ContextMainGame : public ContextMain {
public:
    void startGame() override;
};
