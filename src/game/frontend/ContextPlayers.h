#pragma once

#include "game/menu/ContextMenu.h"
#include "game/menu/MenuWidget.h"

#include <string>

class MenuButton;
class MenuLabel;

// The player profiles over the main menu: a click on a name makes that
// player current; players are added up to eight and never all deleted.
class ContextPlayers : public ContextMenu {
public:
    // Rows of the list and where a click picks them, in world units.
    static constexpr float LIST_TOP = 150;
    static constexpr float ROW_PITCH = 30;
    static constexpr float LIST_LEFT = -150;
    static constexpr float LIST_RIGHT = 150;

    ContextPlayers();

    void tickContents(double time, double dt) override;
    void drawContents() override;

    MenuButton* addButton;
    MenuButton* deleteButton;

private:
    void pickClickedRow(int profiles);
    void drawNames(int profiles);
};

// Lets the arrow keys reach the rows of the player list.
class PlayerListAnchors : public MenuWidget {
public:
    Vec3 getAnchor(int index) override;
};

// Asks for a new player's name and creates the profile. In forced mode
// (no current player) only a name ends it.
class ContextEnterName : public ContextMenu {
public:
    static constexpr size_t MAX_NAME = 32;

    explicit ContextEnterName(bool bAddMode);

    void onInputModeChange() override;
    void tickContents(double time, double dt) override;
    void drawContents() override;
    // Replaces every child with the layout of the input mode in force.
    void buildLayout();

    MenuButton* okButton = nullptr;
    MenuLabel* nameLabel = nullptr;
    std::u16string name;
    char16_t keyCode = 0;

private:
    void addOnScreenKeys();
    void edit(char16_t c);
    void showName();
};
