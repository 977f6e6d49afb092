#pragma once

#include "engine/media/Context.h"
#include "game/app/StandIn.h"

// An in-game screen over the running game that stops it while it is open
// (the pause menu, the story pages). The root object opens and closes it
// on every peer. As a stand-in it shows nothing and never asks to close.
class ContextOverlay : public Context {
public:
    OXA_DECLARE_CLASS()

    static StandIn standIn;
    StandIn::Note note{standIn};
};
