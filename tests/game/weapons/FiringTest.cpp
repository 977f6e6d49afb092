#include "WeaponsFixture.h"

namespace {

// Two players over the local network: the first one's fire key is the only
// thing the test touches.
class FiringTest : public WeaponsTest {
protected:
    FiringTest() : WeaponsTest({.kind = GameSetup::Kind::NETWORK, .players = 2, .seed = 3}) {}
};

// The fire key, the ship's own machine gun, its shots, and a gromlet above
// the ship shot down on every peer, with the shots and the kill in the
// wave's record of every peer.
TEST_F(FiringTest, TheFireKeyShootsDownAnEnemyAboveTheShip)
{
    ASSERT_EQ(ship().getWeapon()->typeId, 7) << "every ship starts with the machine gun";
    const Vec3 at = shipPosition();
    Gromlet* gromlet = gromletAt(at.x, at.y + 150);
    const int id = gromlet->objectUID;
    // The wave's first kill comes early, so the early bird's bonus comes too.
    const int32_t points = gromlet->calcPoints(hostController().difficulty) +
                           PlayerInfo::bonusPoints(PlayerInfo::BONUS_EARLY_BIRD, 0, hostController().planet);
    holdFire(true);
    for (int frame = 0; frame < 5 * 60 && gromlet->isAlive(); ++frame)
        game.step();
    holdFire(false);
    EXPECT_FALSE(gromlet->isAlive()) << "five seconds of fire";
    EXPECT_LT(ship().getHeat(), 1.0f) << "the shots drew on the heat";
    // Moving objects (the shots, the gromlet's drop) trail on clients by a
    // network tick, so the peers are compared on what they must share.
    game.step(30);
    for (NetRole* peer : game.peers()) {
        const Stats& record = controller(*peer).waveStats;
        EXPECT_EQ(record.enemiesKilled, 1);
        EXPECT_GT(record.shotsFired, 1);
        EXPECT_GT(record.shotsImpacted, 0);
        EXPECT_EQ(peer->findObject(id), nullptr);
        EXPECT_EQ(HeadlessGame::rootOf(*peer)->listPlayers().front()->score, points) << "the shooter scores the kill";
    }
    EXPECT_EQ(controller(game.client(0)).waveStats.shotsFired, hostController().waveStats.shotsFired);
}

}  // namespace
