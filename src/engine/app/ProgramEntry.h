#pragma once

#include "engine/app/OxaGame.h"
#include "platform/Clock.h"

struct SDL_Window;

namespace platform {
class AppWindow;
}

// Set by the game when the engine and the game are to be built again after
// the current frame (a change of language); cleared by the idle step.
extern bool bRestartRequested;

// How the engine builds the game; runProgram sets it.
void setGameFactory(GameFactory factory);
// The game, or null while there is none.
OxaGame* currentGame();

// Builds the engine, then the game on top of it.
void createOXA(SDL_Window* window, const platform::ClockSource& clock = platform::systemClock());
// Destroys the game, then the engine; nothing for what does not exist.
void deleteOXA();
// What the message loop does whenever no event waits: builds engine and game
// once the window is in front, runs one frame, rebuilds both on request.
// False when the program is to end.
bool idleStep(platform::AppWindow& window);

// The process entry: crash handler, command line, single instance, window and
// message loop. Returns the process exit code.
int runProgram(int argc, char** argv, GameFactory makeGame);
