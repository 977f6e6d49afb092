#pragma once

#include "engine/media/FontQuad.h"
#include "game/app/GameFixture.h"

// A game whose resources are all registered, for the effects that look up
// their pictures and fonts by name.
class LoadedGameTest : public GameTest {
protected:
    void SetUp() override
    {
        startGame();
        loadEverything();
    }

    static FontQuad& font() { return *GLOBAL->fontSmall; }
};
