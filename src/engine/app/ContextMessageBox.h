#pragma once

#include "engine/media/Context.h"

#include <string>

// A question on a screen of its own: a message, a first button and an
// optional second one. The answer (0 for the first button, 1 for the second)
// goes to the int the asker gives; the box then finishes itself. It owns
// itself: the screen manager deletes it when it pops it.
//
// The front end lays the box out with its menu widgets in build and calls
// choose when a button is pressed.
class ContextMessageBox : public Context {
public:
    ContextMessageBox();

    // Called once, after the texts are set and before the box is pushed.
    virtual void build() {}
    void choose(int button);

    std::u16string title;
    std::u16string message;
    std::u16string firstButton = u"OK";
    // Empty: no second button.
    std::u16string secondButton;
    int* result = nullptr;
};
