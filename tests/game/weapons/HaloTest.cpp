#include "WeaponsFixture.h"

#include "game/weapons/AddonHalo.h"
#include "game/weapons/BulletBolt.h"

#include <vector>

namespace {

class HaloTest : public WeaponsTest {
protected:
    HaloTest() { bShedHalo = false; }

    std::vector<AddonHalo*> halos(NetRole& peer)
    {
        std::vector<AddonHalo*> found;
        const PlayerObject* copy = on(peer, &ship());
        for (BasicLink* link = copy->addons->firstChild; link; link = link->next)
            if (auto* halo = dynamic_cast<AddonHalo*>(static_cast<OxaBase*>(link)); halo && !link->bDead)
                found.push_back(halo);
        return found;
    }
    // A still enemy bolt on the ship.
    void boltOnShip()
    {
        const Vec3 at = shipPosition();
        launch<BulletBolt1>(hostController().enemyShots,
                            [&](BulletBolt1& bolt) { bolt.rpc_local_fire(at.x, at.y, 0.0f, 0.0f, 0.0f); });
    }
};

// A ship that enters the field is protected for three seconds from its
// entry; a hit then does nothing, a hit afterwards kills.
TEST_F(HaloTest, AShipEnteringTheFieldIsProtectedForThreeSeconds)
{
    ASSERT_EQ(halos(game.host()).size(), 1u) << "the ship flew in at the fixture's start";
    const AddonHalo& halo = *halos(game.host())[0];
    EXPECT_TRUE(halo.bShieldsShip);
    EXPECT_TRUE(halo.bDrawnBehind);
    EXPECT_NEAR(halo.timeLeft, 2.0, 0.05) << "a second of it went on flying in";
    game.step(10);
    for (NetRole* peer : game.peers())
        EXPECT_EQ(halos(*peer).size(), 1u);

    boltOnShip();
    game.step(5);
    EXPECT_EQ(ship().state, PlayerObject::STATE_ALIVE) << "the halo shields the ship";
    game.step(2 * 60);
    EXPECT_TRUE(halos(game.host()).empty());
    game.step(10);
    for (NetRole* peer : game.peers())
        EXPECT_TRUE(halos(*peer).empty()) << "the removal reaches every peer";

    boltOnShip();
    game.step(5);
    EXPECT_NE(ship().state, PlayerObject::STATE_ALIVE) << "without the halo a hit kills";
}

}  // namespace
