/*
 * Drives a boss fight in a headless network game on behalf of the tests. runToBoss builds on
 * runToPrelude: it kills the enemy found there, then steps until each peer has its own boss.
 * Lookups read the peer whose role is passed in, while damage is dealt in the host's scope, so
 * other peers have to be stepped before they are checked.
 */
#include "BossFight.h"

#include "game/core/CollisionCircle.h"

#include <gtest/gtest.h>

BossFight::BossFight(uint32_t seed, int players)
    : game({.kind = GameSetup::Kind::NETWORK, .players = players, .seed = seed, .startWave = BOSS_WAVE})
{
    EXPECT_TRUE(game.join());
}

GameController& BossFight::controllerOf(const NetRole& role)
{
    return *HeadlessGame::rootOf(role)->gameController;
}

WaveBossSuperChickA* BossFight::waveOf(const NetRole& role)
{
    return dynamic_cast<WaveBossSuperChickA*>(controllerOf(role).currentWave);
}

BossSuperChickA* BossFight::bossOf(const NetRole& role)
{
    for (BasicLink* link = controllerOf(role).enemies->firstChild; link; link = link->next) {
        if (auto* boss = dynamic_cast<BossSuperChickA*>(static_cast<OxaBase*>(link)))
            return boss;
    }
    return nullptr;
}

bool BossFight::runUntil(const std::function<bool()>& done, double limit)
{
    const double end = game.time + limit;
    while (!done()) {
        // The condition is tested before the deadline, so one that already holds costs no step,
        // and one met by the last step still counts.
        if (game.time >= end)
            return false;
        game.step();
    }
    return true;
}

void BossFight::runToPrelude()
{
    ASSERT_TRUE(runUntil([&] {
        const WaveBossSuperChickA* wave = waveOf(game.host());
        return wave && wave->state == WaveBossSuperChickA::STATE_ASTRONAUT &&
               controllerOf(game.host()).enemies->firstChild;
    }));
}

void BossFight::runToBoss()
{
    runToPrelude();
    kill(*static_cast<Enemy*>(controllerOf(game.host()).enemies->firstChild));
    ASSERT_TRUE(runUntil([&] {
        for (const NetRole* peer : game.peers()) {
            if (!bossOf(*peer))
                return false;
        }
        return true;
    }));
}

void BossFight::hit(Enemy& enemy, int32_t amount)
{
    RoleScope scope(game.host());
    auto* circle = static_cast<CollisionCircle*>(enemy.circles.firstChild);
    circle->rpc_local_takeDamage(static_cast<OxaBase*>(nullptr), amount, int32_t(DAMAGE_SHOT),
                                 enemy.position.x, enemy.position.y, Unsent(enemy.position.z));
}

void BossFight::kill(Enemy& enemy)
{
    // The id is taken first because the wait below must not touch the enemy, which may be gone by
    // then.
    const int id = enemy.objectUID;
    // The cap of 100 hits, 500000 damage in all, ends the loop if the enemy takes no harm.
    for (int hits = 0; hits < 100 && enemy.isAlive(); ++hits)
        hit(enemy, 5000);
    ASSERT_FALSE(enemy.isAlive());
    ASSERT_TRUE(runUntil([&] { return !game.host().findObject(id); }, 5));
}
