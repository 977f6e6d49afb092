#pragma once

#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/menu/MenuFixture.h"
#include "game/matchmaking/ContextNetManager.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "harness/SoloGame.h"

// A solo game of the loaded game as the menus start it, its ship alive and
// in the fight once the fixture is set up. The client role presents it.
class SoloGameTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        game->configuration.bAllowWingman = bAllowWingman;
        solo = new ContextNetManager(NetHost::GAME_LOCAL, false, false);
        screens().push(solo);
        for (int frame = 0; frame < 60 * 60 && !soloShipAlive(*solo->client); ++frame)
            stepPastStory(solo->client);
        ASSERT_TRUE(soloShipAlive(*solo->client));
    }

    GameController& hostController() { return *HeadlessGame::rootOf(*solo->server)->gameController; }

    bool bAllowWingman = false;
    ContextNetManager* solo = nullptr;
};
