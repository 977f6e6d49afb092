/*
 * Checks how an enemy's damage stage is worked out from its health and when the hooks around it
 * run. Both staged base classes go through one table of health values by way of a counting probe.
 * A second test drives the damage handler by hand, setting health before each call because the
 * zero damage amounts passed in are not what the checks rely on.
 */
#include "EnemyScene.h"

#include "game/enemies/EnemyDamageStage.h"
#include "game/enemies/EnemyGroupDamageStage.h"

#include <gtest/gtest.h>

namespace {

// A staged enemy that counts its hooks.
template <class Base>
class StagedProbe : public Base {
public:
    // Neither override calls its base, so the counters are the sole effect of a hook on a probe.
    void updateDamageStageSkin() override { ++skinUpdates; }
    void onDamageStageChanged() override { ++changes; }

    int skinUpdates = 0;
    int changes = 0;
};

template <class Staged>
void checkStages()
{
    // The expected stages match lost health divided by a whole-number step, held between 0 and the
    // last stage. With 10 health in 3 stages the step is 3: at 7 the loss is 3, giving stage 1; at
    // 4 it is 6, giving stage 2.
    const struct {
        int32_t stages;
        int32_t maxHealth;
        int32_t health;
        int32_t expected;
    } cases[] = {
        {3, 300, 300, 0}, {3, 300, 201, 0}, {3, 300, 200, 1}, {3, 300, 101, 1}, {3, 300, 100, 2},
        {3, 300, -5, 2},  {3, 300, 999, 0}, {3, 10, 8, 0},    {3, 10, 7, 1},    {3, 10, 5, 1},
        {3, 10, 4, 2},    {1, 300, 1, 0},
    };
    for (const auto& c : cases) {
        StagedProbe<Staged> enemy;
        enemy.numDamageStages = c.stages;
        enemy.maxHealth = c.maxHealth;
        enemy.health = c.health;
        enemy.calcDamageStage();
        EXPECT_EQ(enemy.damageStage, c.expected) << c.stages << " stages of " << c.maxHealth << " at " << c.health;
    }
}

TEST(DamageStagesTest, TheStageFollowsTheHealthInEqualSteps)
{
    EnemyScene scene({.kind = GameSetup::Kind::SOLO});
    checkStages<EnemyDamageStage>();
    checkStages<EnemyGroupDamageStage>();
}

// Hooks run after hits that leave the enemy alive; a killing hit keeps the
// stage shown before it.
TEST(DamageStagesTest, HitsThatLeaveTheEnemyAliveUpdateTheStage)
{
    EnemyScene scene({.kind = GameSetup::Kind::SOLO});
    StagedProbe<EnemyDamageStage> enemy;
    enemy.numDamageStages = 3;
    enemy.maxHealth = 300;
    enemy.health = 250;
    // A loss of 50 stays within the first step of 100, so the stage holds, yet the skin hook still
    // runs.
    enemy.local_onDamageTaken(nullptr, 0, 0, Unsent(), false);
    EXPECT_EQ(enemy.changes, 0);
    EXPECT_EQ(enemy.skinUpdates, 1);
    enemy.health = 150;
    enemy.local_onDamageTaken(nullptr, 0, 0, Unsent(), false);
    EXPECT_EQ(enemy.damageStage, 1);
    EXPECT_EQ(enemy.changes, 1);
    // By health alone this would be stage 2; the true last argument marks the kill, which leaves
    // stage 1 and both counters untouched.
    enemy.health = 0;
    enemy.local_onDamageTaken(nullptr, 0, 0, Unsent(), true);
    EXPECT_EQ(enemy.damageStage, 1);
    EXPECT_EQ(enemy.changes, 1);
    EXPECT_EQ(enemy.skinUpdates, 2);

    StagedProbe<EnemyDamageStage> single;
    single.numDamageStages = 1;
    single.maxHealth = 300;
    for (int32_t health : {200, 1})
        single.health = health, single.local_onDamageTaken(nullptr, 0, 0, Unsent(), false);
    EXPECT_EQ(single.changes, 0);
}

}  // namespace
