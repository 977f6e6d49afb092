#pragma once

#include "engine/base/Vec3.h"
#include "game/core/ContextOverlay.h"

#include <cstdint>

class MenuButton;
class PlayerInfo;

// The in-game pause menu that a player's Escape, Pause or menu button opens
// on every peer: resume, quit, and a switch that mutes all sound. In a
// network game it also shows where the other players point, so they can
// see what each other mean while the game stands still.
class OverlayPause : public ContextOverlay {
public:
    OXA_DECLARE_CLASS()

    // A game without its data (a headless game) has no fonts or pictures
    // for the menu: its pause overlay has no widgets and closes by the menu
    // key only.
    OverlayPause();

    void enter(bool bFirst) override;
    void leave(bool bFinished) override;
    void tickContents(double time, double dt) override;
    void drawContents() override;

    // Whether the pointers of the game type's players are shown.
    static bool showsPointers(int gameType);

    MenuButton* resumeButton = nullptr;
    MenuButton* quitButton = nullptr;
    Vec3 savedPointerPosition;
    int32_t savedInputMode = 0;

private:
    void buildMenu();
    void drawPointers();
    void drawPointer(const PlayerInfo& player);
};
