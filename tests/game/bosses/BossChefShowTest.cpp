#include "engine/media/Sound.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"
#include "game/bosses/BossChefA.h"
#include "game/bosses/ChefTentacle.h"
#include "game/core/CollisionCircle.h"
#include "game/effects/BendSkin.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/ParticleBurst.h"
#include "game/enemies/FormationScript.h"
#include "game/frontend/SoloGameFixture.h"

#include <cmath>

namespace {

constexpr double NEVER = -1000;
constexpr float PI = 3.1415927f;

// The chef in the middle of the solo game, with the game's pictures: the
// client presents it, the host shows and plays nothing.
class BossChefShowTest : public SoloGameTest {
protected:
    // The detail the tests change is a setting the game keeps, which would
    // outlive the test.
    void SetUp() override
    {
        SoloGameTest::SetUp();
        detailBefore = game->configuration.detail;
    }
    void TearDown() override
    {
        game->configuration.detail = detailBefore;
        SoloGameTest::TearDown();
    }
    BossChefA* spawnChef()
    {
        RoleScope scope(*solo->server);
        return formation::spawn<BossChefA>(formation::inEnemyList());
    }
    BossChefA* shownChef(const BossChefA& chef)
    {
        return dynamic_cast<BossChefA*>(solo->client->findObject(chef.objectUID));
    }
    template <class T>
    static int countIn(const OxaBase* list)
    {
        int found = 0;
        for (const BasicLink* link = list->firstChild; link; link = link->next)
            found += dynamic_cast<const T*>(static_cast<const OxaBase*>(link)) ? 1 : 0;
        return found;
    }
    GameController& shown() { return *HeadlessGame::rootOf(*solo->client)->gameController; }
    Sound& sound(const char16_t* name) { return *dynamic_cast<Sound*>(engine->resourceManager->find(true, name)); }
    void kill(BossChefA& chef)
    {
        RoleScope scope(*solo->server);
        auto* circle = static_cast<CollisionCircle*>(chef.circles.firstChild);
        circle->rpc_local_takeDamage(nullptr, 4 * BossChefA::HEALTH, DAMAGE_CRASH, chef.position.x, chef.position.y,
                                     Unsent(chef.position.z));
    }
    int hostEffects()
    {
        return hostController().lowerEffects->countChildren() + hostController().upperEffects->countChildren();
    }

    int32_t detailBefore = 0;
};

// Whatever the bend, each arm's tip stands at the far end of the strip as
// it is drawn; the strip has 16 segments at High detail and 8 at Low, and
// the engine hums only where the chef is shown.
TEST_F(BossChefShowTest, TheTipsStandAtTheEndsOfTheDrawnStrips)
{
    for (const int detail : {1, 0}) {
        SCOPED_TRACE(detail);
        game->configuration.detail = detail;
        BossChefA* chef = spawnChef();
        step(2);
        BossChefA* seen = shownChef(*chef);
        ASSERT_NE(seen, nullptr);
        EXPECT_TRUE(seen->loopSound.isPlaying());
        EXPECT_FALSE(chef->loopSound.isPlaying());
        for (const float bend : {0.0f, -3 * PI / 8, PI, -PI / 2}) {
            {
                RoleScope scope(*solo->server);
                chef->getRightArm()->rpc_local_setBend(bend, 0.0f, 8.0f);
                chef->getLeftArm()->rpc_local_setBend(-bend, 0.0f, 8.0f);
            }
            step(20);
            for (ChefTentacle* arm : {seen->getRightArm(), seen->getLeftArm()}) {
                auto* strip = dynamic_cast<BendSkin*>(arm->arm.pSkin);
                ASSERT_NE(strip, nullptr);
                EXPECT_EQ(strip->numSegments, detail ? 16 : 8);
                const Vec3 end = arm->arm.local2world(strip->width / 2, 0, 0);
                EXPECT_NEAR(end.x, arm->position.x, 0.05f) << bend;
                EXPECT_NEAR(end.y, arm->position.y, 0.05f) << bend;
            }
        }
        kill(*chef);
        step(2);
    }
}

// The death: a ring, fireballs and metal debris at High detail only, the
// explosion, both of its sounds and the shake at any detail.
TEST_F(BossChefShowTest, ItsDeathShowsRingFireAndDebrisOnlyAtHighDetail)
{
    for (const int detail : {1, 0}) {
        SCOPED_TRACE(detail);
        game->configuration.detail = detail;
        BossChefA* chef = spawnChef();
        step(10);
        Sound& boom = sound(u"explosionBoss");
        Sound& metal = sound(u"explosionMetalLarge");
        boom.lastPlayTime = NEVER;
        metal.lastPlayTime = NEVER;
        const int rings = countIn<ExpandingRing>(shown().upperEffects);
        const int fire = countIn<FireballBurst>(shown().upperEffects);
        const int debris = countIn<DebrisBurst>(shown().upperEffects);
        const int explosions = countIn<ExplosionBurst>(shown().upperEffects);
        kill(*chef);
        step(1);
        EXPECT_EQ(countIn<ExpandingRing>(shown().upperEffects) - rings, detail);
        EXPECT_EQ(countIn<FireballBurst>(shown().upperEffects) - fire, detail);
        EXPECT_EQ(countIn<DebrisBurst>(shown().upperEffects) - debris, detail);
        EXPECT_EQ(countIn<ExplosionBurst>(shown().upperEffects) - explosions, 1);
        EXPECT_NE(boom.lastPlayTime, NEVER);
        EXPECT_NE(metal.lastPlayTime, NEVER);
        EXPECT_EQ(hostEffects(), 0);
        step(2);
    }
}

}  // namespace
