#pragma once

#include "engine/media/Context.h"

#include <string>

// The plain question the screen stack asks before a screen that wants a
// confirmation closes on Escape, when the game gives no box of its own: a
// message and two answers. The answer (0 for the first, 1 for the second)
// goes to the int the asker gives; the question then finishes itself. It
// owns itself: the screen manager deletes it when it pops it.
class ContextQuestion : public Context {
public:
    ContextQuestion();

    void choose(int button);

    std::u16string message;
    std::u16string firstButton;
    std::u16string secondButton;
    int* result = nullptr;
};
