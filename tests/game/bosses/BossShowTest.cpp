/*
 * Checks what a boss's attacks and death show and sound like in a solo game. Each test spawns the
 * boss on the host, triggers an action there through its rpc calls, steps the game, and then
 * counts the effects in the client's lists. The host's own effect lists must stay empty. Sounds
 * are checked by overwriting their last play time before the action and looking for a change after
 * it.
 */
#include "engine/media/Sound.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"
#include "game/bosses/BossSuperChickA.h"
#include "game/core/CollisionCircle.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/SpriteEffects.h"
#include "game/frontend/SoloGameFixture.h"

#include <cmath>

namespace {

constexpr double NEVER = -1000;

// The first chick boss in the middle of the solo game; the client presents
// it, the host shows nothing.
class BossShowTest : public SoloGameTest {
protected:
    BossSuperChickA* spawnBoss()
    {
        RoleScope scope(*solo->server);
        auto* boss = new BossSuperChickA;
        // The boss is registered, constructed and given its replication calls before it joins the
        // enemy list, so the list receives a finished object.
        GameController::registerNew(boss);
        boss->rpc_local_construct();
        boss->rpc_local_netPostReplicate();
        boss->rpc_local_netPostInitialState();
        hostController().enemies->rpc_local_addChild(boss);
        return boss;
    }
    void attack(BossSuperChickA& boss, int32_t kind)
    {
        RoleScope scope(*solo->server);
        boss.rpc_local_attack(boss.position.x, boss.position.y, Unsent(0), kind);
    }
    void kill(BossSuperChickA& boss)
    {
        RoleScope scope(*solo->server);
        auto* circle = static_cast<CollisionCircle*>(boss.circles.firstChild);
        // The damage is 16777216, meant to kill in one hit whatever the boss's health.
        circle->rpc_local_takeDamage(nullptr, 1 << 24, DAMAGE_CRASH, boss.position.x, boss.position.y,
                                     Unsent(boss.position.z));
    }
    template <class T>
    static int countIn(const OxaBase* list)
    {
        int found = 0;
        // The cast also matches classes derived from T, so a count covers the whole family.
        for (const BasicLink* link = list->firstChild; link; link = link->next)
            found += dynamic_cast<const T*>(static_cast<const OxaBase*>(link)) ? 1 : 0;
        return found;
    }
    GameController& shown() { return *HeadlessGame::rootOf(*solo->client)->gameController; }
    Sound& sound(const char16_t* name) { return *dynamic_cast<Sound*>(engine->resourceManager->find(true, name)); }
};

// Warnings and rings lie behind the game objects; the charge sounds.
TEST_F(BossShowTest, WarningsAndRingsLieBehindTheGameObjects)
{
    BossSuperChickA* boss = spawnBoss();
    step(10);
    attack(*boss, BossSuperChickA::ATTACK_WARNING);
    Sound& charge = sound(u"chargeWarning");
    // Reset between the two attacks, so that a new play time can only come from the charge and not
    // from the warning.
    charge.lastPlayTime = NEVER;
    attack(*boss, BossSuperChickA::ATTACK_CHARGE);
    step(2);
    EXPECT_EQ(countIn<StretchSprite>(shown().lowerEffects), 2);
    EXPECT_EQ(countIn<StripSprite>(shown().lowerEffects), 1);
    EXPECT_EQ(countIn<ExpandingRing>(shown().lowerEffects), 1);
    EXPECT_EQ(countIn<OwnedSprite>(shown().upperEffects) + countIn<ExpandingRing>(shown().upperEffects), 0);
    EXPECT_NE(charge.lastPlayTime, NEVER);
    EXPECT_EQ(hostController().lowerEffects->countChildren(), 0);
}

// The death's fireballs grow as they slow: size (0.4 + 0.4 f) k at speed
// (600 - 400 f) k for the same draw f; its rings lie behind the game
// objects, its fire and flashes in front; both cries sound.
TEST_F(BossShowTest, TheDeathThrowsBigSlowAndSmallFastFireballsInFrontOfItsRings)
{
    BossSuperChickA* boss = spawnBoss();
    step(10);
    const float k = boss->bodyScale;
    Sound& feathers = sound(u"explosionFeathers");
    Sound& cry = sound(u"chickBossDie");
    feathers.lastPlayTime = cry.lastPlayTime = NEVER;
    kill(*boss);
    // A single step keeps the speeds close to their launch values; further frames of gravity could
    // carry them out of the tolerance below.
    step(1);
    EXPECT_EQ(countIn<ExpandingRing>(shown().lowerEffects), 3);
    EXPECT_EQ(countIn<FlashSprite>(shown().upperEffects), 2);
    ASSERT_EQ(countIn<FireballBurst>(shown().upperEffects), 1);
    int trails = 0;
    for (const BasicLink* link = shown().upperEffects->firstChild; link; link = link->next) {
        const auto* burst = dynamic_cast<const FireballBurst*>(static_cast<const OxaBase*>(link));
        // Effects other than the burst give a null start here and are passed over.
        for (const BasicLink* child = burst ? burst->firstChild : nullptr; child; child = child->next) {
            const auto& trail = *static_cast<const FireballTrail*>(child);
            // Solves the size formula for f: a trail of size 0.6 k gives f = 0.5, so its speed
            // should be near 400 k. The bounds on f allow sizes from just over 0.5 k to 0.8 k,
            // that is, speeds from just under 500 k down to 200 k.
            const float f = (trail.size / k - 0.4f) / 0.4f;
            EXPECT_GT(f, 0.25f);
            EXPECT_LE(f, 1.0f);
            // Only gravity has acted on the speed since the trail was made.
            EXPECT_NEAR(std::hypot(trail.velocity.x, trail.velocity.y) / k, 600 - 400 * f, 20) << f;
            ++trails;
        }
    }
    // Without this count the loop would pass even if the burst had no trails at all.
    EXPECT_EQ(trails, 10);
    EXPECT_NE(feathers.lastPlayTime, NEVER);
    EXPECT_NE(cry.lastPlayTime, NEVER);
    EXPECT_EQ(hostController().lowerEffects->countChildren() + hostController().upperEffects->countChildren(), 0);
}

}  // namespace
