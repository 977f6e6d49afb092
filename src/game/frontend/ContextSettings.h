#pragma once

#include "game/menu/ContextMenu.h"

#include <string>
#include <utility>
#include <vector>

class MenuButton;
class MenuCheckBox;

// The settings screens of the options menu. Every item edits its field of
// the settings record in place; the record reaches the disk with the user
// data.

// The switches of the game rules and aids.
class ContextGameplayOptions : public ContextMenu {
public:
    ContextGameplayOptions();
};

// Which input device's controls to edit.
class ContextControlsDevice : public ContextMenu {
public:
    ContextControlsDevice();

    void tickContents(double time, double dt) override;

    MenuButton* touchButton;
    MenuButton* keyboardButton;
    MenuButton* mouseButton;
    MenuButton* gamepadButton;
};

// The detail level and the way to the video options.
class ContextGraphicsOptions : public ContextMenu {
public:
    ContextGraphicsOptions();

    void tickContents(double time, double dt) override;

    MenuButton* advancedButton;
};

// Audio quality, volumes and muting; the volumes are heard at once.
class ContextSoundOptions : public ContextMenu {
public:
    ContextSoundOptions();

    void leave(bool bFinished) override;
};

// The display: applied only when the screen closes for good, which may
// restart the program.
class ContextAdvancedVideoOptions : public ContextMenu {
public:
    ContextAdvancedVideoOptions();

    void tickContents(double time, double dt) override;
    void leave(bool bFinished) override;

    // Each mode's name with its size. The current size comes first when the
    // mode list lacks it, so that closing without a choice keeps it.
    std::vector<std::u16string> modeNames;
    std::vector<std::pair<int, int>> modeSizes;
    int modeIndex = 0;
    MenuCheckBox* fullScreenBox;
    MenuCheckBox* letterboxBox;

private:
    void listModes();
};
