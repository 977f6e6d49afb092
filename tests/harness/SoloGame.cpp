/*
 * Looks up the first listed player of a role's game, then its ship and the ship's state, each
 * helper resting on the one before. Whatever is missing gives null or false, so a test may ask
 * before the game is up.
 */
#include "harness/SoloGame.h"

#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/cutscenes/OverlayStack.h"

GameSetup menuSoloGame(int startWave)
{
    return {.startWave = startWave, .bApplication = true};
}

PlayerInfo* soloPlayerOf(const NetRole& role)
{
    const MyRootObject* root = HeadlessGame::rootOf(role);
    if (!root || root->listPlayers().empty())
        return nullptr;
    return root->listPlayers().front();
}

PlayerObject* soloShipOf(const NetRole& role)
{
    const PlayerInfo* player = soloPlayerOf(role);
    return player ? player->getShip() : nullptr;
}

bool soloShipAlive(const NetRole& role)
{
    const PlayerObject* ship = soloShipOf(role);
    return ship && ship->state == PlayerObject::STATE_ALIVE;
}

bool playsStoryScene(const NetRole& role)
{
    const MyRootObject* root = HeadlessGame::rootOf(role);
    // The cast gives null both without an overlay and for one of another kind.
    const auto* story = root ? dynamic_cast<const OverlayStack*>(root->contextOverlay) : nullptr;
    return story && story->headScene();
}
