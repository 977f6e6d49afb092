#include "EnemyScene.h"

#include "engine/object/NetRandom.h"
#include "engine/object/Packet.h"
#include "game/enemies/CollectibleAtom.h"
#include "game/enemies/CollectibleCoin.h"
#include "game/enemies/CollectibleFloatingCoin.h"
#include "game/enemies/CollectibleFood.h"
#include "game/enemies/CollectibleGift.h"
#include "game/enemies/CollectibleKey.h"
#include "game/records/ProfileData.h"
#include "game/weapons/Weapon.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t START_LEVEL = 5;

// What one caught item of a kind does: the catcher's score, the change of
// the catching ship's power level, the player's food and the career's keys,
// and the wave's record.
struct CatchCase {
    const char* name;
    // Spawns the item where the catching ship stands.
    std::function<Collectible*(EnemyScene&, const Vec3&)> spawn;
    int32_t itemPoints;
    int32_t score;
    int32_t levelChange;
    int32_t food;
    int32_t keys;
    std::function<void(Stats&)> record;
};

Stats withoutTime(Stats stats)
{
    stats.time = 0;
    return stats;
}

std::vector<Stats> records(EnemyScene& scene)
{
    std::vector<Stats> all;
    for (const NetRole* peer : scene.game.peers())
        all.push_back(withoutTime(scene.controllerOf(*peer).waveStats));
    return all;
}

std::vector<int32_t> levels(EnemyScene& scene, const PlayerObject& ship)
{
    std::vector<int32_t> all;
    for (const NetRole* peer : scene.game.peers()) {
        const auto* copy = dynamic_cast<const PlayerObject*>(peer->findObject(ship.objectUID));
        all.push_back(copy && copy->getWeapon() ? copy->getWeapon()->getPowerLevel() : -99);
    }
    return all;
}

// A counter of the player on every peer, the host first.
std::vector<int32_t> counters(EnemyScene& scene, const PlayerInfo& player, int32_t PlayerInfo::*counter)
{
    std::vector<int32_t> all;
    for (const NetRole* peer : scene.game.peers()) {
        const auto* copy = dynamic_cast<const PlayerInfo*>(peer->findObject(player.objectUID));
        all.push_back(copy ? copy->*counter : -99);
    }
    return all;
}

int32_t careerKeys()
{
    return GameController::hostProfile()->keysCollected;
}

// In table order on one ship, which flies gun 0 at level 5 until the gift
// switches it to gun 3. A gift's and an atom's bonuses score: a weapon
// switch to gun t (t + 1) * 1000, firepower at level L (L + 10) * 100.
const CatchCase CATCH_CASES[] = {
    {"coin",
     [](EnemyScene& s, const Vec3& at) -> Collectible* {
         return s.spawnItem<CollectibleCoin>([at](CollectibleCoin& c) { c.rpc_local_spawn(1, at.x, at.y, Unsent()); });
     },
     1000, 1000, 0, 0, 0,
     [](Stats& r) {
         ++r.coinsSpawned;
         ++r.coinsCollected;
     }},
    {"floating coin",
     [](EnemyScene& s, const Vec3& at) -> Collectible* {
         return s.spawnItem<CollectibleFloatingCoin>([at](CollectibleFloatingCoin& c) {
             c.rpc_local_spawn(3, at.x, at.y, Unsent(), at.x + 10.0f, at.y, Unsent());
         });
     },
     10000, 10000, 0, 0, 0,
     [](Stats& r) {
         ++r.coinsSpawned;
         ++r.coinsCollected;
     }},
    {"food counted in units",
     [](EnemyScene& s, const Vec3& at) -> Collectible* {
         return s.spawnItem<CollectibleFood>([at](CollectibleFood& f) { f.rpc_local_spawn(9, at.x, at.y, Unsent()); });
     },
     12800, 12800, 0, 5, 0,
     [](Stats& r) {
         r.foodSpawned += 5;
         r.foodCollected += 5;
     }},
    {"key",
     [](EnemyScene& s, const Vec3& at) -> Collectible* {
         return s.spawnItem<CollectibleKey>([at](CollectibleKey& k) { k.rpc_local_spawn(at.x, at.y, Unsent()); });
     },
     CollectibleKey::POINTS, CollectibleKey::POINTS, 0, 0, 1,
     [](Stats& r) {
         ++r.keysSpawned;
         ++r.keysCollected;
     }},
    {"gift of another weapon keeps the level",
     [](EnemyScene& s, const Vec3& at) -> Collectible* {
         return s.spawnItem<CollectibleGift>([at](CollectibleGift& g) { g.rpc_local_spawn(3, at.x, at.y, Unsent()); });
     },
     0, 4000, 0, 0, 0,
     [](Stats& r) {
         ++r.powerupsSpawned;
         ++r.powerupsCollected;
     }},
    {"gift of the held weapon gains a level",
     [](EnemyScene& s, const Vec3& at) -> Collectible* {
         return s.spawnItem<CollectibleGift>([at](CollectibleGift& g) { g.rpc_local_spawn(3, at.x, at.y, Unsent()); });
     },
     0, 4000, 1, 0, 0,
     [](Stats& r) {
         ++r.powerupsSpawned;
         ++r.powerupsCollected;
     }},
    {"atom",
     [](EnemyScene& s, const Vec3& at) -> Collectible* {
         return s.spawnItem<CollectibleAtom>(
             [at](CollectibleAtom& a) { a.rpc_local_spawn(at.x, at.y, Unsent(), static_cast<PlayerInfo*>(nullptr)); });
     },
     0, 1700, 1, 0, 0,
     [](Stats& r) {
         ++r.powerupsSpawned;
         ++r.powerupsCollected;
     }},
    {"atom for the catching player only",
     [](EnemyScene& s, const Vec3& at) -> Collectible* {
         PlayerInfo* only = s.player(0);
         return s.spawnItem<CollectibleAtom>([only, at](CollectibleAtom& a) { a.rpc_local_spawn(at.x, at.y, Unsent(), only); });
     },
     0, 1800, 1, 0, 0, [](Stats&) {}},
};

// The key counts once in the career, on its collector's own machine, though
// every peer of the game runs in this one program.
TEST(CollectibleTest, EachKindCaughtByAShipChangesScoreFoodWeaponPowerAndKeys)
{
    EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = 2, .bApplication = true});
    PlayerObject* ship = scene.spawnShip(0, 0, 0, START_LEVEL);
    PlayerInfo& catcher = *scene.player(0);
    ASSERT_EQ(scene.game.runInAgreement(2), "");
    for (const CatchCase& c : CATCH_CASES) {
        SCOPED_TRACE(c.name);
        std::vector<Stats> expected = records(scene);
        for (Stats& r : expected) {
            c.record(r);
            r.score += c.score;
        }
        const auto shifted = [](std::vector<int32_t> values, int32_t change) {
            for (int32_t& value : values)
                value += change;
            return values;
        };
        const std::vector<int32_t> expectedScores = shifted(counters(scene, catcher, &PlayerInfo::score), c.score);
        const std::vector<int32_t> expectedFood = shifted(counters(scene, catcher, &PlayerInfo::food), c.food);
        const std::vector<int32_t> expectedLevels = shifted(levels(scene, *ship), c.levelChange);
        const int32_t expectedKeys = careerKeys() + c.keys;
        Collectible* item = c.spawn(scene, ship->position);
        EXPECT_EQ(item->points, c.itemPoints);
        const int itemId = item->objectUID;
        ASSERT_EQ(scene.game.runInAgreement(3), "");
        for (const NetRole* peer : scene.game.peers())
            EXPECT_EQ(peer->findObject(itemId), nullptr) << "a caught item goes";
        EXPECT_EQ(records(scene), expected);
        EXPECT_EQ(levels(scene, *ship), expectedLevels);
        EXPECT_EQ(counters(scene, catcher, &PlayerInfo::score), expectedScores);
        EXPECT_EQ(counters(scene, catcher, &PlayerInfo::food), expectedFood);
        EXPECT_EQ(careerKeys(), expectedKeys);
    }
}

// Reaching level 20 by a catch earns "Max power!" on top; a catch beyond it
// earns only its own bonus.
TEST(CollectibleTest, ReachingTheTopPowerLevelEarnsMaxPower)
{
    constexpr int32_t MAX_POWER_POINTS = 100000;
    const struct {
        const char* name;
        bool bGift;
        int32_t gun;
        int32_t startLevel;
        int32_t level;
        int32_t score;
    } cases[] = {
        {"gift of the held gun at 19", true, 0, 19, 20, MAX_POWER_POINTS + 1000},
        {"gift of another gun at 19", true, 2, 19, 19, 3000},
        {"atom at 19", false, 0, 19, 20, MAX_POWER_POINTS + 3000},
        {"atom at 20", false, 0, 20, 21, 3100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyScene scene;
        PlayerObject* ship = scene.spawnShip(0, 0, 0, c.startLevel);
        ASSERT_EQ(scene.game.runInAgreement(2), "");
        const int32_t scoreBefore = scene.player(0)->score;
        const int32_t gun = c.gun;
        if (c.bGift)
            scene.spawnItem<CollectibleGift>([gun](CollectibleGift& g) { g.rpc_local_spawn(gun, 0.0f, 0.0f, Unsent()); });
        else
            scene.spawnItem<CollectibleAtom>(
                [](CollectibleAtom& a) { a.rpc_local_spawn(0.0f, 0.0f, Unsent(), static_cast<PlayerInfo*>(nullptr)); });
        ASSERT_EQ(scene.game.runInAgreement(3), "");
        EXPECT_EQ(levels(scene, *ship), std::vector<int32_t>(scene.game.peers().size(), c.level));
        EXPECT_EQ(counters(scene, *scene.player(0), &PlayerInfo::score),
                  std::vector<int32_t>(scene.game.peers().size(), scoreBefore + c.score));
    }
}

// Both ships touch the item in the same tick: the first circle in the
// host's list takes it, and every peer credits that ship alone.
TEST(CollectibleTest, TwoShipsOnOneItemCreditExactlyOne)
{
    EnemyScene scene;
    PlayerObject* first = scene.spawnShip(0, 0, 0, START_LEVEL);
    PlayerObject* second = scene.spawnShip(1, 0, 0, START_LEVEL);
    ASSERT_EQ(scene.game.runInAgreement(2), "");
    scene.spawnItem<CollectibleAtom>(
        [](CollectibleAtom& a) { a.rpc_local_spawn(0.0f, 0.0f, Unsent(), static_cast<PlayerInfo*>(nullptr)); });
    ASSERT_EQ(scene.game.runInAgreement(3), "");
    const size_t peers = scene.game.peers().size();
    EXPECT_EQ(levels(scene, *first), std::vector<int32_t>(peers, START_LEVEL + 1));
    EXPECT_EQ(levels(scene, *second), std::vector<int32_t>(peers, START_LEVEL));
    for (const Stats& record : records(scene))
        EXPECT_EQ(record.powerupsCollected, 1);
}

TEST(CollectibleTest, OnlyTheRestrictedPlayerAndAShipWithCollisionsOnCatch)
{
    EnemyScene scene;
    PlayerObject* other = scene.spawnShip(0, 0, 0, START_LEVEL);
    PlayerObject* owner = scene.spawnShip(1, 0, 0, START_LEVEL);
    scene.onHost([&] { owner->rpc_local_setCollisionsOff(true); });
    ASSERT_EQ(scene.game.runInAgreement(2), "");
    PlayerInfo* only = scene.player(1);
    CollectibleAtom* atom = scene.spawnItem<CollectibleAtom>(
        [only](CollectibleAtom& a) { a.rpc_local_spawn(0.0f, 0.0f, Unsent(), only); });
    scene.game.step(2);
    ASSERT_FALSE(atom->bDead) << "neither the other player's ship nor one without collisions catches it";
    scene.onHost([&] { owner->rpc_local_setCollisionsOff(false); });
    ASSERT_EQ(scene.game.runInAgreement(3), "");
    const size_t peers = scene.game.peers().size();
    EXPECT_EQ(levels(scene, *owner), std::vector<int32_t>(peers, START_LEVEL + 1));
    EXPECT_EQ(levels(scene, *other), std::vector<int32_t>(peers, START_LEVEL));
    EXPECT_EQ(scene.hostController().waveStats.powerupsSpawned, 0) << "a player's own atom is no drop";
}

// Items nobody catches bounce to rest or fall out of view and go; they
// count as spawned only.
TEST(CollectibleTest, UncaughtItemsLeaveTheFieldCountedAsSpawned)
{
    EnemyScene scene;
    scene.runToFight();
    const std::vector<Stats> before = records(scene);
    std::vector<int> ids;
    ids.push_back(
        scene.spawnItem<CollectibleCoin>([](CollectibleCoin& c) { c.rpc_local_spawn(0, 0.0f, 0.0f, Unsent()); })
            ->objectUID);
    ids.push_back(
        scene.spawnItem<CollectibleFood>([](CollectibleFood& f) { f.rpc_local_spawn(1, 0.0f, 0.0f, Unsent()); })
            ->objectUID);
    ids.push_back(
        scene.spawnItem<CollectibleKey>([](CollectibleKey& k) { k.rpc_local_spawn(0.0f, 0.0f, Unsent()); })->objectUID);
    ids.push_back(
        scene.spawnItem<CollectibleGift>([](CollectibleGift& g) { g.rpc_local_spawn(0, 0.0f, 0.0f, Unsent()); })
            ->objectUID);
    ids.push_back(scene
                      .spawnItem<CollectibleAtom>([](CollectibleAtom& a) {
                          a.rpc_local_spawn(0.0f, 0.0f, Unsent(), static_cast<PlayerInfo*>(nullptr));
                      })
                      ->objectUID);
    // The items move on every peer, the clients a network tick behind the
    // host, so only what they count is compared while they fly.
    scene.game.step(10);
    std::vector<Stats> expected = before;
    for (Stats& r : expected) {
        ++r.coinsSpawned;
        r.foodSpawned += 10;
        ++r.keysSpawned;
        r.powerupsSpawned += 2;
    }
    EXPECT_EQ(records(scene), expected);
    scene.game.step(20 * 60);
    for (const NetRole* peer : scene.game.peers())
        for (int id : ids)
            EXPECT_EQ(peer->findObject(id), nullptr) << id;
}

// Types from a peer outside a class's table are refused, in calls and in
// replicated state, and a type that never arrived leaves the item plain.
TEST(CollectibleTest, RefusesTypesOutsideTheirTables)
{
    EnemyScene scene;
    RoleScope scope(scene.game.host());
    CollectibleCoin coin;
    CollectibleFloatingCoin floating;
    CollectibleFood food;
    CollectibleGift gift;
    const struct {
        const char* name;
        std::function<bool(int32_t)> accepts;
        std::vector<int32_t> refused;
        std::vector<int32_t> accepted;
    } cases[] = {
        {"coin",
         [&](int32_t t) {
             CollectibleCoin::RPC_local_spawn call;
             call.target = &coin;
             call.arguments = {t, 0.0f, 0.0f, Unsent()};
             return call.isAcceptable();
         },
         {-1, 3, 1000},
         {0, 2}},
        {"floating coin",
         [&](int32_t t) {
             CollectibleFloatingCoin::RPC_local_spawn call;
             call.target = &floating;
             call.arguments = {t, 0.0f, 0.0f, Unsent(), 0.0f, 0.0f, Unsent()};
             return call.isAcceptable();
         },
         {0, 4},
         {1, 3}},
        {"food",
         [&](int32_t t) {
             CollectibleFood::RPC_local_spawn call;
             call.target = &food;
             call.arguments = {t, 0.0f, 0.0f, Unsent()};
             return call.isAcceptable();
         },
         {-1, 10},
         {0, 9}},
        {"gift",
         [&](int32_t t) {
             CollectibleGift::RPC_local_spawn call;
             call.target = &gift;
             call.arguments = {t, 0.0f, 0.0f, Unsent()};
             return call.isAcceptable();
         },
         {-1, 10},
         {0, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t t : c.refused)
            EXPECT_FALSE(c.accepts(t)) << t;
        for (int32_t t : c.accepted)
            EXPECT_TRUE(c.accepts(t)) << t;
    }

    coin.type = 7;
    Packet packet(Packet::FLAG_NETWORK);
    coin.netSerializeContents(packet);
    packet.rewindToRead();
    CollectibleCoin copy;
    copy.netSerializeContents(packet);
    EXPECT_TRUE(packet.isFailed());

    food.netPostReplicate();
    EXPECT_EQ(food.points, 0) << "no type, no value";
}

// The clients turn their coins, atoms and gifts through their frames, each
// from a phase of its own; the host's stay on their first frame, and the
// peers agree throughout.
TEST(CollectibleTest, AShowingClientAnimatesItemsAndAgreesWithTheHost)
{
    EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = 2, .bFirstClientShows = true});
    const std::vector<Collectible*> items{
        scene.spawnItem<CollectibleCoin>([](CollectibleCoin& c) { c.rpc_local_spawn(1, -200.0f, 300.0f, Unsent()); }),
        scene.spawnItem<CollectibleAtom>(
            [](CollectibleAtom& a) { a.rpc_local_spawn(-100.0f, 300.0f, Unsent(), static_cast<PlayerInfo*>(nullptr)); }),
        scene.spawnItem<CollectibleGift>([](CollectibleGift& g) { g.rpc_local_spawn(3, 0.0f, 300.0f, Unsent()); }),
        scene.spawnItem<CollectibleFloatingCoin>(
            [](CollectibleFloatingCoin& c) { c.rpc_local_spawn(3, 100.0f, 300.0f, Unsent(), 200.0f, 300.0f, Unsent()); }),
    };
    std::vector<const Skin*> first;
    for (const Collectible* item : items)
        first.push_back(item->pSkin);
    int turned = 0;
    for (int tick = 0; tick < 15; ++tick) {
        ASSERT_EQ(scene.game.runInAgreement(1), "");
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->pSkin, first[i]) << i;
            for (const Collectible* copy : scene.copiesOf(*items[i]))
                turned += copy && copy->pSkin != first[i];
        }
    }
    EXPECT_GT(turned, 0);
}

// An item can be drawn in the frame it appears, before it has ticked: the
// atom's glow and the gift's bow stand on it from that first picture.
TEST(CollectibleTest, AnItemsGlowAndBowStandOnItFromItsFirstDraw)
{
    EnemyScene scene({.kind = GameSetup::Kind::NETWORK, .players = 1});
    PlayerInfo* only = scene.player(0);
    auto* atom = scene.spawnItem<CollectibleAtom>(
        [only](CollectibleAtom& a) { a.rpc_local_spawn(-100.0f, 300.0f, Unsent(), only); });
    auto* gift =
        scene.spawnItem<CollectibleGift>([](CollectibleGift& g) { g.rpc_local_spawn(3, 120.0f, 250.0f, Unsent()); });
    scene.onHost([&] {
        atom->render();
        gift->render();
    });
    EXPECT_EQ(atom->glow.position, atom->position);
    EXPECT_EQ(atom->glow.color, PlayerInfo::playerID2color(only->playerID));
    EXPECT_EQ(gift->bow.position, gift->position);
}

// Each peer turns its food with a spin and angle of its own generator: the
// food's spawn draws from the shared generator only the throw, the peers'
// turns differ and they still agree, and a split in what every peer keeps in
// step still shows.
TEST(CollectibleTest, EachPeerTurnsItsFoodItsOwnWay)
{
    EnemyScene scene;
    NetRandom& shared = scene.game.host().netRandom;
    // The throw draws its direction and its speed.
    NetRandom afterTheThrow = shared;
    afterTheThrow.next();
    afterTheThrow.next();
    auto* food = scene.spawnItem<CollectibleFood>([](CollectibleFood& f) { f.rpc_local_spawn(1, 0.0f, 300.0f, Unsent()); });
    EXPECT_EQ(shared, afterTheThrow);

    ASSERT_EQ(scene.game.runInAgreement(3), "");
    CollectibleFood* copy = scene.copiesOf(*food)[0];
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->rotation.z, food->rotation.z);
    copy->rotation.z += 1;
    EXPECT_EQ(scene.game.runInAgreement(1), "");

    copy->type = 2;
    const std::string split = scene.game.runInAgreement(3);
    EXPECT_NE(split.find("CollectibleFood"), std::string::npos) << split;
}

}  // namespace
