#pragma once

#include "game/menu/ContextMenu.h"

#include <cstdint>

class MenuButton;

// The local "Hall of Fame": the ten rows of the settings record, best first,
// with the row the last finished game entered pulsing green.
class ContextHighScores : public ContextMenu {
public:
    ContextHighScores();

    void tickContents(double time, double dt) override;
    void drawContents() override;

    uint32_t highlightColour = 0xFFFFFFFF;
    MenuButton* optionsButton;

private:
    void drawRow(int row, float y);
};

// The world-wide table, the upload of the local scores and the reset of the
// table.
class ContextHighScoreOptions : public ContextMenu {
public:
    ContextHighScoreOptions();

    void tickContents(double time, double dt) override;

    MenuButton* resetButton;
    MenuButton* uploadButton;
};
