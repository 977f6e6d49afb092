#pragma once

#include "engine/core/OxaBase.h"

// The screen stack and the root of the object tree that the main loop ticks
// and draws: its children are the screens, the last on top. The program ends
// after the frame in which bQuit is set.
//
// This is the stack's first form: it holds and ticks its screens and carries
// the quit flag; entering, leaving and popping finished screens come with the
// screens themselves, and so does its own class record.
class ContextManager : public OxaBase {
public:
    ContextManager() = default;
    // The screens belong to whoever pushed them: they are let go, not deleted.
    ~ContextManager() override;

    // The screen becomes the top of the stack.
    void push(OxaBase* screen);

    bool bQuit = false;
};
