#pragma once

#include "game/records/Global.h"

// The game's global object at the program's top: it runs the start-up in two
// halves around the loader, builds the first screens and deletes the
// screens, the layers and the resources before the records are saved.
class GameGlobal : public Global {
public:
    GameGlobal() = default;
    ~GameGlobal() override;

    // The class registry, the data archive, the loader's own textures, the
    // screen stack and the loader on it.
    void initPreLoader() override;
    void initPostLoader() override;

private:
    // The main menu: the screen that lies under the start-up screens.
    void pushFirstContexts();
};
