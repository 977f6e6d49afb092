#pragma once

#include "engine/base/FixedString.h"
#include "game/menu/MenuItem.h"

#include <string>

// Edits a bound string from the characters typed while the pointer is over
// it: there is no keyboard focus, moving off the box stops typing into it.
class MenuEditBox : public MenuItem {
public:
    static constexpr char16_t BACKSPACE = 8;

    // boundText may be null.
    MenuEditBox(const Vec3& position, std::u16string* boundText, int maxLength, std::u16string caption,
                std::u16string hint);

    void tick(double time, double dt) override;
    void drawDecoration(const Vec3& at) override;
    // After every typed character but backspace, taken or not.
    virtual void onCharacterTyped() {}
    // After every hovered tick: the text goes to the bound string.
    virtual void onChange();

    // The characters typing may append: the printable ASCII ones but the
    // grave accent and the tilde, and the space.
    std::u16string allowedCharacters;
    std::u16string editText;
    int maxLength;
    std::u16string* boundText;
    bool bCursorVisible = false;

private:
    void type(char16_t c);
};

// An edit box over a 32-byte UTF-8 field of the saved records; every change
// is written back into the field at once.
class MenuFixedStringEditBox : public MenuEditBox {
public:
    MenuFixedStringEditBox(const Vec3& position, FixedString32* field, int maxLength, std::u16string caption,
                           std::u16string hint);

    void onChange() override;

    FixedString32* field;
};
