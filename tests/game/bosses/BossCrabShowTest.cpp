#include "engine/media/Sound.h"
#include "engine/object/ObjectRegistry.h"
#include "engine/object/ResourceManager.h"
#include "game/bosses/BossCrabA.h"
#include "game/core/CollisionCircle.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/ShardBurst.h"
#include "game/enemies/FormationScript.h"
#include "game/frontend/SoloGameFixture.h"

namespace {

constexpr double NEVER = -1000;
// The crab has come down into view: debris made outside it is gone at once.
constexpr int ENTRY_FRAMES = 150;

// The first crab in the middle of the solo game: the client presents it,
// the host shows and plays nothing.
class BossCrabShowTest : public SoloGameTest {
protected:
    BossCrabA* spawnCrab()
    {
        RoleScope scope(*solo->server);
        return formation::spawn<BossCrabA>(formation::inEnemyList());
    }
    BossCrabA* shownCrab(const BossCrabA& crab)
    {
        return dynamic_cast<BossCrabA*>(solo->client->findObject(crab.objectUID));
    }
    void hit(BossCrabA& crab, int32_t amount)
    {
        RoleScope scope(*solo->server);
        auto* circle = static_cast<CollisionCircle*>(crab.circles.firstChild);
        circle->rpc_local_takeDamage(nullptr, amount, DAMAGE_CRASH, crab.position.x, crab.position.y,
                                     Unsent(crab.position.z));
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
    int hostEffects()
    {
        return hostController().lowerEffects->countChildren() + hostController().upperEffects->countChildren();
    }
};

// The engine hums where the crab is shown; a new stage bursts a plate open
// with a green vent and glass, at High detail only.
TEST_F(BossCrabShowTest, ANewStageBurstsAPlateOpenWhereTheCrabIsShown)
{
    for (const int detail : {1, 0}) {
        SCOPED_TRACE(detail);
        game->configuration.detail = detail;
        BossCrabA* crab = spawnCrab();
        step(ENTRY_FRAMES);
        ASSERT_NE(shownCrab(*crab), nullptr);
        EXPECT_TRUE(shownCrab(*crab)->loopSound.isPlaying());
        EXPECT_FALSE(crab->loopSound.isPlaying());
        Sound& glass = sound(u"glassShatterHeavy");
        glass.lastPlayTime = NEVER;
        const int vents = countIn<VentBurst>(shown().upperEffects);
        const int debris = countIn<DebrisBurst>(shown().upperEffects);
        hit(*crab, BossCrabA::HEALTH / 4);
        step(2);
        EXPECT_EQ(shownCrab(*crab)->damageStage, 1);
        EXPECT_EQ(countIn<VentBurst>(shown().upperEffects) - vents, detail);
        EXPECT_EQ(countIn<DebrisBurst>(shown().upperEffects) - debris, detail);
        EXPECT_EQ(glass.lastPlayTime != NEVER, detail == 1);
        EXPECT_EQ(hostEffects(), 0);
        hit(*crab, BossCrabA::HEALTH);
        step(2);
    }
}

// The death: fire and metal debris at High detail, sparks and an
// explosion at any, and the glass explosion's sound.
TEST_F(BossCrabShowTest, ItsDeathThrowsSparksFireAndMetal)
{
    BossCrabA* crab = spawnCrab();
    step(10);
    Sound& death = sound(u"explosionGlass");
    death.lastPlayTime = NEVER;
    hit(*crab, BossCrabA::HEALTH);
    step(1);
    EXPECT_EQ(countIn<ShardBurst>(shown().upperEffects), 1);
    EXPECT_EQ(countIn<ExplosionBurst>(shown().upperEffects), 1);
    EXPECT_EQ(countIn<FireballBurst>(shown().upperEffects), game->configuration.detail >= 1 ? 1 : 0);
    EXPECT_NE(death.lastPlayTime, NEVER);
    EXPECT_EQ(hostEffects(), 0);
}

}  // namespace
