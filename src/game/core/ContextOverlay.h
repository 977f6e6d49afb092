#pragma once

#include "game/menu/ContextMenu.h"

// An in-game screen over the frozen game (the pause menu, the story pages).
// The root object opens and closes it on every peer; the overlay asks the
// host to close it when its player presses the menu key or when it has
// finished. It is a menu screen, so overlays with buttons work like menus.
class ContextOverlay : public ContextMenu {
public:
    OXA_DECLARE_CLASS()

    // A close request of a younger overlay is dropped: the key that opened
    // it must not close it again.
    static constexpr double MINIMUM_AGE = 0.1;

    void tickContents(double time, double dt) override;
    // A client that joins while the overlay is open enters it as the others
    // did when it opened.
    void netPostInitialState() override;
    // The player is typing a chat line on this peer.
    static bool isChatOpen();

    double minimumAge = MINIMUM_AGE;
    bool bCloseRequested = false;

private:
    // Escape, or the menu button of either player's controller, went down
    // in this frame.
    static bool wasMenuKeyPressed();
};
