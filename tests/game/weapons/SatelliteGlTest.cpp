/*
 * Plays a solo game on the OpenGL device, puts satellites on the ship's docks and beside it, and
 * checks that the picture is not black and that two satellites have mounted. The host creates the
 * satellites, the game is stepped, and only then is the screen drawn and the docks counted.
 */
#include "game/core/Dock.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerObject.h"
#include "game/frontend/GlScreenFixture.h"
#include "game/menu/MenuFixture.h"
#include "game/matchmaking/ContextNetManager.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/weapons/Satellite.h"
#include "harness/SoloGame.h"

#include <string>
#include <vector>

namespace {

// A solo game of the loaded game drawn on the OpenGL device, with
// satellites put next to the ship by the test on the host.
class SatelliteGlTest : public GlScreenTest<MenuTest> {};

TEST_F(SatelliteGlTest, DockedAndFreeSatellitesAreDrawnBesideTheShip)
{
    auto* solo = new ContextNetManager(NetHost::GAME_LOCAL, false, false);
    screens().push(solo);
    for (int frame = 0; frame < 60 * 60 && !soloShipAlive(*solo->server); ++frame)
        stepPastStory(solo->client);
    PlayerObject* ship = soloShipOf(*solo->server);
    ASSERT_NE(ship, nullptr);
    GameController& host = *solo->server->getGameRoot()->gameController;
    {
        RoleScope scope(*solo->server);
        std::vector<Vec3> places;
        // Each enabled dock gets a satellite exactly on its place, and two more go 150 to either
        // side of the ship. The type counts up, so no two are alike.
        for (BasicLink* link = ship->docks->firstChild; link; link = link->next) {
            const auto* dock = static_cast<Dock*>(static_cast<OxaBase*>(link));
            if (!dock->bDisabled)
                places.push_back(dock->position);
        }
        places.push_back(ship->position + Vec3(-150, 120, 0));
        places.push_back(ship->position + Vec3(150, 120, 0));
        int type = 0;
        for (const Vec3& at : places) {
            Satellite* satellite = Satellite::createByType(type++);
            GameController::registerNew(satellite);
            satellite->rpc_local_spawn(at.x, at.y, Unsent(0));
            satellite->rpc_local_netPostReplicate();
            satellite->rpc_local_netPostInitialState();
            host.freeSatellites->rpc_local_addChild(satellite);
            satellite->rpc_local_setMotion(at.x, at.y, Unsent(at.z), 0.0f, 0.0f, Unsent(0));
        }
    }
    // Nothing above installs a satellite. Those lying on the docks have to mount by themselves
    // during these steps.
    step(60);
    const std::vector<uint32_t> pixels = draw(screens());
    keep(pixels, "satellites");
    // The mask drops alpha, so an opaque black pixel counts as dark. More than a twentieth of the
    // picture must be lit.
    int lit = 0;
    for (uint32_t argb : pixels)
        lit += (argb & 0xFFFFFF) != 0 ? 1 : 0;
    EXPECT_GT(lit, int(pixels.size() / 20)) << "a drawn game, not a black screen";
    int docked = 0;
    for (BasicLink* link = ship->docks->firstChild; link; link = link->next)
        docked += static_cast<Dock*>(static_cast<OxaBase*>(link))->getSatellite() ? 1 : 0;
    EXPECT_EQ(docked, 2);
}

}  // namespace
