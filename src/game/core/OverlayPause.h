#pragma once

#include "game/app/StandIn.h"
#include "game/core/ContextOverlay.h"

// The in-game pause menu that a player's Escape or Pause key opens. As a
// stand-in it has no menu: nothing in it quits or resumes the game.
class OverlayPause : public ContextOverlay {
public:
    OXA_DECLARE_CLASS()

    static StandIn standIn;
    StandIn::Note note{standIn};
};
