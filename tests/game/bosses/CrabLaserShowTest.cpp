#include "engine/media/Sound.h"
#include "engine/object/ResourceManager.h"
#include "game/bosses/BossCrabB.h"
#include "game/bosses/CrabTentacleLaser.h"
#include "game/effects/TrailSkin.h"
#include "game/effects/ShardBurst.h"
#include "game/enemies/FormationScript.h"
#include "game/frontend/SoloGameFixture.h"
#include "game/weapons/BulletBeam.h"

namespace {

constexpr double NEVER = -1000;
// The crab is in view and its own script fires nothing yet.
constexpr int ENTRY_FRAMES = 120;

// The laser crab in the middle of the solo game: the client presents its
// shots, the host shows and plays nothing.
class CrabLaserShowTest : public SoloGameTest {
protected:
    BossCrabB* spawnCrab()
    {
        RoleScope scope(*solo->server);
        return formation::spawn<BossCrabB>(formation::inEnemyList());
    }
    void fire(BossCrabB& crab, int arm, double seconds)
    {
        RoleScope scope(*solo->server);
        crab.tentacle(arm)->getLaserSegment()->rpc_local_fire(seconds);
    }
    GameController& shown() { return *HeadlessGame::rootOf(*solo->client)->gameController; }
    BulletTaper* shownBeam(const BossCrabB& crab, int arm)
    {
        auto* copy = dynamic_cast<BossCrabB*>(solo->client->findObject(crab.objectUID));
        return copy ? copy->tentacle(arm)->getLaserSegment()->getBeam() : nullptr;
    }
    template <class T>
    static std::vector<T*> childrenOf(const OxaBase* list)
    {
        std::vector<T*> found;
        for (BasicLink* link = list->firstChild; link; link = link->next) {
            if (auto* object = dynamic_cast<T*>(static_cast<OxaBase*>(link)))
                found.push_back(object);
        }
        return found;
    }
};

// A shot shows a golden band across the field with its loop humming where
// the crab is shown; at High detail only it also throws sparks from the
// muzzle with their crackle. The host draws and plays none of it.
TEST_F(CrabLaserShowTest, AShotIsAHummingGoldenBandWithSparksAtHighDetail)
{
    BossCrabB* crab = spawnCrab();
    step(ENTRY_FRAMES);
    for (const int detail : {1, 0}) {
        SCOPED_TRACE(detail);
        game->configuration.detail = detail;
        Sound& crackle = *dynamic_cast<Sound*>(engine->resourceManager->find(true, u"electricSpark2"));
        crackle.lastPlayTime = NEVER;
        const size_t sparks = childrenOf<ShardBurst>(shown().lowerEffects).size();
        fire(*crab, BossCrabB::L3, 1.0);
        step(10);
        BulletTaper* beam = shownBeam(*crab, BossCrabB::L3);
        ASSERT_NE(dynamic_cast<BulletTaperGold*>(beam), nullptr);
        EXPECT_NE(beam->meshSkin(), nullptr);
        EXPECT_TRUE(beam->loopSound.isPlaying());
        EXPECT_EQ(childrenOf<ShardBurst>(shown().lowerEffects).size() - sparks, size_t(detail));
        EXPECT_EQ(crackle.lastPlayTime != NEVER, detail == 1);
        for (BulletTaperGold* hosted : childrenOf<BulletTaperGold>(hostController().enemyShots))
            EXPECT_FALSE(hosted->loopSound.isPlaying());
        EXPECT_EQ(hostController().lowerEffects->countChildren(), 0);
        step(60);
        EXPECT_EQ(shownBeam(*crab, BossCrabB::L3), nullptr) << "the beam ends after its second";
    }
}

}  // namespace
