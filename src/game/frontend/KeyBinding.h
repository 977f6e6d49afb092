#pragma once

#include "game/menu/ContextMenu.h"
#include "game/menu/ContextMessageBox.h"
#include "game/menu/MenuItem.h"

#include <array>
#include <cstdint>
#include <string>

// One binding of the settings record: shows the bound input's name and, on
// a press, waits for a new input. A new input is taken away from every
// other action first, so no two actions share one.
class MenuKeyBindingItem : public MenuItem {
public:
    // Written by the capture box: nothing pending.
    static constexpr int32_t NONE = 0;
    // Written by the capture box: Escape closed it.
    static constexpr int32_t CANCELLED = 1;

    MenuKeyBindingItem(const Vec3& position, int32_t* binding, std::u16string caption, std::u16string hint);

    void tick(double time, double dt) override;
    void drawDecoration(const Vec3& at) override;

    int32_t* binding;
    int32_t captured = NONE;
};

// A box without buttons that takes the first input newly pressed while it
// is open: a key, a joystick direction or a joystick button.
class ContextKeyCapture : public ContextMessageBox {
public:
    ContextKeyCapture(int32_t* result, std::u16string title, std::u16string message);

    void tickContents(double time, double dt) override;

    int32_t* captureResult;
};

// The seven keyboard actions of one player (0 or 1).
class ContextKeyboardControls : public ContextMenu {
public:
    explicit ContextKeyboardControls(int player);
};

// The joystick and the pad buttons of one player (0 or 1).
class ContextJoystickControls : public ContextMenu {
public:
    explicit ContextJoystickControls(int player);

    // Closing for good moves the other player off a shared joystick.
    void leave(bool bFinished) override;

    int player;
    MenuItem* joystickItem;
    std::array<std::u16string, 4> joystickNames;
};
