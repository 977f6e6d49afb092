#pragma once

#include "game/core/ContextOverlay.h"

#include <string>

class MenuButton;
class MenuPanel;
class OxaBase;

// The testers' comment box over the paused game: the typed comment shows on
// the screen, and "Send comment" posts a screenshot of it with the recorded
// traffic to the beta-comment service and closes the box. The upload runs
// on with the game; the player's client tells in the head-up display how it
// ended: "Thank you!" once it has gone out, else why it failed.
class OverlayFeedback : public ContextOverlay {
public:
    OXA_DECLARE_CLASS()

    static constexpr uint32_t CLASS_ID = 0x5ceee251;
    static constexpr int TEXT_WIDTH = 600;
    static constexpr float TEXT_TOP = 250;

    OverlayFeedback();
    ~OverlayFeedback() override;

    void tickContents(double time, double dt) override;
    void drawContents() override;

    // Saves the screenshot, ends the traffic recording and starts the upload,
    // which the player's client follows.
    void send();
    void rebuildText();
    // Whether the player may type the character into a comment.
    static bool isAllowed(char16_t character);

    // None in a game without its data (a headless peer): it has no fonts
    // or pictures for them, and the overlay closes by the menu key only.
    MenuPanel* panel = nullptr;
    OxaBase* textBox = nullptr;
    MenuButton* sendButton = nullptr;
    MenuButton* cancelButton = nullptr;
    std::u16string comment;

private:
    void buildWidgets();
    void type(char16_t character);
};
