#pragma once

#include <string>

class Context;
class ContextManager;
class OxaBase;
class Texture;

// The game's global state on top of the engine: created right after the
// engine object and destroyed right before it.
class Global {
public:
    Global() = default;
    virtual ~Global();
    Global(const Global&) = delete;
    Global& operator=(const Global&) = delete;

    // The game's first initialisation on top of the engine: the class
    // registry, the data archive, the textures of the loader screen and the
    // mouse pointer, and the screen stack.
    void initPreLoader();

    // The root of every screen; the main loop runs its frames on it.
    ContextManager* contextManager = nullptr;
    // Its children are every loaded resource; deleting it frees them.
    OxaBase* resourceOwner = nullptr;
    // The first screen on the stack; the game deletes the screens it pushed.
    Context* loaderScreen = nullptr;
    // A web page to open once the program has shut down; empty for none.
    std::u16string exitWebAddress;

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
