#pragma once

#include "engine/app/ContextManager.h"
#include "engine/app/Oxa.h"
#include "game/app/GameGlobal.h"
#include "game/app/Loader.h"
#include "support/FakeClock.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// An engine on the null display with the game on top, stepped a frame at a
// time the way the main loop ticks the screen stack.
class GameTest : public ::testing::Test {
protected:
    void startGame(bool bReleaseMode = true)
    {
        engine->bReleaseMode = bReleaseMode;
        game = std::make_unique<GameGlobal>();
        game->initPreLoader();
    }

    ContextManager& screens() { return *game->contextManager; }

    void frame() { screens().tickScreen(0, 0); }

    // The loader that initPreLoader pushed.
    Loader& gameLoader() { return dynamic_cast<Loader&>(*screens().firstChild); }

    // Runs the game's loader through its last step. A screen that comes up
    // over the loader (the language choice) holds it until the player
    // answers: the test fails then rather than waits for ever.
    void loadEverything()
    {
        Loader& loader = gameLoader();
        while (loader.stepCounter < loader.total) {
            frame();
            ASSERT_TRUE(loader.stepCounter >= loader.total || screens().getTop() == &loader)
                << "a screen waits for the player over the loader";
        }
    }

    // The screens on the stack, bottom first.
    std::vector<Context*> stack()
    {
        std::vector<Context*> list;
        for (BasicLink* node = screens().firstChild; node; node = node->next)
            list.push_back(static_cast<Context*>(node));
        return list;
    }

    // A new engine without a game, as after a restart of the program.
    void restartEngine()
    {
        game.reset();
        engine.reset();
        engine = std::make_unique<Oxa>(clock);
    }

    static std::string logText() { return readFileBytes(testUserFolder() + "Kestrov.log"); }

    FakeClock clock;
    std::unique_ptr<Oxa> engine = std::make_unique<Oxa>(clock);
    // Goes before the engine.
    std::unique_ptr<GameGlobal> game;
};
