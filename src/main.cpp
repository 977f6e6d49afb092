/*
 * Starts the program by handing runProgram a factory that makes the GameGlobal.
 */
#include "engine/app/ProgramEntry.h"
#include "game/app/GameGlobal.h"

int main(int argc, char** argv)
{
    return runProgram(argc, argv, [] { return std::make_unique<GameGlobal>(); });
}
