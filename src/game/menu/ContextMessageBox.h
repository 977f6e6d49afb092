#pragma once

#include "game/menu/ContextMenu.h"

#include <string>

class MenuButton;

// The modal dialog of the front end, drawn over the screen below it: an
// optional title, a wrapped message with colour markup and up to two
// buttons. The choice goes to the caller's int: -1 while open (and when the
// box was closed otherwise), 0 for the first button, 1 for the second.
//
// The caller sets the texts and the result, calls build once and pushes the
// box; the screen stack deletes it when it is popped.
class ContextMessageBox : public ContextMenu {
public:
    ContextMessageBox();

    void build();
    void enter(bool bFirst) override;
    void tickContents(double time, double dt) override;
    void drawContents() override;

    Vec3 centre;
    std::u16string title;
    std::u16string message;
    // Empty: no such button.
    std::u16string firstButtonText;
    std::u16string secondButtonText;
    int* result = nullptr;
    MenuButton* firstButton = nullptr;
    MenuButton* secondButton = nullptr;

private:
    void addMessageLines(float& y, float lineHeight);
    void addButtons(float y);
};
