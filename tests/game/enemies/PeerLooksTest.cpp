#include "EnemyScene.h"

#include "engine/media/Texture.h"
#include "engine/object/NetRandom.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/Chick.h"
#include "game/enemies/CollectibleFloatingCoin.h"
#include "game/enemies/Football.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/KeyGlow.h"
#include "game/enemies/Vexling.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include <string>

namespace {

constexpr int FRAMES_PER_TICK = 4;

// A network game of two whose first client shows the game.
EnemyScene showingScene()
{
    return EnemyScene({.kind = GameSetup::Kind::NETWORK, .players = 2, .bFirstClientShows = true});
}

CollectibleFloatingCoin* spawnFloatingCoin(EnemyScene& scene)
{
    return scene.spawnItem<CollectibleFloatingCoin>([](CollectibleFloatingCoin& coin) {
        coin.rpc_local_spawn(1, 0.0f, 200.0f, Unsent(), 10.0f, 0.0f, Unsent());
    });
}

// Each peer draws a bomb's tilt, a floating coin's turn and a chick's flap
// from its own generator: making them draws nothing from the shared one,
// the peers' looks differ (the chick's frame and squash, and its circle's
// size with them) and they still agree, and a split in what every peer
// keeps in step still shows.
TEST(PeerLooksTest, EachPeerDrawsItsOwnLooksAndThePeersStillAgree)
{
    const struct {
        const char* name;
        std::function<GameObject*(EnemyScene&)> spawn;
        std::function<float(const GameObject&)> look;
        std::function<void(GameObject&)> split;
    } cases[] = {
        {"Bomb",
         [](EnemyScene& scene) {
             return spawnAt<Bomb>(scene, 0, 200, [](Bomb& bomb) { bomb.rpc_local_construct(100.0f); });
         },
         [](const GameObject& o) { return o.rotation.z; }, [](GameObject& o) { static_cast<Bomb&>(o).blastRadius = 1; }},
        {"CollectibleFloatingCoin", spawnFloatingCoin, [](const GameObject& o) { return o.rotation.z; },
         [](GameObject& o) { static_cast<CollectibleFloatingCoin&>(o).type = 2; }},
        {"Chick",
         [](EnemyScene& scene) { return spawnAt<Chick>(scene, 0, 200, [](Chick& chick) { chick.rpc_local_construct(); }); },
         [](const GameObject& o) { return static_cast<const Chick&>(o).animPhase; },
         [](GameObject& o) { static_cast<Chick&>(o).health = 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyScene scene = showingScene();
        scene.runToFight();
        const NetRandom& shared = scene.game.host().netRandom;
        const NetRandom before = shared;
        GameObject* original = c.spawn(scene);
        EXPECT_EQ(shared, before) << "a look draws nothing from the shared generator";

        ASSERT_EQ(scene.game.runInAgreement(10), "");
        GameObject* copy = scene.copiesOf(*original)[0];
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(c.look(*copy), c.look(*original)) << "each peer has a look of its own";

        c.split(*copy);
        const std::string split = scene.game.runInAgreement(3);
        EXPECT_NE(split.find(c.name), std::string::npos) << split;
    }
}

// A key glow's fade, a football's spin from a kick and a floating coin's
// turn run only on the peers that show the game: the host's copy stays as it
// was, and the peers still agree.
TEST(PeerLooksTest, OnlyThePeersThatShowTheGameRunTheirLooks)
{
    const struct {
        const char* name;
        std::function<GameObject*(EnemyScene&)> start;
        std::function<float(const GameObject&)> look;
    } cases[] = {
        {"a key glow's fade",
         [](EnemyScene& scene) -> GameObject* {
             ProbeEnemy* carrier = scene.spawnProbe(100, 0, 200);
             scene.onHost([&] { carrier->rpc_local_createKeyGlow(); });
             return carrier->getKeyGlow();
         },
         [](const GameObject& o) { return static_cast<const KeyGlow&>(o).alpha.value; }},
        {"a football's spin",
         [](EnemyScene& scene) -> GameObject* {
             ProbeEnemy* mates[] = {scene.spawnProbe(100, -200, 0), scene.spawnProbe(100, 0, 100),
                                    scene.spawnProbe(100, 200, 0)};
             Football* ball = nullptr;
             scene.onHost([&] {
                 ball = createRegistered<Football>();
                 ball->rpc_local_construct(0.25f, 0.25f, 0.5f, 0.0f, -30.0f, Unsent());
                 ball->rpc_local_netPostReplicate();
                 ball->rpc_local_netPostInitialState();
                 scene.hostController().enemies->rpc_local_addChild(ball);
                 for (ProbeEnemy* mate : mates)
                     ball->rpc_local_addTeammate(static_cast<Enemy*>(mate));
             });
             return ball;
         },
         [](const GameObject& o) { return o.rotation.z; }},
        {"a floating coin's turn", spawnFloatingCoin, [](const GameObject& o) { return o.rotation.z; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyScene scene = showingScene();
        scene.runToFight();
        GameObject* original = c.start(scene);
        ASSERT_NE(original, nullptr);
        scene.game.step(FRAMES_PER_TICK);
        GameObject* shown = scene.copiesOf(*original)[0];
        ASSERT_NE(shown, nullptr);
        const float hostBefore = c.look(*original);
        const float shownBefore = c.look(*shown);

        scene.game.step(60);
        EXPECT_EQ(c.look(*original), hostBefore) << "the host runs no look";
        EXPECT_NE(c.look(*shown), shownBefore) << "a peer that shows the game runs it";
        EXPECT_EQ(scene.game.runInAgreement(FRAMES_PER_TICK), "");
    }
}

// A key glow takes its size from its bearer's scale where it is made: every
// peer sizes it alike, and a size that one peer alone holds shows, unless
// the bearer is a chick, whose squash, and its glow's size with it, is each
// peer's own.
TEST(PeerLooksTest, AKeyGlowsSizeShowsUnlessItsBearersScaleIsEachPeersOwn)
{
    const struct {
        const char* name;
        std::function<Enemy*(EnemyScene&)> spawn;
        bool bSplitShows;
    } cases[] = {
        {"a probe", [](EnemyScene& scene) -> Enemy* { return scene.spawnProbe(100, 0, 200); }, true},
        {"a gromlet, whose body every peer present runs alike",
         [](EnemyScene& scene) -> Enemy* {
             return spawnAt<Gromlet>(scene, 0, 200, [](Gromlet& gromlet) { gromlet.rpc_local_construct(); });
         },
         true},
        {"a chick",
         [](EnemyScene& scene) -> Enemy* {
             return spawnAt<Chick>(scene, 0, 200, [](Chick& chick) { chick.rpc_local_construct(); });
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyScene scene = showingScene();
        scene.runToFight();
        Enemy* bearer = c.spawn(scene);
        scene.onHost([&] { bearer->rpc_local_createKeyGlow(); });
        const KeyGlow* glow = bearer->getKeyGlow();
        ASSERT_NE(glow, nullptr);
        ASSERT_EQ(scene.game.runInAgreement(3), "");
        KeyGlow* copy = scene.copiesOf(*glow)[0];
        ASSERT_NE(copy, nullptr);

        copy->sizeFactor += 0.5f;
        const std::string split = scene.game.runInAgreement(3);
        EXPECT_EQ(split.find("KeyGlow") != std::string::npos, c.bSplitShows) << split;
    }
}

// Every peer flips an alien's frames at the whole seconds of its own clock,
// which trails the host's over a slow link: around a flip the peers wear
// different frames of the alien's pair and still agree.
TEST(PeerLooksTest, EachPeerFlipsAVexlingAtItsOwnSeconds)
{
    EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = 2, .delay = 0.1, .bFirstClientShows = true});
    scene.runToFight();
    Vexling* alien = spawnAt<Vexling>(scene, 0, 200, [](Vexling& v) { v.rpc_local_construct(2); });
    // The alien reaches the client a delay later.
    scene.game.step(30);
    const Vexling* shown = scene.copiesOf(*alien)[0];
    ASSERT_NE(shown, nullptr);
    const std::vector<Skin*>& frames = alien->alienSheet->skins;
    int apart = 0;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        ASSERT_EQ(scene.game.stepAndCompare(), "") << frame;
        EXPECT_TRUE(shown->pSkin == frames[4] || shown->pSkin == frames[5]) << frame;
        apart += shown->pSkin != alien->pSkin ? 1 : 0;
    }
    EXPECT_GT(apart, 0) << "the peers flip at moments of their own";
}

}  // namespace
