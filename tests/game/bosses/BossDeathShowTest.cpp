#include "engine/object/ObjectRegistry.h"
#include "game/bosses/BossAppleCore.h"
#include "game/bosses/BossEggCannonB.h"
#include "game/bosses/BossEggCity.h"
#include "game/bosses/BossMotherDuz4.h"
#include "game/bosses/BossMotherDuz4Yolk.h"
#include "game/bosses/BossSuperChickA.h"
#include "game/core/PlayerInfo.h"
#include "game/core/PlayerObject.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/FireballBurst.h"
#include "game/enemies/FormationScript.h"
#include "game/frontend/SoloGameFixture.h"

#include <functional>
#include <vector>

namespace {

// The rate every boss passes its death fireballs.
constexpr double DEATH_RATE = 0.5;

// Bosses dying in the middle of the solo game at High detail; the client
// presents them.
class BossDeathShowTest : public SoloGameTest {
protected:
    void SetUp() override
    {
        SoloGameTest::SetUp();
        detailBefore = game->configuration.detail;
        game->configuration.detail = 1;
        // The ship flies where its player steers, into the bosses made in
        // the middle: its own death's fireballs are not the boss's.
        RoleScope scope(*solo->server);
        for (PlayerInfo* player : HeadlessGame::rootOf(*solo->server)->listPlayers())
            if (PlayerObject* ship = player->getShip())
                ship->rpc_local_setCollisionsOff(true);
    }
    void TearDown() override
    {
        game->configuration.detail = detailBefore;
        SoloGameTest::TearDown();
    }
    // Some bosses take no damage of some kinds or while guarded: the death
    // itself is what is shown.
    void kill(Enemy& enemy)
    {
        RoleScope scope(*solo->server);
        enemy.rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
    }
    // Every fireball trail the client shows.
    std::vector<const FireballTrail*> shownTrails()
    {
        std::vector<const FireballTrail*> trails;
        for (const OxaBase* list : {shown().lowerEffects, shown().upperEffects}) {
            for (const BasicLink* link = list->firstChild; link; link = link->next) {
                const auto* burst = dynamic_cast<const FireballBurst*>(static_cast<const OxaBase*>(link));
                for (const BasicLink* child = burst ? burst->firstChild : nullptr; child; child = child->next) {
                    if (const auto* trail = dynamic_cast<const FireballTrail*>(static_cast<const OxaBase*>(child)))
                        trails.push_back(trail);
                }
            }
        }
        return trails;
    }

    GameController& shown() { return *HeadlessGame::rootOf(*solo->client)->gameController; }

    int32_t detailBefore = 0;
};

template <class Boss>
Enemy* spawnAlone()
{
    return formation::spawn<Boss>(formation::inEnemyList());
}

Enemy* spawnMotherHenYolk()
{
    auto* ship = formation::spawn<BossMotherDuz4A>(formation::inEnemyList());
    for (BasicLink* link = ship->firstChild; link; link = link->next) {
        if (auto* yolk = dynamic_cast<BossMotherDuz4Yolk*>(static_cast<OxaBase*>(link)))
            return yolk;
    }
    return nullptr;
}

// Every boss's death fireballs burn at the rate it gives, from a quarter of
// it to all of it by each trail's draw; the draw that makes a trail slow
// makes it big, and lets it burn out sooner.
TEST_F(BossDeathShowTest, TheSlowTrailsAreTheBigOnesAndBurnAtTheGivenRate)
{
    const struct {
        const char* name;
        std::function<Enemy*()> spawn;
    } cases[] = {
        {"chick boss", spawnAlone<BossSuperChickA>},
        {"mother hen's yolk", spawnMotherHenYolk},
        {"egg city", spawnAlone<BossEggCity>},
        {"apple core", spawnAlone<BossAppleCore>},
        {"egg cannon", spawnAlone<BossEggCannonB>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* boss = nullptr;
        {
            RoleScope scope(*solo->server);
            boss = c.spawn();
        }
        ASSERT_NE(boss, nullptr);
        step(10);
        kill(*boss);
        step(1);
        const std::vector<const FireballTrail*> trails = shownTrails();
        ASSERT_FALSE(trails.empty());
        for (const FireballTrail* trail : trails) {
            EXPECT_GE(trail->rate, DEATH_RATE / 4 - 1e-9);
            EXPECT_LE(trail->rate, DEATH_RATE + 1e-9);
            for (const FireballTrail* other : trails)
                EXPECT_GE((trail->size - other->size) * (trail->rate - other->rate), 0) << "the bigger ones burn out sooner";
        }
        step(600);
    }
}

// The egg city's death ring is drawn over the game objects with the rest of
// its death.
TEST_F(BossDeathShowTest, TheEggCitysDeathRingLiesInFrontOfTheGameObjects)
{
    Enemy* city = nullptr;
    {
        RoleScope scope(*solo->server);
        city = spawnAlone<BossEggCity>();
    }
    step(10);
    kill(*city);
    step(1);
    const auto rings = [](const OxaBase* list) {
        int found = 0;
        for (const BasicLink* link = list->firstChild; link; link = link->next)
            found += dynamic_cast<const ExpandingRing*>(static_cast<const OxaBase*>(link)) ? 1 : 0;
        return found;
    };
    EXPECT_EQ(rings(shown().upperEffects), 1);
    EXPECT_EQ(rings(shown().lowerEffects), 0);
}

}  // namespace
