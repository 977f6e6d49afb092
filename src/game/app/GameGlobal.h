#pragma once

#include "engine/app/OxaGame.h"

#include <string>

class Context;
class OxaBase;
class Texture;

// The game's global state on top of the engine: created right after the
// engine object and destroyed right before it.
class Global : public OxaGame {
public:
    Global();
    ~Global() override;

    // The game's first initialisation on top of the engine: the class
    // registry, the data archive, the textures of the loader screen and the
    // mouse pointer, and the screen stack.
    void initPreLoader() override;

    // Its children are every loaded resource; deleting it frees them.
    OxaBase* resourceOwner = nullptr;
    // The first screen on the stack; the game deletes the screens it pushed.
    Context* loaderScreen = nullptr;

private:
    void mountDataArchive();
    // Owned by the resource owner and registered under the name, each skin
    // also as "name:index".
    void addTexture(Texture* texture, const std::u16string& name);
};

class GameGlobal : public Global {
public:
    GameGlobal() = default;
};

// The game, or null while there is none.
extern Global* GLOBAL;

// The data archive beside the program.
std::u16string getDataArchiveName();
