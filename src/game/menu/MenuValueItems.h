#pragma once

#include "game/menu/MenuItem.h"

#include <string>

// The settings widgets: each writes its bound variable itself and then
// activates, so its screen learns of every change through the latch.

// A check box bound to a bool; it toggles on the press.
class MenuCheckBox : public MenuItem {
public:
    MenuCheckBox(const Vec3& position, bool* value, std::u16string caption, std::u16string hint);

    void tick(double time, double dt) override;
    void render() override;

    bool* value;
};

// A check box whose change takes effect at once, without the latch.
class MenuSettingsCheckBox : public MenuCheckBox {
public:
    using MenuCheckBox::MenuCheckBox;

    void activate() override;
};

// An int within a range, shown as a number between two arrows; a press near
// an arrow steps it.
class MenuValueItem : public MenuItem {
public:
    MenuValueItem(const Vec3& position, int* value, int minimum, int maximum, int step, std::u16string caption,
                  std::u16string hint);

    void tick(double time, double dt) override;
    void render() override;
    // The left arrow, then the right one.
    Vec3 getAnchor(int index) override;
    void drawDecoration(const Vec3& at) override;

    int* value;
    int minimum;
    int maximum;
    int step;

protected:
    // The text drawn as the value, scaled to fit.
    void drawValueText(const std::u16string& text, bool bFit);

private:
    Vec3 arrowPoint(bool bRight);
    void drawArrows();
};

// The int shown as one of a list of texts: language texts from a first id,
// or the caller's own strings.
class MenuOptionItem : public MenuValueItem {
public:
    MenuOptionItem(const Vec3& position, int* value, int minimum, int maximum, int firstTextId,
                   std::u16string caption, std::u16string hint);
    MenuOptionItem(const Vec3& position, int* value, int minimum, int maximum, const std::u16string* options,
                   std::u16string caption, std::u16string hint);

    void drawDecoration(const Vec3& at) override;

    int firstTextId = 0;
    const std::u16string* options = nullptr;
};

// The int shown as a row of bars; a change takes effect at once.
class MenuLevelItem : public MenuValueItem {
public:
    MenuLevelItem(const Vec3& position, int* value, int minimum, int maximum, std::u16string caption,
                  std::u16string hint);

    void drawDecoration(const Vec3& at) override;
    void activate() override;
};
