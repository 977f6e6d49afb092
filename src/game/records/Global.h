#pragma once

#include "engine/app/OxaGame.h"
#include "game/records/GameConfiguration.h"
#include "game/records/ProfileManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Context;
class ContextStarfieldBackground;
class FontQuad;
class GUItheme;
class OxaBase;
class Texture;

// The game's application object on top of the engine: created right after
// the engine object and destroyed right before it. It owns the settings
// record, the profiles, the screen stack, the menu layers, every loaded
// resource and the game's fonts, and runs the start-up in two halves around
// the loader.
class Global : public OxaGame {
public:
    // Reads the settings record and the profiles.
    Global();
    // Deletes the screens, the layers and the resources, then saves the
    // settings record with this run's play time and the profiles.
    ~Global() override;

    // The class registry, the data archive, the loader's own textures, the
    // screen stack and the loader on it.
    void initPreLoader() override;
    // Run by the loader's last step: the menu layers and the start-up
    // screens on the stack.
    void initPostLoader();
    // The screens that lie under the start-up screens.
    virtual void pushFirstContexts() = 0;
    // Writes every user file: the profiles, the settings record (without
    // counting play time) and the engine's settings.
    void saveUserData();
    // Hands the settings record to the engine's devices: the frame rate, the
    // sound, the display (-1 keeps a size), the detail and the dead zone.
    void applyGameSettings(int width, int height);

    GameConfiguration configuration;
    ProfileManager profileManager;
    // Set by the loader; owned by the resource owner.
    FontQuad* fontTiny = nullptr;
    FontQuad* fontSmall = nullptr;
    FontQuad* fontSmallOutline = nullptr;
    FontQuad* fontMedium = nullptr;
    FontQuad* fontLarge = nullptr;
    // The two looks of the styled widgets, made once loading has finished.
    std::unique_ptr<GUItheme> themeStandard;
    std::unique_ptr<GUItheme> themeMinimal;
    // The menus' background and foreground layers.
    ContextStarfieldBackground* starfieldBackground = nullptr;
    Context* menuForeground = nullptr;
    // Its children are every loaded resource; deleting it frees them.
    OxaBase* resourceOwner = nullptr;
    // The row the last finished game entered into the high-score table, -1
    // for none.
    int32_t lastHighScoreRow = -1;
    // Shows a web page or a local document in the user's browser while the
    // game runs on; tests put a recorder in its place.
    std::function<void(const std::u16string&)> openWebAddress;

private:
    void printRecordSizes();
    void handSettingsToScreens();
};

class GameGlobal : public Global {
public:
    GameGlobal() = default;

    // The main menu.
    void pushFirstContexts() override;
};

// The game, or null while there is none.
extern Global* GLOBAL;
