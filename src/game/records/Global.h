#pragma once

#include "engine/app/OxaGame.h"
#include "game/records/GameConfiguration.h"
#include "game/records/ProfileManager.h"

#include <cstdint>
#include <string>

class Context;
class ContextStarfieldBackground;
class FontQuad;
class GUItheme;
class OxaBase;
class Texture;

// What the whole game reads of its application object: created right after
// the engine object and destroyed right before it. It holds the settings
// record, the profiles, the screen stack, the menu layers, every loaded
// resource and the game's fonts; the program's top (`GameGlobal`) builds
// the screens and runs the start-up in two halves around the loader.
class Global : public OxaGame {
public:
    // Reads the settings record and the profiles.
    Global();
    // Saves the profiles, then the settings record with this run's play
    // time, once the top has deleted the screens, the layers and the
    // resources.
    ~Global() override;

    // Run by the loader's last step: the menu layers and the start-up
    // screens on the stack.
    virtual void initPostLoader() = 0;
    // Writes every user file: the profiles, the settings record (without
    // counting play time) and the engine's settings.
    void saveUserData();
    // Hands the settings record to the engine's devices: the frame rate, the
    // sound, the display (-1 keeps a size), the detail and the dead zone.
    void applyGameSettings(int width, int height);
    // The themes are made once loading has finished: a program that keeps
    // profiles alone has none of the pictures and sounds.
    bool hasGameData() const { return themeStandard != nullptr; }

    GameConfiguration configuration;
    ProfileManager profileManager;
    // Set by the loader; owned by the resource owner.
    FontQuad* fontTiny = nullptr;
    FontQuad* fontSmall = nullptr;
    FontQuad* fontSmallOutline = nullptr;
    FontQuad* fontMedium = nullptr;
    FontQuad* fontLarge = nullptr;
    // The two looks of the styled widgets, made once loading has finished;
    // the top owns them.
    GUItheme* themeStandard = nullptr;
    GUItheme* themeMinimal = nullptr;
    // The menus' background and foreground layers.
    ContextStarfieldBackground* starfieldBackground = nullptr;
    Context* menuForeground = nullptr;
    // Its children are every loaded resource; deleting it frees them.
    OxaBase* resourceOwner = nullptr;
    // The row the last finished game entered into the high-score table, -1
    // for none.
    int32_t lastHighScoreRow = -1;

protected:
    // Lists the stored sizes of the saved records on the console.
    void printRecordSizes();
    void handSettingsToScreens();
};

// The game, or null while there is none.
extern Global* GLOBAL;

// The settings the players read: the game's own, or the defaults in a game
// without the application (headless games).
const GameConfigurationFields& playerSettings();
