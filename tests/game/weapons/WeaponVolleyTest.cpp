/*
 * Pins down what each weapon type fires at chosen power levels: the class, place and turn of each
 * projectile, and for most weapons the interval and heat too. Each new shot is turned into a line
 * of text in the ship's frame, so a volley compares as a list of strings and a failure prints
 * readable rows. volley() arms the ship anew and fires once, which shows a weapon's first volley;
 * armAt() followed by several fire() calls shows what a weapon carries over from one volley to the
 * next. The game is not stepped in between, so shots are read as they were launched.
 */
#include "WeaponsFixture.h"

#include "engine/object/Packet.h"
#include "game/weapons/BulletSwarm.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <numbers>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Up as a call's 16-bit heading carries it: every peer fires at that.
const float UP = halfToFloat(floatToHalf(std::numbers::pi_v<float> / 2));

// One volley's projectiles as "class forward left turn" in the ship frame
// of a ship at the origin facing up, in creation order.
class VolleyTest : public WeaponsTest {
protected:
    std::vector<std::string> volley(int32_t type, int32_t level)
    {
        armAt(type, level);
        return fire();
    }
    void armAt(int32_t type, int32_t level) { arm(type, level); }
    std::vector<std::string> fire()
    {
        // Shots of earlier volleys are still in the list, so only those from this index on belong
        // to the new one. This relies on new shots being added at the end and on no frame passing
        // that could remove old ones.
        const size_t before = shots().size();
        {
            // The inner block gives up the host's role before the shots are read.
            RoleScope scope(game.host());
            ship().getWeapon()->rpc_local_fire(0.0f, 0.0f, 0.0f, UP);
        }
        std::vector<std::string> found;
        const std::vector<GameObject*> all = shots();
        for (size_t i = before; i < all.size(); ++i)
            found.push_back(describe(*all[i]));
        return found;
    }
    static std::string describe(GameObject& shot)
    {
        Vec3 at = shot.position;
        // A swarm missile is described by its startPosition, not by its current position.
        if (auto* missile = dynamic_cast<BulletSwarm*>(&shot))
            at = missile->startPosition;
        // Projects the place onto the ship's heading and onto the direction a quarter turn to its
        // left. With the ship facing up, a shot near x = 10, y = -5 reads as forward -5, left -10:
        // behind the ship and to its right.
        const float forward = at.x * std::cos(UP) + at.y * std::sin(UP);
        const float left = at.y * std::cos(UP) - at.x * std::sin(UP);
        char text[128];
        // Many shot classes are registered under a number, not their name.
        char* name = abi::__cxa_demangle(typeid(shot).name(), nullptr, nullptr, nullptr);
        // Adding 0.0 turns a rounded -0 into 0, which %g would otherwise print as "-0" and so
        // break the comparison. The turn is taken against UP, not against half of pi, which is
        // about 0.0005 larger: a straight shot would then read -0.0005.
        std::snprintf(text, sizeof text, "%s %g %g %.4f", name,
                      std::round(forward * 100) / 100 + 0.0, std::round(left * 100) / 100 + 0.0, shot.angle - UP);
        // The demangler allocates the name with malloc, so it has to go back through free, and
        // only after it has been printed.
        std::free(name);
        return text;
    }
    Weapon& weapon() { return *ship().getWeapon(); }
};

struct VolleyCase {
    int32_t level;
    std::vector<std::string> shots;
};

TEST_F(VolleyTest, IonGunFansOutAndAddsAWiderPairAtTwenty)
{
    // Each pair further out sits 5 further back and 10 further to the side and turns by another
    // 0.0982. The pair added at level 20 shares the place of the second pair but turns by three
    // steps, 0.2945, instead of two.
    const std::vector<VolleyCase> cases{
        {0, {"BulletIon 0 0 0.0000"}},
        {1, {"BulletIon 0 -7 0.0000", "BulletIon 0 7 0.0000"}},
        {5,
         {"BulletIon 0 0 0.0000", "BulletIon -5 -10 -0.0982", "BulletIon -5 10 0.0982", "BulletIon -10 -20 -0.1963",
          "BulletIon -10 20 0.1963"}},
        {20,
         {"BulletIon2 0 0 0.0000", "BulletIon2 -5 -10 -0.0982", "BulletIon2 -5 10 0.0982",
          "BulletIon2 -10 -20 -0.1963", "BulletIon2 -10 20 0.1963", "BulletIon2 -10 -20 -0.2945",
          "BulletIon2 -10 20 0.2945"}},
    };
    for (const VolleyCase& c : cases)
        EXPECT_EQ(volley(0, c.level), c.shots) << "level " << c.level;
    // The two volleys are compared with each other, so a change of the volley between 10 and 19
    // shows without spelling out its rows.
    EXPECT_EQ(volley(0, 10), volley(0, 19));
    EXPECT_EQ(volley(0, 20), volley(0, 50));
    // Read from the weapon armed last: more power leaves the interval and heat of this type alone.
    EXPECT_EQ(weapon().fireInterval, 0.25);
    EXPECT_EQ(weapon().heatPerShot, 0.125f);
}

// A fresh fork starts closed: its pairs leave parallel, then open to their
// spread, to twice it and back; the lone shot of level 0 sways instead.
TEST_F(VolleyTest, ForkSwingsItsFanOverFourVolleys)
{
    // Each of these is a first volley, so all pairs read 0.0000 whatever the level. The stronger
    // class comes in from the centre outwards: at level 4 only the middle shot has it, at level 20
    // all but the last pair.
    const std::vector<VolleyCase> cases{
        {0, {"BulletFork 0 0 -0.0491"}},
        {1, {"BulletFork 0 -7 0.0000", "BulletFork 0 7 0.0000"}},
        {4, {"BulletFork2 0 0 0.0000", "BulletFork -5 -10 0.0000", "BulletFork -5 10 0.0000"}},
        {20,
         {"BulletFork2 0 0 0.0000", "BulletFork2 -5 -10 0.0000", "BulletFork2 -5 10 0.0000",
          "BulletFork2 -10 -20 0.0000", "BulletFork2 -10 20 0.0000", "BulletFork -15 -30 0.0000",
          "BulletFork -15 30 0.0000"}},
    };
    for (const VolleyCase& c : cases)
        EXPECT_EQ(volley(6, c.level), c.shots) << "level " << c.level;
    EXPECT_EQ(volley(6, 10), volley(6, 19));

    const struct {
        int32_t level;
        // Index of the shot to follow, in creation order: at level 3, shot 2 is the left one of
        // the pair.
        size_t shot;
        std::vector<std::string> swing;
    } swings[] = {
        {0, 0, {"BulletFork 0 0 -0.0491", "BulletFork 0 0 0.0000", "BulletFork 0 0 0.0491", "BulletFork 0 0 0.0000"}},
        {3,
         2,
         {"BulletFork -5 10 0.0000", "BulletFork -5 10 0.0982", "BulletFork -5 10 0.1963", "BulletFork -5 10 0.0982"}},
    };
    for (const auto& c : swings) {
        // Armed once for all four volleys; arming inside the loop would start the swing afresh and
        // show its first step four times.
        armAt(6, c.level);
        std::vector<std::string> seen;
        for (int i = 0; i < 4; ++i)
            seen.push_back(fire().at(c.shot));
        EXPECT_EQ(seen, c.swing) << "level " << c.level;
    }
}

TEST_F(VolleyTest, NeutronGunFiresParallelRowsOfStrongerBolts)
{
    // The stronger bolts also start at the centre and spread outwards: level 8 has all three
    // classes in one volley. At level 20 the outer pair stands at 26 instead of 24.
    const std::vector<VolleyCase> cases{
        {0, {"BulletNeutron 0 0 0.0000"}},
        {2, {"BulletNeutron -5 -10 0.0000", "BulletNeutron -5 10 0.0000"}},
        {8,
         {"BulletNeutron3 5 0 0.0000", "BulletNeutron2 -5 -14 0.0000", "BulletNeutron2 -5 14 0.0000",
          "BulletNeutron -10 -24 0.0000", "BulletNeutron -10 24 0.0000"}},
        {20,
         {"BulletNeutron3 5 0 0.0000", "BulletNeutron3 -5 -14 0.0000", "BulletNeutron3 -5 14 0.0000",
          "BulletNeutron3 -10 -26 0.0000", "BulletNeutron3 -10 26 0.0000"}},
    };
    for (const VolleyCase& c : cases)
        EXPECT_EQ(volley(1, c.level), c.shots) << "level " << c.level;
    EXPECT_EQ(volley(1, 10), volley(1, 19));
    EXPECT_EQ(weapon().fireInterval, 0.35);
    EXPECT_EQ(weapon().heatPerShot, 0.15f);
}

// A fresh weapon's counter is 0: the lone shot starts on the left, pairs
// start narrow, the centre shot 2 to the left.
TEST_F(VolleyTest, GatlingMovesItsMuzzlesWithTheShotCounter)
{
    const std::vector<VolleyCase> cases{
        {0, {"BulletGatling 10 10 0.0000"}},
        {2, {"BulletGatling 10 2 0.0000", "BulletGatling 10 8 0.0000", "BulletGatling 10 -8 0.0000"}},
        {20,
         {"BulletGatling3 10 8 0.0000", "BulletGatling3 10 -8 0.0000", "BulletGatling3 -15 16 0.0000",
          "BulletGatling3 -15 -16 0.0000", "BulletGatling3 10 2 0.0000"}},
    };
    for (const VolleyCase& c : cases)
        EXPECT_EQ(volley(3, c.level), c.shots) << "level " << c.level;

    // The level matters to front() below: at level 2 the centre shot is created first, at level 20
    // it comes last.
    armAt(3, 2);
    std::vector<std::string> centres;
    for (int i = 0; i < 4; ++i)
        centres.push_back(fire().front());
    EXPECT_EQ(centres, (std::vector<std::string>{"BulletGatling 10 2 0.0000", "BulletGatling 10 0 0.0000",
                                                 "BulletGatling 10 -2 0.0000", "BulletGatling 10 0 0.0000"}));
    EXPECT_EQ(weapon().fireInterval, 0.095);
    EXPECT_EQ(weapon().heatPerShot, 0.05f);
}

TEST_F(VolleyTest, MachineGunFiresFasterAndCoolerAsThePowerGrows)
{
    // The interval and heat depend on the level here. From 0 to 5 to 10 the interval falls by
    // 0.025 each time and the heat by 0.01; from 10 to 20 both stay. At level 10 the last shot is
    // still of the weaker class, so the two sides of a pair can differ.
    const struct {
        int32_t level;
        float interval;
        float heat;
        std::vector<std::string> shots;
    } cases[] = {
        {0, 0.145f, 0.07f, {"BulletMachineGun1 15 0 0.0000"}},
        {5,
         0.12f,
         0.06f,
         {"BulletMachineGun2 10 8 0.0000", "BulletMachineGun2 10 -8 0.0000", "BulletMachineGun1 -15 16 0.0000",
          "BulletMachineGun1 -15 -16 0.0000"}},
        {10,
         0.095f,
         0.05f,
         {"BulletMachineGun3 10 8 0.0000", "BulletMachineGun3 10 -8 0.0000", "BulletMachineGun3 -15 16 0.0000",
          "BulletMachineGun2 -15 -16 0.0000"}},
        {20,
         0.095f,
         0.05f,
         {"BulletMachineGun3 15 0 0.0000", "BulletMachineGun3 10 8 0.0000", "BulletMachineGun3 10 -8 0.0000",
          "BulletMachineGun3 -15 16 0.0000", "BulletMachineGun3 -15 -16 0.0000"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(volley(7, c.level), c.shots) << "level " << c.level;
        // The interval is a double; the cast lets it be compared at the precision of the table's
        // floats.
        EXPECT_FLOAT_EQ(float(weapon().fireInterval), c.interval) << c.level;
        EXPECT_FLOAT_EQ(weapon().heatPerShot, c.heat) << c.level;
    }
    // The second volley of a weapon widens its pairs.
    EXPECT_EQ(volley(7, 1), (std::vector<std::string>{"BulletMachineGun1 10 8 0.0000", "BulletMachineGun1 10 -8 0.0000"}));
    // Has to be fire(), on the weapon armed just above: volley() would arm a new one and give the
    // narrow pair again.
    EXPECT_EQ(fire(), (std::vector<std::string>{"BulletMachineGun1 10 12 0.0000", "BulletMachineGun1 10 -12 0.0000"}));
}

TEST_F(VolleyTest, SwarmLaunchesFourMissilesBehindTheShipWithTwelveSharedDraws)
{
    // Level 5 lies halfway between the ends: (0.25 + 0.049) / 2 = 0.1495 and (0.1 + 0.03) / 2 =
    // 0.065. From 19 to 20 only the missile's class changes.
    const struct {
        int32_t level;
        float interval;
        float heat;
        const char* missile;
    } cases[] = {
        {0, 0.25f, 0.1f, "BulletSwarm1"},
        {5, 0.1495f, 0.065f, "BulletSwarm1"},
        {19, 0.049f, 0.03f, "BulletSwarm1"},
        {20, 0.049f, 0.03f, "BulletSwarm2"},
    };
    for (const auto& c : cases) {
        armAt(8, c.level);
        // A copy, taken after arming and before firing, so that it counts the draws of the volley
        // alone and leaves the host's generator untouched.
        NetRandom expected = game.host().netRandom;
        for (int draw = 0; draw < 12; ++draw)
            expected.next();
        const std::string m = c.missile;
        // The four places divide the width from -20 to 20 evenly, 40 / 3 = 13.33 apart, which
        // gives the 6.67 of the inner two.
        EXPECT_EQ(fire(), (std::vector<std::string>{m + " -20 -20 0.0000", m + " -20 -6.67 0.0000",
                                                    m + " -20 6.67 0.0000", m + " -20 20 0.0000"}))
            << c.level;
        // Equal states mean exactly twelve draws: one more or one less would put every later
        // shared draw out of step.
        EXPECT_TRUE(game.host().netRandom == expected) << c.level;
        EXPECT_FLOAT_EQ(float(weapon().fireInterval), c.interval) << c.level;
        EXPECT_FLOAT_EQ(weapon().heatPerShot, c.heat) << c.level;
    }
}

}  // namespace
