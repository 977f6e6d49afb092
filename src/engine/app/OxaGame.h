#pragma once

#include <functional>
#include <memory>
#include <string>

class ContextManager;

// What the engine needs of the game that runs on it. The program hands the
// engine a way to build its game; the engine builds it right after itself
// and destroys it right before itself.
class OxaGame {
public:
    OxaGame() = default;
    virtual ~OxaGame() = default;
    OxaGame(const OxaGame&) = delete;
    OxaGame& operator=(const OxaGame&) = delete;

    // The game's first initialisation on top of the engine; it leaves the
    // root of its screens in contextManager.
    virtual void initPreLoader() = 0;

    // The root of every screen; the main loop runs its frames on it.
    ContextManager* contextManager = nullptr;
    // A web page to open once the program has shut down; empty for none.
    std::u16string exitWebAddress;
};

using GameFactory = std::function<std::unique_ptr<OxaGame>()>;
