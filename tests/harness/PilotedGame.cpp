/*
 * Flies each player of a network game with a pilot, setting the keys of all before the game steps.
 * The pilots stand in player order, so a player who joins later needs its pilot before another
 * joins or the last leaves.
 */
#include "harness/PilotedGame.h"

PilotedGame::PilotedGame(const GameSetup& setup) : game(setup) {}

bool PilotedGame::join(double seconds)
{
    if (!game.join(seconds))
        return false;
    for (int player = 0; player < game.clientCount(); ++player)
        pilots.emplace_back(game, player);
    return true;
}

void PilotedGame::pilotNewestPlayer()
{
    pilots.emplace_back(game, game.clientCount() - 1);
}

void PilotedGame::endLastPlayer()
{
    pilots.pop_back();
    game.endClient(game.clientCount() - 1);
}

void PilotedGame::fly()
{
    for (Pilot& pilot : pilots)
        pilot.fly();
}

std::string PilotedGame::flyAndCompare()
{
    fly();
    if (std::string difference = game.stepAndCompare(); !difference.empty())
        return difference;
    // Drops are looked at only when the copies agree; index 0 is reported as player 1.
    if (const std::vector<int> dropped = game.droppedClients(); !dropped.empty())
        return "player " + std::to_string(dropped.front() + 1) + " was dropped";
    return "";
}
