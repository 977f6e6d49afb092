#include "WeaponsFixture.h"

#include "game/weapons/BulletBolt.h"
#include "game/weapons/SuperWeapon.h"

#include <vector>

namespace {

constexpr int UNLOCKABLE_ALTERNATIVE_SUPER = 5;
// The first player's missile key: Return.
constexpr int KEY_MISSILE = 28;
constexpr int KEY_DOWN = 208;

// Two players over the local network; the first one launches from the
// bottom of the field, away from its centre where missiles blow up.
class SuperWeaponTest : public WeaponsTest {
protected:
    SuperWeaponTest() : WeaponsTest({.kind = GameSetup::Kind::NETWORK, .players = 2, .seed = 5}) {}

    void SetUp() override
    {
        WeaponsTest::SetUp();
        game.input(0).holdKey(KEY_DOWN);
        game.step(60);
        game.input(0).releaseKey(KEY_DOWN);
        game.step(10);
        ASSERT_GT(shipPosition().length(), 150.0f);
    }

    void giveMissiles(int32_t count)
    {
        RoleScope scope(game.host());
        hostPlayer()->rpc_local_setMissiles(count);
    }
    void holdMissile(bool bHeld)
    {
        if (bHeld)
            game.input(0).holdKey(KEY_MISSILE);
        else
            game.input(0).releaseKey(KEY_MISSILE);
    }
    // Holds the missile key until the launch shows on the host.
    template <class Done>
    void pressMissileUntil(Done&& done)
    {
        holdMissile(true);
        for (int frame = 0; frame < 10 && !done(); ++frame)
            game.step();
        holdMissile(false);
    }
    template <class Carrier>
    std::vector<Carrier*> carriers()
    {
        std::vector<Carrier*> found;
        for (GameObject* shot : shots())
            if (auto* carrier = dynamic_cast<Carrier*>(shot))
                found.push_back(carrier);
        return found;
    }
    // An enemy bolt standing in the enemy shots.
    BulletBolt* enemyShotAt(float x, float y)
    {
        return launch<BulletBolt1>(hostController().enemyShots, [&](BulletBolt1& bolt) {
            bolt.rpc_local_fire(x, y, 0.0f, 0.0f, 0.0f);
        });
    }
};

// One press spends one missile and launches one carrier, however long it
// is held; without missiles a press does nothing.
TEST_F(SuperWeaponTest, APressLaunchesOneMissileWhileMissilesAreLeft)
{
    giveMissiles(0);
    game.step();
    holdMissile(true);
    game.step(5);
    holdMissile(false);
    game.step(5);
    EXPECT_TRUE(carriers<SuperMissile>().empty());

    giveMissiles(2);
    game.step();
    const int32_t usedBefore = hostController().waveStats.missilesUsed;
    holdMissile(true);
    game.step(30);
    holdMissile(false);
    EXPECT_EQ(carriers<SuperMissile>().size(), 1u);
    EXPECT_EQ(hostController().waveStats.missilesUsed, usedBefore + 1);
    game.step(10);
    for (NetRole* peer : game.peers()) {
        EXPECT_EQ(HeadlessGame::rootOf(*peer)->listPlayers().front()->missiles, 1);
        EXPECT_EQ(controller(*peer).waveStats.missilesUsed, usedBefore + 1);
    }
}

// The missile flies to the field's centre and blows up there: the enemy
// shots go and every enemy in the field is hit once, on every peer. The
// blast's one call carries the damage too: every peer makes the damage
// call inside it, so the host sends no call of its own for it.
TEST_F(SuperWeaponTest, TheMissileBlowsUpAtTheCentreHittingEveryEnemyOnceOnEveryPeer)
{
    const Vec3 at = shipPosition();
    TestEnemy* near = enemyAt(at.x + 100, at.y + 100, 20);
    TestEnemy* far = enemyAt(-at.x, -at.y, 20);
    Gromlet* gromlet = gromletAt(at.x - 100, at.y + 200);
    const int gromletId = gromlet->objectUID;
    enemyShotAt(at.x + 200, 0);
    giveMissiles(1);
    game.step();
    ASSERT_FALSE(shots(hostController().enemyShots).empty());
    pressMissileUntil([&] { return !carriers<SuperMissile>().empty(); });
    std::vector<SuperMissile*> launched = carriers<SuperMissile>();
    ASSERT_EQ(launched.size(), 1u);
    const int missileId = launched[0]->objectUID;
    int damageCalls = 0;
    for (int frame = 0; frame < 10 * 60 && game.host().findObject(missileId); ++frame)
        damageCalls += callsSent(GameController::RPC_local_damageAllEnemies::classRecord, 1);
    ASSERT_EQ(game.host().findObject(missileId), nullptr) << "the missile ends";
    EXPECT_EQ(damageCalls, 0);
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(near->hits[0].amount, 10000);
    EXPECT_LT(Vec3(near->hits[0].x, near->hits[0].y, 0).length(), 64.0f) << "the blast is at the centre";
    EXPECT_EQ(far->hits.size(), 1u);
    EXPECT_TRUE(shots(hostController().enemyShots).empty());
    game.step(30);
    for (NetRole* peer : game.peers()) {
        EXPECT_EQ(peer->findObject(gromletId), nullptr);
        EXPECT_EQ(controller(*peer).waveStats.enemiesKilled, 1);
        EXPECT_TRUE(shots(controller(*peer).enemyShots).empty());
    }
}

// The first player leaves while its missile and its last shots fly: the
// blast still kills, no one scores for it, and the game goes on on every
// peer that stays.
TEST_F(SuperWeaponTest, APlayerWhoLeavesWithAMissileInFlightEndsNoGame)
{
    const Vec3 at = shipPosition();
    const int gromletId = gromletAt(at.x - 100, at.y + 200)->objectUID;
    giveMissiles(1);
    holdFire(true);
    game.step(10);
    pressMissileUntil([&] { return !carriers<SuperMissile>().empty(); });
    holdFire(false);
    ASSERT_EQ(carriers<SuperMissile>().size(), 1u);
    const int missileId = carriers<SuperMissile>()[0]->objectUID;
    PlayerInfo* stays = HeadlessGame::rootOf(game.host())->listPlayers().back();
    const int32_t scoreBefore = stays->score;

    game.endClient(0);
    for (int tick = 0; tick < 10 * 20 && game.host().findObject(missileId); ++tick)
        ASSERT_EQ(game.runInAgreement(1), "") << tick;
    ASSERT_EQ(game.host().findObject(missileId), nullptr) << "the missile ends";
    EXPECT_EQ(HeadlessGame::rootOf(game.host())->countPlayers(), 1);
    EXPECT_EQ(game.runInAgreement(20), "");
    for (NetRole* peer : game.peers()) {
        EXPECT_EQ(peer->findObject(gromletId), nullptr);
        EXPECT_EQ(controller(*peer).waveStats.enemiesKilled, 1);
    }
    EXPECT_EQ(stays->score, scoreBefore);
}

// With the alternative unlocked a mine stays where it was dropped and
// blows up a second later; the missile counts as used at the launch.
TEST_F(SuperWeaponTest, AMineBlowsUpWhereItWasDroppedASecondLater)
{
    for (NetRole* peer : game.peers())
        controller(*peer).unlockables[UNLOCKABLE_ALTERNATIVE_SUPER] = true;
    const Vec3 at = shipPosition();
    TestEnemy* enemy = enemyAt(at.x, at.y + 300, 20);
    giveMissiles(1);
    game.step();
    const int32_t usedBefore = hostController().waveStats.missilesUsed;
    pressMissileUntil([&] { return !carriers<SuperMine>().empty(); });
    std::vector<SuperMine*> dropped = carriers<SuperMine>();
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_TRUE(carriers<SuperMissile>().empty());
    const Vec3 droppedAt = dropped[0]->position;
    EXPECT_LT((droppedAt - shipPosition()).length(), 20.0f) << "under the ship";
    EXPECT_EQ(hostController().waveStats.missilesUsed, usedBefore + 1);
    game.step(55);
    EXPECT_TRUE(enemy->hits.empty()) << "not before its second";
    game.step(10);
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(enemy->hits[0].x, droppedAt.x) << "the mine never moved";
    EXPECT_EQ(enemy->hits[0].y, droppedAt.y);
    EXPECT_TRUE(carriers<SuperMine>().empty());
}

}  // namespace
