#pragma once

#include "game/menu/MenuItem.h"

#include <string>

// A button: a press and a release on it activate it, after an "Are you
// sure?" box when a confirmation text is set.
class MenuButton : public MenuItem {
public:
    MenuButton(const Vec3& position, std::u16string caption, std::u16string hint);

    void tick(double time, double dt) override;

    std::u16string confirmTitle;
    std::u16string confirmText;
    // Written by the confirmation box: -1 none, 0 yes, 1 no.
    int confirmResult = -1;

private:
    void handleClick();
    void askForConfirmation();
};

// A radio button: it stores its value into the bound int and shows a mark
// while the int holds that value.
class MenuChoiceButton : public MenuButton {
public:
    MenuChoiceButton(const Vec3& position, int* target, int value, std::u16string caption, std::u16string hint);

    void render() override;
    void activate() override;

    int* target;
    int value;
};

// Closes the screen on top.
class MenuBackButton : public MenuButton {
public:
    MenuBackButton(const Vec3& position, std::u16string caption, std::u16string hint);

    void activate() override;
};

// An on-screen key: its activation stores its character code where its
// screen reads the key pressed in the tick.
class MenuKeyButton : public MenuButton {
public:
    MenuKeyButton(const Vec3& position, char16_t* target, char16_t value, std::u16string caption, std::u16string hint);

    void activate() override;

    char16_t value;
    char16_t* target;
};
