#include "WeaponsFixture.h"

#include "engine/object/ExecutionGuard.h"
#include "game/app/GameGlobal.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/records/ProfileData.h"
#include "harness/HeadlessGame.h"
#include "game/weapons/WeaponContinuous.h"
#include "game/weapons/WeaponFork.h"
#include "game/weapons/WeaponGatling.h"
#include "game/weapons/WeaponIon.h"
#include "game/weapons/WeaponLaser.h"
#include "game/weapons/WeaponMachineGun.h"
#include "game/weapons/WeaponNeutron.h"
#include "game/weapons/WeaponSwarm.h"
#include "support/FakeClock.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A weapon with the given interval and heat that notes what the trigger
// rule asks of it.
class CountingWeapon : public Weapon {
public:
    CountingWeapon()
    {
        fireInterval = 0.3;
        heatPerShot = 0.2f;
    }
    void fire() override { shotTimes.push_back(lastTick); }
    void startFiring() override { ++starts; }
    void stopFiring() override { ++stops; }
    void tick(double time, double dt) override
    {
        lastTick = time;
        Weapon::tick(time, dt);
    }

    std::vector<double> shotTimes;
    double lastTick = 0;
    int starts = 0;
    int stops = 0;
};

// Holds the real fire key for the listed frames of 1/60 s and notes the
// game time of every shot of a weapon on the host's ship, whose reserve
// does not refill so that the heat is plain to count.
class TriggerTest : public WeaponsTest {
protected:
    void SetUp() override
    {
        WeaponsTest::SetUp();
        // The host's alone: the trigger rule runs only there.
        installed = ship().weapon;
        weapon = new CountingWeapon;
        weapon->GameObject::local_setOwner(hostPlayer());
        ship().weapon = weapon;
        ship().heatRefill = 0;
    }
    void TearDown() override
    {
        ship().weapon = installed;
        delete weapon;
    }
    void hold(bool bHeld, int frames)
    {
        holdFire(bHeld);
        game.step(frames);
    }
    // The press reaches the host over the player's input.
    void pressUntilTheFirstShot()
    {
        holdFire(true);
        for (int frame = 0; frame < 10 && weapon->shotTimes.empty(); ++frame)
            game.step();
        ASSERT_EQ(weapon->shotTimes.size(), 1u);
    }
    void setHeat(float heat, bool bOverheated)
    {
        RoleScope scope(game.host());
        ship().rpc_local_setHeat(heat);
        ship().rpc_local_setOverheated(bOverheated);
    }
    // Each gap between shots lies between the least time and one frame
    // later: the shot comes on the first frame that reaches it.
    void expectGaps(double least) const
    {
        for (size_t i = 1; i < weapon->shotTimes.size(); ++i) {
            const double gap = weapon->shotTimes[i] - weapon->shotTimes[i - 1];
            EXPECT_GE(gap, least - 1e-9) << i;
            EXPECT_LE(gap, least + HeadlessGame::FRAME + 1e-6) << i;
        }
    }

    Weapon* installed = nullptr;
    CountingWeapon* weapon = nullptr;
};

TEST_F(TriggerTest, AHeldTriggerFiresAtThePressAndThenOncePerInterval)
{
    pressUntilTheFirstShot();
    // The heat travels to every peer, the host included, as a 16-bit float.
    constexpr float HALF_FLOAT_STEPS = 0.002f;
    EXPECT_NEAR(ship().getHeat(), 0.9f, HALF_FLOAT_STEPS) << "the first shot of a press costs half the heat";
    hold(true, 40);
    ASSERT_EQ(weapon->shotTimes.size(), 3u);
    expectGaps(0.3);
    EXPECT_NEAR(ship().getHeat(), 0.5f, HALF_FLOAT_STEPS) << "held shots cost the full heat";
    EXPECT_EQ(weapon->starts, 1);
    EXPECT_EQ(weapon->stops, 0);
}

TEST_F(TriggerTest, ANewPressWaitsForTheRetriggerDelayAndAReleaseBeforeItFiresNothing)
{
    pressUntilTheFirstShot();
    hold(false, 2);
    hold(true, 2);
    EXPECT_EQ(weapon->shotTimes.size(), 1u) << "0.15 s have not passed";
    hold(false, 1);
    EXPECT_EQ(weapon->shotTimes.size(), 1u);
    hold(true, 6);
    // The press held on fires once 0.15 s have passed since the first shot.
    ASSERT_EQ(weapon->shotTimes.size(), 2u);
    expectGaps(0.15);
}

TEST_F(TriggerTest, AnOverheatedShipStopsTheWeaponOnceAndFiresNothing)
{
    pressUntilTheFirstShot();
    setHeat(0, true);
    hold(true, 60);
    EXPECT_EQ(weapon->shotTimes.size(), 1u);
    EXPECT_EQ(weapon->stops, 1);
    setHeat(1, false);
    hold(true, 1);
    EXPECT_EQ(weapon->shotTimes.size(), 2u) << "holding on counts as a new press";
    EXPECT_EQ(weapon->starts, 2);
}

TEST_F(TriggerTest, ClientsLeaveTheTriggerToTheHost)
{
    RoleScope scope(game.client(0));
    PlayerInfo* player = HeadlessGame::rootOf(game.client(0))->listPlayers().front();
    player->buttons[BUTTON_FIRE].held = true;
    auto copy = std::make_unique<CountingWeapon>();
    copy->GameObject::local_setOwner(player);
    copy->tick(10, 1.0 / 60);
    EXPECT_TRUE(copy->shotTimes.empty());
}

// The weapon types and their constants; a type from outside the table is
// refused.
TEST(WeaponTypesTest, EachTypeHasItsClassIntervalAndHeat)
{
    FakeClock clock;
    Oxa engine{clock};
    const struct {
        int32_t type;
        const RuntimeClass* record;
        double interval;
        float heat;
    } cases[] = {
        {0, &WeaponIon::classRecord, 0.25, 0.125f},
        {1, &WeaponNeutron::classRecord, 0.35, 0.15f},
        {2, &WeaponLaser::classRecord, 0.35, 0.175f},
        {3, &WeaponGatling::classRecord, 0.095, 0.05f},
        {4, &WeaponLightning::classRecord, 0.17, 0.085f},
        {5, &WeaponPlasma::classRecord, 0.2, 0.13f},
        {6, &WeaponFork::classRecord, 0.3, 0.125f},
        {7, &WeaponMachineGun::classRecord, 1.0, 0.0f},
        {8, &WeaponSwarm::classRecord, 1.0, 0.0f},
        {9, &WeaponCrazy::classRecord, 0.1, 0.055f},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Weapon> weapon(Weapon::createByType(c.type));
        ASSERT_NE(weapon, nullptr) << c.type;
        EXPECT_EQ(weapon->getClass(), c.record) << c.type;
        EXPECT_EQ(weapon->typeId, c.type);
        EXPECT_EQ(weapon->fireInterval, c.interval) << c.type;
        EXPECT_EQ(weapon->heatPerShot, c.heat) << c.type;
        EXPECT_EQ(weapon->getPowerLevel(), -1);
    }
    for (const int32_t type : {-1, 10, 0x7FFFFFFF})
        EXPECT_EQ(Weapon::createByType(type), nullptr) << type;
}

// Once a second of game time a local game adds the ship's weapon, its
// power and the frame rate (0 without a display) to the profile's record
// of the wave; a network game never does.
TEST(WeaponUsageTest, ALocalGameSamplesTheWeaponOnceASecond)
{
    const struct {
        const char* name;
        GameSetup::Kind kind;
        bool bSampled;
    } cases[] = {
        {"solo", GameSetup::Kind::SOLO, true},
        {"network", GameSetup::Kind::NETWORK, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame game({.kind = c.kind, .bApplication = true});
        ASSERT_TRUE(game.join());
        const GameController& host = *HeadlessGame::rootOf(game.host())->gameController;
        const Weapon* weapon = HeadlessGame::rootOf(game.host())->listPlayers().front()->getShip()->getWeapon();
        ASSERT_NE(weapon, nullptr);
        const Stats& record =
            game.application().profileManager.getCurrentProfile().waveStats[size_t(host.difficulty)][size_t(
                host.waveIndex)];
        const Stats before = record;
        game.step(int(3.5 / HeadlessGame::FRAME));
        const int32_t samples = record.furtherCounters.back() - before.furtherCounters.back();
        if (c.bSampled) {
            EXPECT_GE(samples, 3);
            EXPECT_LE(samples, 4);
        } else {
            EXPECT_EQ(samples, 0);
        }
        EXPECT_EQ(record.furtherCounters[size_t(weapon->typeId)] - before.furtherCounters[size_t(weapon->typeId)],
                  samples);
        EXPECT_DOUBLE_EQ(record.furtherTotals[1] - before.furtherTotals[1], samples * weapon->getPowerLevel());
    }
}

// The host of a local game writes every level above 0 into the profile's
// record as it changes, down as well as up; a network game leaves the
// record to its savegames.
TEST(WeaponPowerRecordTest, TheHostOfALocalGameKeepsEveryLevelAbove0)
{
    const struct {
        const char* name;
        GameSetup::Kind kind;
        int32_t afterFive, afterThree, afterZero;
    } cases[] = {
        {"solo", GameSetup::Kind::SOLO, 5, 3, 3},
        {"network", GameSetup::Kind::NETWORK, 9, 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame game({.kind = c.kind, .bApplication = true});
        ASSERT_TRUE(game.join());
        ProfileData& profile = game.application().profileManager.getCurrentProfile();
        profile.weaponPowerRecord = 9;
        PlayerObject* ship = HeadlessGame::rootOf(game.host())->listPlayers().front()->getShip();
        ASSERT_NE(ship, nullptr);
        const auto install = [&](int32_t level) {
            RoleScope scope(game.host());
            ship->rpc_local_installWeapon(0, level);
        };
        install(5);
        game.step(10);
        EXPECT_EQ(profile.weaponPowerRecord, c.afterFive);
        install(3);
        game.step(10);
        EXPECT_EQ(profile.weaponPowerRecord, c.afterThree);
        install(0);
        game.step(10);
        EXPECT_EQ(profile.weaponPowerRecord, c.afterZero);
    }
}

TEST_F(WeaponsTest, InstallingPassesThroughLevelZeroToTheLevelAsked)
{
    arm(7, 5);
    EXPECT_EQ(ship().getWeapon()->getPowerLevel(), 5);
    EXPECT_EQ(ship().getWeapon()->getPlayerOwner(), hostPlayer());
    game.step(10);
    for (int i = 0; i < game.clientCount(); ++i) {
        const auto* copy = on(game.client(i), ship().getWeapon());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getPowerLevel(), 5);
    }
}

}  // namespace
