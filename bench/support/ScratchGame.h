#pragma once

#include "harness/HeadlessGame.h"
#include "support/ScratchFolder.h"

// A headless game whose log, settings and profiles go to a scratch user
// folder, made before the game and removed after it.
class ScratchGame : private ScratchFolder, public HeadlessGame {
public:
    explicit ScratchGame(const GameSetup& setup) : HeadlessGame(setup) {}
};
