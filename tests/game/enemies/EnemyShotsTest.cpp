#include "EnemyScene.h"

#include "engine/media/EngineMedia.h"
#include "engine/media/Texture.h"
#include "engine/media/Skin.h"
#include "engine/object/EngineObjects.h"
#include "engine/object/Packet.h"
#include "engine/object/ResourceManager.h"
#include "game/records/Global.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/SpriteEffects.h"
#include "game/effects/EggBreakSprite.h"
#include "game/effects/ElectricityArcSkin.h"
#include "game/effects/TrailSkin.h"
#include "game/enemies/Fence.h"
#include "game/weapons/BulletBeam.h"
#include "game/weapons/BulletBolt.h"
#include "game/weapons/BulletBossVexlingChunk.h"
#include "game/weapons/BulletDroppings.h"
#include "game/weapons/BulletLaunch.h"
#include "game/weapons/BulletSwarm.h"
#include "game/weapons/BulletVexling.h"
#include "game/weapons/Egg.h"
#include "harness/StateHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <typeinfo>

namespace {

// Moving objects trail on clients by a network tick, so the tests step a
// few frames and compare the discrete state that every peer must share.
constexpr int FRAMES_PER_TICK = 4;

constexpr float DOWN = -std::numbers::pi_v<float> / 2;
constexpr float UP = std::numbers::pi_v<float> / 2;

// A hit as one peer runs it: the circle, the point of the hit and where
// that peer's copy of the shot was then.
struct ShotHit {
    const ObjectRegistry* peer;
    const CollisionCircle* circle;
    Vec3 at;
    Vec3 own;
};

// Notes each peer's hits.
template <class Shot>
class HitProbe : public Shot {
public:
    void local_onCollideAt(CollisionCircle* circle, Half x, Half y, Unsent z) override
    {
        Shot::local_onCollideAt(circle, x, y, z);
        hits.push_back({THEROLE, circle, {x, y, z}, this->position});
    }

    using Hit = ShotHit;
    static std::vector<Hit> hits;
};
template <class Shot>
std::vector<typename HitProbe<Shot>::Hit> HitProbe<Shot>::hits;

// Notes also the peers on which it breaks.
class ProbeEgg : public HitProbe<Egg> {
public:
    OXA_DECLARE_CLASS()

    void local_break() override
    {
        HitProbe<Egg>::local_break();
        breaks.push_back(THEROLE);
    }

    static std::vector<const ObjectRegistry*> breaks;
};
OXA_REGISTER_CLASS(ProbeEgg, Egg);
std::vector<const ObjectRegistry*> ProbeEgg::breaks;

class ProbeDroppings : public HitProbe<BulletDroppings> {
public:
    OXA_DECLARE_CLASS()
};
OXA_REGISTER_CLASS(ProbeDroppings, BulletDroppings);

class ProbeVexlingShot : public HitProbe<BulletVexling> {
public:
    OXA_DECLARE_CLASS()
};
OXA_REGISTER_CLASS(ProbeVexlingShot, BulletVexling);

class ProbeLaunchChick : public HitProbe<BulletLaunchChick> {
public:
    OXA_DECLARE_CLASS()
};
OXA_REGISTER_CLASS(ProbeLaunchChick, BulletLaunchChick);

class ProbeLaunchGromlet : public HitProbe<BulletLaunchGromlet> {
public:
    OXA_DECLARE_CLASS()
};
OXA_REGISTER_CLASS(ProbeLaunchGromlet, BulletLaunchGromlet);

// A shot launched on the host as a laying enemy launches it.
template <class T>
T* launch(EnemyScene& scene, const std::function<void(T&)>& fire)
{
    T* shot = nullptr;
    scene.onHost([&] {
        shot = createRegistered<T>();
        fire(*shot);
        shot->rpc_local_netPostReplicate();
        shot->rpc_local_netPostInitialState();
        scene.hostController().enemyShots->rpc_local_addChild(shot);
    });
    return shot;
}

// A shot whose picture is outside its sheet is refused, whether the picture
// arrives in its fire call or in its replicated state.
template <class Shot>
void expectPictureRefused(int32_t storedFrame)
{
    Shot shot;
    for (int32_t frame : {-1, Shot::FRAMES}) {
        typename Shot::RPC_local_fire call;
        call.target = &shot;
        call.arguments = {frame, 0.0f, 0.0f, Unsent(), 0.0f, 0.0f};
        EXPECT_FALSE(call.isAcceptable()) << frame;
    }
    shot.frameIndex = storedFrame;
    Packet packet(Packet::FLAG_NETWORK);
    shot.netSerializeContents(packet);
    packet.rewindToRead();
    Shot copy;
    copy.netSerializeContents(packet);
    EXPECT_TRUE(packet.isFailed());
    EXPECT_EQ(copy.frameIndex, 0);
}

ProbeEgg* layEgg(EnemyScene& scene, float x, float y, float angle, float speed)
{
    return launch<ProbeEgg>(scene, [&](ProbeEgg& egg) { egg.rpc_local_fire(x, y, Unsent(), angle, speed, true,
                                                                           false); });
}

ProbeDroppings* dropDroppings(EnemyScene& scene, float x, float y, float speed)
{
    return launch<ProbeDroppings>(scene,
                                  [&](ProbeDroppings& drop) { drop.rpc_local_fire(x, y, Unsent(), DOWN, speed); });
}

// A target on the players' side that stays where it is put, with one circle
// of radius 16 in the host's list of circles that enemy shots hit.
GameObject* spawnTarget(EnemyScene& scene, float x, float y)
{
    GameObject* target = nullptr;
    scene.onHost([&] {
        target = createRegistered<GameObject>();
        target->position = {x, y, 0};
        target->field = &scene.field;
        // The circle starts where the target stands.
        target->updateVisuals();
        auto* circle = createRegistered<CollisionCircle>();
        circle->rpc_local_construct(target, 0.0f, 0.0f, Unsent(0), 16.0f);
        circle->rpc_local_netPostReplicate();
        circle->rpc_local_netPostInitialState();
        target->rpc_local_netPostReplicate();
        target->rpc_local_netPostInitialState();
        scene.hostController().ships->rpc_local_addChild(target);
        target->registerCollisionCircles(scene.hostController().playerHitList);
    });
    return target;
}

bool goneEverywhere(EnemyScene& scene, int id)
{
    for (const NetRole* peer : scene.game.peers())
        if (peer->findObject(id))
            return false;
    return true;
}

class EnemyShotsTest : public testing::Test {
protected:
    EnemyShotsTest()
    {
        scene.runToFight();
        ProbeEgg::hits.clear();
        ProbeEgg::breaks.clear();
        ProbeDroppings::hits.clear();
        ProbeVexlingShot::hits.clear();
        ProbeLaunchChick::hits.clear();
        ProbeLaunchGromlet::hits.clear();
    }

    // Steps until the host's egg is gone (20 s at most): the lowest place it
    // was seen at on the host.
    float lowestUntilGone(const ProbeEgg& egg)
    {
        const int id = egg.objectUID;
        float lowest = egg.position.y;
        for (int frame = 0; frame < 60 * 20 && scene.game.host().findObject(id); ++frame) {
            lowest = egg.position.y;
            scene.game.step(1);
        }
        return lowest;
    }
    // The ground line of a view settled at the zoom: 25 units above the
    // play rectangle's bottom at the normal view, 12.5 more for each step
    // of zoom beyond it.
    float groundLine(float zoom = 1) { return scene.hostController().playRect[3] + 12.5f * (1 + zoom); }

    EnemyScene scene;
};

TEST_F(EnemyShotsTest, AnEggFliesStraightAndBreaksOnTheGroundLine)
{
    ProbeEgg* egg = layEgg(scene, 40, 0, DOWN, 120);
    const int id = egg->objectUID;
    ASSERT_GE(egg->groundOffset, -Egg::GROUND_SPREAD);
    ASSERT_LT(egg->groundOffset, 0);
    const float breakLine = groundLine() + egg->groundOffset;
    scene.game.step(30);
    // The heading travels as a 16-bit float: straight down drifts a little.
    EXPECT_NEAR(egg->position.x, 40, 0.05);
    EXPECT_NEAR(egg->position.y, -60, 0.5);
    const float lowest = lowestUntilGone(*egg);
    EXPECT_GE(lowest, breakLine);
    EXPECT_LT(lowest - 120.0f / 60, breakLine) << "it breaks as soon as it passes its own line";
    scene.game.step(2 * FRAMES_PER_TICK);
    EXPECT_TRUE(goneEverywhere(scene, id));
    EXPECT_TRUE(ProbeEgg::hits.empty());
    EXPECT_EQ(ProbeEgg::breaks.size(), size_t(scene.game.clientCount())) << "once on each client";
    EXPECT_EQ(std::count(ProbeEgg::breaks.begin(), ProbeEgg::breaks.end(), &scene.game.host()), 0);

    ProbeEgg* low = layEgg(scene, 0, groundLine() - Egg::GROUND_SPREAD - 1, DOWN, 10);
    const int lowId = low->objectUID;
    scene.game.step(1);
    EXPECT_EQ(scene.game.host().findObject(lowId), nullptr) << "launched below its line, it breaks at once";
}

// The ground line rises with the view: where the play-field camera draws
// back (the gromlets' rings, the super chick's fight), eggs break higher
// above the field's bottom than at the normal view.
TEST_F(EnemyShotsTest, AnEggBreaksOnTheGroundLineOfAZoomedView)
{
    scene.game.shipsOnlyWatch();
    // The wave goes on while an enemy is left.
    scene.spawnProbe(1000, 0, 200);
    for (const float zoom : {1.5f, 2.0f}) {
        SCOPED_TRACE(zoom);
        scene.onHost([&] { scene.hostController().rpc_local_setZoom(zoom, 4.0f); });
        scene.game.step(60);
        ASSERT_EQ(scene.hostController().zoom, zoom);
        ASSERT_NEAR(scene.hostController().viewScale(), 1.0f, 1e-5f) << "the camera has arrived";
        ProbeEgg* egg = layEgg(scene, 0, groundLine(zoom) + 60, DOWN, 120);
        const float breakLine = groundLine(zoom) + egg->groundOffset;
        const float lowest = lowestUntilGone(*egg);
        EXPECT_GE(lowest, breakLine);
        EXPECT_LT(lowest - 120.0f / 60, breakLine) << "it breaks as soon as it passes its own line";
        EXPECT_TRUE(ProbeEgg::hits.empty());
    }
}

// The hit reaches every peer once; an egg that breaks in the same tick still
// reports it, and one that misses reports nothing.
TEST_F(EnemyShotsTest, AnEggHitsTheFirstShipItTouches)
{
    const float low = groundLine() - Egg::GROUND_SPREAD - 2;
    GameObject* ship = spawnTarget(scene, 0, -100);
    GameObject* grounded = spawnTarget(scene, 300, low);
    scene.game.step(1);
    layEgg(scene, 0, 0, DOWN, 300);
    layEgg(scene, 300, low, DOWN, 300);
    layEgg(scene, 100, 0, DOWN, 300);
    scene.game.step(30 * FRAMES_PER_TICK);
    const auto* shipCircle = static_cast<const CollisionCircle*>(ship->circles.firstChild);
    const auto* groundedCircle = static_cast<const CollisionCircle*>(grounded->circles.firstChild);
    const std::vector<NetRole*> peers = scene.game.peers();
    for (const NetRole* peer : peers) {
        const auto hitsOf = [&](const CollisionCircle* hostCircle) {
            return std::count_if(ProbeEgg::hits.begin(), ProbeEgg::hits.end(), [&](const auto& hit) {
                return hit.peer == peer && hit.circle && hit.circle->objectUID == hostCircle->objectUID;
            });
        };
        EXPECT_EQ(hitsOf(shipCircle), 1);
        EXPECT_EQ(hitsOf(groundedCircle), 1);
    }
    EXPECT_EQ(ProbeEgg::hits.size(), 2 * peers.size()) << "the third egg passes by";
}

// The host reports only which circle a shot touched; every peer strikes it
// where its own copy of the shot is, never at a point the host narrowed for
// the wire. The speeds keep the shots off the 16-bit floats' steps.
TEST_F(EnemyShotsTest, EachPeerStrikesAtItsOwnCopyOfTheShot)
{
    GameObject* ship = spawnTarget(scene, 0, -100);
    scene.game.step(1);
    layEgg(scene, 0.3f, 0, DOWN, 290);
    dropDroppings(scene, 5.3f, 0, 235);
    launch<ProbeLaunchGromlet>(scene, [&](ProbeLaunchGromlet& s) { s.rpc_local_fire(-7.3f, 0, Unsent(), DOWN, 245); });
    scene.game.step(30 * FRAMES_PER_TICK);
    const struct {
        const char* shot;
        const std::vector<ShotHit>& hits;
    } cases[] = {
        {"egg", ProbeEgg::hits},
        {"droppings", ProbeDroppings::hits},
        {"gromlet", ProbeLaunchGromlet::hits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        ASSERT_EQ(c.hits.size(), scene.game.peers().size());
        for (const auto& hit : c.hits) {
            EXPECT_EQ(hit.circle->getOwner()->objectUID, ship->objectUID);
            EXPECT_EQ(hit.at.x, hit.own.x);
            EXPECT_EQ(hit.at.y, hit.own.y);
        }
    }
}

TEST_F(EnemyShotsTest, AnEggThatLeavesTheViewIsRemovedWithoutAHit)
{
    spawnTarget(scene, 0, 100);
    ProbeEgg* egg = layEgg(scene, 0, 200, UP, 600);
    const int id = egg->objectUID;
    scene.game.step(6 * 60);
    scene.game.step(2 * FRAMES_PER_TICK);
    EXPECT_TRUE(goneEverywhere(scene, id));
    EXPECT_TRUE(ProbeEgg::hits.empty());
    EXPECT_TRUE(ProbeEgg::breaks.empty()) << "it leaves without a splat";
}

// Only a client that shows the game makes the splat; the host never runs
// the break, a headless client runs it and shows nothing.
TEST(EggBreakTest, AnEggSplatsOnTheDisplayingPeerOnly)
{
    EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = 2, .bFirstClientShows = true});
    scene.runToFight();
    ProbeEgg::breaks.clear();
    const auto splats = [&](NetRole& peer) {
        int count = 0;
        for (const BasicLink* link = scene.controllerOf(peer).lowerEffects->firstChild; link; link = link->next)
            count += dynamic_cast<const EggBreakSprite*>(static_cast<const OxaBase*>(link)) ? 1 : 0;
        return count;
    };
    const float below = scene.hostController().playRect[3];
    layEgg(scene, 0, below, DOWN, 10);
    scene.game.step(2 * FRAMES_PER_TICK);
    EXPECT_EQ(splats(scene.game.host()), 0);
    EXPECT_EQ(splats(scene.game.client(0)), 1);
    EXPECT_EQ(splats(scene.game.client(1)), 0);
    EXPECT_EQ(ProbeEgg::breaks.size(), 2u);
    EXPECT_EQ(std::count(ProbeEgg::breaks.begin(), ProbeEgg::breaks.end(), &scene.game.host()), 0);
}

TEST(EggTest, TheLayingFlagsPickTheFrame)
{
    EXPECT_EQ(Egg::frameFor(true, false), 0);
    EXPECT_EQ(Egg::frameFor(false, false), 1);
    EXPECT_EQ(Egg::frameFor(true, true), 2);
    EXPECT_EQ(Egg::frameFor(false, true), 3);
}

// Droppings reach a little beyond a ship's circle.
TEST_F(EnemyShotsTest, DroppingsFallAndHitWithinTheirReach)
{
    GameObject* ship = spawnTarget(scene, 0, -100);
    scene.game.step(1);
    const float radius = static_cast<const CollisionCircle*>(ship->circles.firstChild)->radius;
    dropDroppings(scene, radius + BulletDroppings::HIT_REACH - 2, 0, 240);
    ProbeDroppings* far = dropDroppings(scene, radius + BulletDroppings::HIT_REACH + 2, 0, 240);
    scene.game.step(15);
    EXPECT_NEAR(far->position.y, -60, 0.5);
    scene.game.step(30 * FRAMES_PER_TICK);
    EXPECT_EQ(ProbeDroppings::hits.size(), scene.game.peers().size());
    for (const auto& hit : ProbeDroppings::hits)
        EXPECT_EQ(hit.circle->getOwner()->objectUID, ship->objectUID);
}

// The aliens' shot moves in 10-unit jumps: from y = 203 at 100 units a
// second it shows at 200 until its true y falls below 195 in the fifth
// frame.
TEST_F(EnemyShotsTest, AVexlingShotJumpsFromCellToCell)
{
    const struct {
        int frames;
        float shownY;
    } cases[] = {{1, 200}, {4, 200}, {5, 190}, {10, 190}, {11, 180}};
    auto* shot = launch<ProbeVexlingShot>(
        scene, [](ProbeVexlingShot& s) { s.rpc_local_fire(4.9f, 203.0f, Unsent(), DOWN, 100.0f); });
    int stepped = 0;
    for (const auto& c : cases) {
        scene.game.step(c.frames - stepped);
        stepped = c.frames;
        EXPECT_FLOAT_EQ(shot->position.y, c.shownY) << c.frames;
        EXPECT_FLOAT_EQ(shot->position.x, 0) << c.frames;
    }

    const struct {
        float x, snapped;
    } grid[] = {{-5, -10}, {5, 10}, {4.9f, 0}, {-4.9f, 0}, {14.9f, 10}, {15, 20}, {-25, -30}, {0, 0}};
    for (const auto& g : grid)
        EXPECT_FLOAT_EQ(BulletVexling::snapToGrid(10, {g.x, g.x, 3}).x, g.snapped) << g.x;
    EXPECT_FLOAT_EQ(BulletVexling::snapToGrid(10, {0, 0, 3}).z, 3);
}

// Each thrown shot hits the first ship within its reach, once on every
// peer; a gromlet reaches twice as far as a chick.
TEST_F(EnemyShotsTest, ThrownCargoHitsWithinItsReach)
{
    GameObject* ship = spawnTarget(scene, 0, -100);
    scene.game.step(1);
    const float radius = static_cast<const CollisionCircle*>(ship->circles.firstChild)->radius;
    const float x = radius + 15;
    launch<ProbeLaunchChick>(scene, [&](ProbeLaunchChick& s) { s.rpc_local_fire(x, 0, Unsent(), DOWN, 240); });
    launch<ProbeLaunchGromlet>(scene, [&](ProbeLaunchGromlet& s) { s.rpc_local_fire(x, 0, Unsent(), DOWN, 240); });
    auto* vexling = launch<ProbeVexlingShot>(scene, [&](ProbeVexlingShot& s) { s.rpc_local_fire(0, 0, Unsent(), DOWN,
                                                                                                240); });
    const int vexlingId = vexling->objectUID;
    scene.game.step(30 * FRAMES_PER_TICK);
    EXPECT_TRUE(ProbeLaunchChick::hits.empty());
    EXPECT_EQ(ProbeLaunchGromlet::hits.size(), scene.game.peers().size());
    EXPECT_EQ(ProbeVexlingShot::hits.size(), scene.game.peers().size());
    EXPECT_TRUE(goneEverywhere(scene, vexlingId)) << "a shot ends with its hit";
}

// Food thrown up from below the field survives while it rises out of view
// and goes once it has left above; a dish outside the sheet is refused.
TEST_F(EnemyShotsTest, ThrownFoodCrossesTheFieldBeforeItGoes)
{
    const float below = scene.hostController().playRect[3] - 200;
    auto* food = launch<BulletLaunchFood>(scene, [&](BulletLaunchFood& f) { f.rpc_local_fire(2, 0, below, Unsent(),
                                                                                             UP, 400); });
    const int id = food->objectUID;
    scene.game.step(10);
    EXPECT_NE(scene.game.host().findObject(id), nullptr);
    scene.game.step(60 * 6);
    scene.game.step(2 * FRAMES_PER_TICK);
    EXPECT_TRUE(goneEverywhere(scene, id));

    RoleScope scope(scene.game.host());
    expectPictureRefused<BulletLaunchFood>(11);
}

// A chunk of the alien boss flies straight and turns a radian a second on
// every peer; a picture outside the boss's sheet is refused.
TEST_F(EnemyShotsTest, ABossChunkFliesAndTurns)
{
    auto* chunk = launch<BulletBossVexlingChunk>(
        scene, [](BulletBossVexlingChunk& c) { c.rpc_local_fire(4, -100.0f, 100.0f, Unsent(), 0.0f, 60.0f); });
    EXPECT_EQ(chunk->frameIndex, 4);
    for (int frame = 0; frame < 60; ++frame)
        ASSERT_EQ(scene.game.stepAndCompare(), "");
    EXPECT_NEAR(chunk->position.x, -40, 0.5f);
    EXPECT_NEAR(chunk->position.y, 100, 0.5f);
    EXPECT_NEAR(chunk->rotation.z, 1.0f, 0.02f);

    RoleScope scope(scene.game.host());
    expectPictureRefused<BulletBossVexlingChunk>(BulletBossVexlingChunk::FRAMES);
}

// At High detail the screen that shows the game trails squares behind a
// boss chunk and feathers behind a thrown chick. The chick tumbles on the
// clients, each its own way, and the peers still agree.
TEST(EnemyShotShowTest, TrailsAndTumblingShowOnTheScreenOnly)
{
    EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = 2, .bFirstClientShows = true});
    GLOBAL->configuration.detail = 1;
    scene.runToFight();
    const auto effectsOf = [&](NetRole& peer, auto* kind) {
        using Kind = std::remove_pointer_t<decltype(kind)>;
        size_t found = 0;
        for (const BasicLink* link = scene.controllerOf(peer).lowerEffects->firstChild; link; link = link->next)
            found += dynamic_cast<const Kind*>(static_cast<const OxaBase*>(link)) ? 1 : 0;
        return found;
    };
    launch<BulletBossVexlingChunk>(
        scene, [](BulletBossVexlingChunk& c) { c.rpc_local_fire(2, -300.0f, 150.0f, Unsent(), 0.0f, 60.0f); });
    auto* chick = launch<BulletLaunchChick>(
        scene, [](BulletLaunchChick& c) { c.rpc_local_fire(300.0f, 150.0f, Unsent(), UP + 0.5f, 20.0f); });
    for (int frame = 0; frame < 3 * 60; ++frame)
        ASSERT_EQ(scene.game.stepAndCompare(), "");
    NetRole& shows = scene.game.client(0);
    EXPECT_GT(effectsOf(shows, (ParticleBurst*)nullptr), 10u);
    EXPECT_GT(effectsOf(shows, (FeatherSprite*)nullptr), 0u);
    const std::vector<BulletLaunchChick*> copies = scene.copiesOf(*chick);
    EXPECT_EQ(chick->rotation.z, 0);
    EXPECT_NE(copies[0]->rotation.z, 0);
    EXPECT_NE(copies[0]->rotation.z, copies[1]->rotation.z);
    for (NetRole* quiet : {static_cast<NetRole*>(&scene.game.host()), static_cast<NetRole*>(&scene.game.client(1))}) {
        EXPECT_EQ(effectsOf(*quiet, (ParticleBurst*)nullptr), 0u);
        EXPECT_EQ(effectsOf(*quiet, (FeatherSprite*)nullptr), 0u);
    }
}

// A thrown animal moves before it sheds: the feathers of a frame start
// where the animal stands after that frame's move, never a step behind it.
TEST(EnemyShotShowTest, AThrownAnimalShedsFeathersWhereItHasMoved)
{
    EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = 1, .bFirstClientShows = true});
    GLOBAL->configuration.detail = 1;
    scene.runToFight();
    const auto* chick = launch<BulletLaunchChick>(
        scene, [](BulletLaunchChick& c) { c.rpc_local_fire(-300.0f, 0.0f, Unsent(), 0.0f, 200.0f); });
    scene.game.step(FRAMES_PER_TICK);
    const OxaBase& effects = *scene.controllerOf(scene.game.client(0)).lowerEffects;
    const auto* shown = scene.copiesOf(*chick)[0];
    ASSERT_NE(shown, nullptr);
    const auto newestFeather = [&]() -> const FeatherSprite* {
        const FeatherSprite* newest = nullptr;
        for (const BasicLink* link = effects.firstChild; link; link = link->next)
            if (const auto* feather = dynamic_cast<const FeatherSprite*>(static_cast<const OxaBase*>(link)))
                newest = feather;
        return newest;
    };
    const FeatherSprite* seen = newestFeather();
    int sheddings = 0;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        scene.game.step(1);
        const FeatherSprite* feather = newestFeather();
        if (feather == seen)
            continue;
        seen = feather;
        ++sheddings;
        EXPECT_LT((feather->start - shown->position).length(), 0.01f) << "frame " << frame;
    }
    EXPECT_GT(sheddings, 0) << "the chick shed feathers";
}

// A client that shows the game animates droppings and bolts on its own
// clock, in their own skin: the host keeps the stand-in it launched them
// with, and the peers agree throughout.
TEST(EnemyShotShowTest, AShowingClientAnimatesShotsAndAgreesWithTheHost)
{
    EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = 2, .bFirstClientShows = true});
    scene.runToFight();
    const std::vector<int32_t> ids{
        launch<BulletDroppings>(scene,
                                [](BulletDroppings& d) { d.rpc_local_fire(-200.0f, 100.0f, Unsent(), DOWN, 10.0f); })
            ->objectUID,
        launch<BulletBolt3Yellow>(scene,
                                  [](BulletBolt3Yellow& b) { b.rpc_local_fire(0.0f, 100.0f, 0.0f, DOWN, 10.0f); })
            ->objectUID,
        launch<BulletBolt1>(scene, [](BulletBolt1& b) { b.rpc_local_fire(200.0f, 100.0f, 0.0f, DOWN, 10.0f); })
            ->objectUID,
    };
    std::vector<const Skin*> launchedWith;
    for (int32_t id : ids)
        launchedWith.push_back(dynamic_cast<const Bullet*>(scene.game.host().findObject(id))->pSkin);
    for (int frame = 0; frame < 2 * 60; ++frame)
        ASSERT_EQ(scene.game.stepAndCompare(), "") << frame;
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto* held = dynamic_cast<const Bullet*>(scene.game.host().findObject(ids[i]));
        const auto* shown = dynamic_cast<const Bullet*>(scene.game.client(0).findObject(ids[i]));
        ASSERT_NE(held, nullptr) << i;
        ASSERT_NE(shown, nullptr) << i;
        EXPECT_EQ(held->pSkin, launchedWith[i]) << i << ": the host does not animate it";
        EXPECT_NE(shown->pSkin, held->pSkin) << i << ": the showing client animates its own skin";
    }
}

// The vertices the first client draws in a frame.
int verticesShown(EnemyScene& scene)
{
    const int before = OXA_MEDIA->frameStatistics.verticesDrawn;
    scene.game.drawClient(0);
    return OXA_MEDIA->frameStatistics.verticesDrawn - before;
}

// Every peer makes the beams' and the fence's skins, the host and a client
// that shows nothing too, and owns them as their skins; the showing client
// draws them, and the peers agree all the same. A swarm missile owns its
// ribbon on every peer alike, and lays it along the flight only where the
// game is shown.
TEST(EnemyShotShowTest, EveryPeerOwnsTheBeamsAndTheFencesSkinsAndTheShowingClientDrawsThem)
{
    EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = 2, .bFirstClientShows = true});
    scene.runToFight();
    ProbeEnemy* source = scene.spawnProbe(1000, 0, 200);
    ProbeEnemy* post = scene.spawnProbe(1000, 300, 200);
    struct Drawn {
        const GameObject* object;
        const std::type_info& skin;
    };
    std::vector<Drawn> drawn{
        {launch<BulletElectricityArcBeam>(
             scene, [&](BulletElectricityArcBeam& b) { b.rpc_local_fire(source, 0.0f, 200.0f, 0.0f, DOWN, 0.5, 0.2); }),
         typeid(ElectricityArcSkin)},
        {launch<BulletElectricityArc2Beam>(scene,
                                           [&](BulletElectricityArc2Beam& b) {
                                               b.rpc_local_fireAnimated(source, 0.0f, 200.0f, 0.0f, DOWN, DOWN + 1,
                                                                        0.5, 0.2);
                                           }),
         typeid(ElectricityArcSkin)},
        {launch<BulletTaperBlue>(
             scene, [&](BulletTaperBlue& b) { b.rpc_local_fire(source, 0.0f, 200.0f, 0.0f, DOWN, 0.1f, 0.5, 0.2); }),
         typeid(BeamMeshSkin)},
    };
    const BulletSwarm* missile = launch<BulletSwarm1>(
        scene, [](BulletSwarm1& b) { b.rpc_local_fire(nullptr, -200.0f, 200.0f, 0.0f, DOWN, 50.0f); });
    scene.onHost([&] {
        auto* fence = createRegistered<Fence>();
        fence->rpc_local_construct(static_cast<Enemy*>(source), static_cast<Enemy*>(post), 20.0f, 1.0f, 1.0f, 0.5f,
                                   1.0f);
        fence->rpc_local_netPostReplicate();
        fence->rpc_local_netPostInitialState();
        scene.hostController().enemies->rpc_local_addChild(fence);
        drawn.push_back({fence, typeid(ElectricityArcSkin)});
    });
    for (int frame = 0; frame < 60; ++frame)
        ASSERT_EQ(scene.game.stepAndCompare(), "") << frame;
    ASSERT_TRUE(dynamic_cast<const Fence*>(drawn.back().object)->isOn());
    for (const auto& [held, skin] : drawn) {
        SCOPED_TRACE(className(*held));
        for (const NetRole* peer : scene.game.peers()) {
            const auto* own = dynamic_cast<const GameObject*>(peer->findObject(held->objectUID));
            ASSERT_NE(own, nullptr);
            ASSERT_NE(own->pSkin, nullptr);
            EXPECT_TRUE(own->bOwnsSkin);
            EXPECT_EQ(typeid(*own->pSkin), skin);
        }
        // The clients lay the fence's arc along its posts, the one that
        // shows nothing too; the host leaves it as it was made.
        if (const auto* fence = dynamic_cast<const Fence*>(held)) {
            for (const NetRole* peer : scene.game.peers()) {
                const auto* own = dynamic_cast<const Fence*>(peer->findObject(fence->objectUID));
                const bool bHost = own == fence;
                EXPECT_FLOAT_EQ(own->pSkin->width, bHost ? 0.0f : fence->beamLength) << (bHost ? "host" : "client");
            }
        }
        auto* shown = dynamic_cast<GameObject*>(scene.game.client(0).findObject(held->objectUID));
        const int withIt = verticesShown(scene);
        shown->bHidden = true;
        const int without = verticesShown(scene);
        shown->bHidden = false;
        EXPECT_EQ(withIt - without, shown->pSkin->vertexBuffer.vertices)
            << "the showing client draws it";
    }
    for (const NetRole* peer : scene.game.peers()) {
        const auto* own = dynamic_cast<const BulletSwarm*>(peer->findObject(missile->objectUID));
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(own->bOwnsSkin && own->trailSkin() != nullptr) << "its own ribbon";
    }
}

}  // namespace
