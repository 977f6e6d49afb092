/*
 * Measures how many pixels a boss's beam adds to the rendered picture. The fixture starts a local
 * solo game and steps it until the ship is alive. The test then creates the boss on the host,
 * waits for a beam among the host's enemy shots, and finds the client's copy by its objectUID.
 * That copy is drawn once shown and once hidden, and the differing pixels are counted.
 */
#include "game/bosses/BossSuperChickA.h"
#include "game/enemies/FormationScript.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/frontend/GlScreenFixture.h"
#include "game/menu/MenuFixture.h"
#include "game/matchmaking/ContextNetManager.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/weapons/BulletBeam.h"
#include "harness/SoloGame.h"

#include <functional>
#include <vector>

namespace {

// A solo game of the loaded game on the OpenGL device. A beam's pixels are
// those that change when the client's copy of it is hidden for a frame.
class EnemyBeamGlTest : public GlScreenTest<MenuTest> {
protected:
    void SetUp() override
    {
        GlScreenTest<MenuTest>::SetUp();
        // A skip in the base set-up only returns from that function, so this one has to stop as
        // well before it creates a game.
        if (IsSkipped())
            return;
        solo = new ContextNetManager(NetHost::GAME_LOCAL, false, false);
        screens().push(solo);
        // Ends as soon as the ship lives; the bound of 36000 steps keeps a failed start from
        // looping forever, and the assertion below then reports it.
        for (int frame = 0; frame < 60 * 60 * 10 && !soloShipAlive(*solo->server); ++frame)
            stepPastStory(solo->client);
        ASSERT_TRUE(soloShipAlive(*solo->server));
    }

    GameController& host() { return *solo->server->getGameRoot()->gameController; }
    bool stepUntil(const std::function<bool()>& done, int frames)
    {
        for (int frame = 0; frame < frames && !done(); ++frame)
            step();
        return done();
    }
    // The pixels that the renderable adds to the picture.
    int pixelsOf(Renderable& shown, const char* picture)
    {
        // No step runs between the two draws, so the hidden renderable is the only thing the test
        // changes between them.
        const std::vector<uint32_t> with = draw(screens());
        keep(with, picture);
        shown.bHidden = true;
        const std::vector<uint32_t> without = draw(screens());
        shown.bHidden = false;
        int changed = 0;
        for (size_t i = 0; i < with.size(); ++i)
            changed += with[i] != without[i] ? 1 : 0;
        return changed;
    }
    template <class T>
    T* clientCopy(const T& hostObject)
    {
        return dynamic_cast<T*>(solo->client->findObject(hostObject.objectUID));
    }
    template <class T>
    T* spawnEnemy(const std::function<void(T&)>& construct)
    {
        RoleScope scope(*solo->server);
        T* enemy = formation::create<T>(construct);
        host().enemies->rpc_local_addChild(enemy);
        return enemy;
    }

    ContextNetManager* solo = nullptr;
};

// The first boss's beam, fully open, covers a wedge of the screen below
// the boss.
TEST_F(EnemyBeamGlTest, TheChickBossBeamIsDrawnWhenFullyOpen)
{
    spawnEnemy<BossSuperChickA>([](BossSuperChickA& boss) { boss.rpc_local_construct(); });
    BulletTaperRings* beam = nullptr;
    ASSERT_TRUE(stepUntil(
        [&] {
            // Other shots may share the list: the cast yields null for them, and the search ends
            // at the first beam.
            for (BasicLink* link = host().enemyShots->firstChild; link && !beam; link = link->next)
                beam = dynamic_cast<BulletTaperRings*>(static_cast<OxaBase*>(link));
            return beam != nullptr;
        },
        60 * 60));
    BulletTaperRings* shown = nullptr;
    ASSERT_TRUE(stepUntil(
        [&] {
            // Looked up anew before every step, since the client may not hold its copy yet; null
            // just means waiting on.
            shown = clientCopy(*beam);
            return shown && shown->progress > 0.5f;
        },
        60 * 10));
    // 800 * 480 / 50 is 7680 pixels, a fiftieth of an 800 by 480 picture.
    EXPECT_GT(pixelsOf(*shown, "boss-beam"), 800 * 480 / 50);
}

}  // namespace
