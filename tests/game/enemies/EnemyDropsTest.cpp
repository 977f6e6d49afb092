/*
 * Checks what enemies drop, in a headless game of one host and its clients. Most drop tests write
 * chances and counts into a probe enemy before its construction, let the host work out or release
 * the drops, and compare the item lists as strings. Others follow a key glow through its states
 * and its packet form, or draw random gift and satellite types often enough to see the whole set
 * that a planet and its unlock flags allow.
 */
#include "EnemyScene.h"

#include "engine/object/Packet.h"
#include "game/enemies/CollectibleAtom.h"
#include "game/enemies/CollectibleCoin.h"
#include "game/enemies/CollectibleFood.h"
#include "game/enemies/CollectibleGift.h"
#include "game/enemies/CollectibleKey.h"
#include "game/enemies/KeyGlow.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// What a container holds: each item's class and type, in order.
std::vector<std::string> itemsIn(const OxaBase& list)
{
    // An item of a class not named below adds nothing, so the size of the result counts the five
    // known classes and not the links.
    std::vector<std::string> items;
    for (const BasicLink* link = list.firstChild; link; link = link->next) {
        const auto* item = static_cast<const OxaBase*>(link);
        if (const auto* coin = dynamic_cast<const CollectibleCoin*>(item))
            items.push_back("coin " + std::to_string(coin->type));
        else if (const auto* food = dynamic_cast<const CollectibleFood*>(item))
            items.push_back("food " + std::to_string(food->type));
        else if (const auto* gift = dynamic_cast<const CollectibleGift*>(item))
            items.push_back("gift " + std::to_string(gift->type));
        else if (dynamic_cast<const CollectibleAtom*>(item))
            items.push_back("atom");
        else if (dynamic_cast<const CollectibleKey*>(item))
            items.push_back("key");
    }
    return items;
}

using Table = std::map<int32_t, std::pair<float, int32_t>>;

// Kinds missing from the table keep the values the enemy already has. The arrays are indexed by
// kind, so the order in which a test writes its entries has no effect.
void setTable(Enemy& enemy, const Table& table)
{
    for (const auto& [kind, entry] : table) {
        enemy.carryChance[size_t(kind)] = entry.first;
        enemy.carryCount[size_t(kind)] = entry.second;
    }
}

// The host decides the drops of a table; the exclusive group of kinds 0 to
// 3 yields at most one item, and the power-up limits hold per item.
TEST(EnemyDropsTest, TheTableDecidesWithTheExclusiveGroupAndTheLimits)
{
    // The expected items come in ascending order of kind. The atom cases put the limit at 2: with
    // none spawned before, three wanted atoms yield two. Gifts stop at 4, so with 2 spawned
    // before, five wanted gifts yield two.
    const struct {
        const char* name;
        Table table;
        int32_t powerupsBefore;
        std::vector<std::string> expected;
    } cases[] = {
        {"the first hit of the group wins", {{0, {1.0f, 1}}, {1, {1.0f, 1}}, {2, {1.0f, 1}}}, 0, {"atom"}},
        {"a reached limit still ends the group", {{0, {1.0f, 1}}, {1, {1.0f, 1}}, {2, {1.0f, 1}}}, 2, {}},
        {"the limit holds per item", {{0, {1.0f, 3}}}, 0, {"atom", "atom"}},
        {"gifts have twice the limit", {{1, {1.0f, 5}}}, 2, {"gift", "gift"}},
        {"nothing ends the group", {{3, {1.0f, 1}}, {2, {0.0f, 1}}}, 0, {}},
        {"independent kinds",
         {{2, {1.0f, 1}}, {5, {1.0f, 2}}, {6, {1.0f, 1}}, {8, {1.0f, 1}}, {16, {1.0f, 1}}, {4, {1.0f, 1}}},
         0,
         {"food 1", "key", "food 2", "food 2", "coin 2", "food 9", "food 0"}},
        {"count 0 carries nothing", {{11, {1.0f, 0}}}, 0, {}},
    };
    EnemyScene scene;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeEnemy* enemy = scene.spawnProbe(100, 0, 0, [&c](ProbeEnemy& e) { setTable(e, c.table); });
        std::vector<std::string> items;
        scene.onHost([&] {
            // Set again for each case, because the scene is shared and the limits are measured
            // against this running count.
            scene.hostController().waveStats.powerupsSpawned = c.powerupsBefore;
            enemy->server_calcCarried();
            items = itemsIn(*enemy->getCarried());
            // A gift's type is random, so "gift 7" is cut to "gift" and the case compares just
            // class and number.
            for (std::string& item : items)
                if (item.starts_with("gift"))
                    item = "gift";
            enemy->destroy();
        });
        EXPECT_EQ(items, c.expected);
    }
}

// One kill on the host: every peer holds the same items in the game's list,
// with the same random types, and counts them alike.
TEST(EnemyDropsTest, DropsOfAKillAgreeOnEveryPeer)
{
    EnemyScene scene;
    // With each chance at 1 the counts are certain: 1 + 1 + 4 + 6 = 12 items, in the order of
    // kinds 2, 4, 7 and 15.
    ProbeEnemy* enemy = scene.spawnProbe(100, 0, 0, [](ProbeEnemy& e) {
        setTable(e, {{2, {1.0f, 1}}, {7, {1.0f, 4}}, {15, {1.0f, 6}}, {4, {1.0f, 1}}});
    });
    ASSERT_EQ(scene.game.runInAgreement(2), "");
    scene.onHostInPlayField([&] { enemy->rpc_local_onDeath(static_cast<OxaBase*>(nullptr)); });
    scene.game.step(10);

    const std::vector<std::string> dropped = itemsIn(*scene.hostController().collectibles);
    ASSERT_EQ(dropped.size(), 12u);
    EXPECT_EQ(dropped.front(), "food 1");
    EXPECT_EQ(dropped[1], "key");
    for (size_t i = 2; i < 6; ++i)
        EXPECT_TRUE(dropped[i].starts_with("coin ")) << dropped[i];
    for (size_t i = 6; i < 12; ++i) {
        // The prefix "food " has five characters, so "food 4" gives "4" and then 4.
        const int type = std::stoi(dropped[i].substr(5));
        EXPECT_TRUE(dropped[i].starts_with("food ") && type >= 3 && type <= 6) << dropped[i];
    }
    for (const NetRole* peer : scene.game.peers()) {
        EXPECT_EQ(itemsIn(*scene.controllerOf(*peer).collectibles), dropped);
        EXPECT_EQ(scene.controllerOf(*peer).waveStats.coinsSpawned, 4);
        EXPECT_EQ(scene.controllerOf(*peer).waveStats.keysSpawned, 1);
    }
}

// A glowing enemy always drops a key; one killed out of view drops nothing.
TEST(EnemyDropsTest, AGlowForcesAKeyAndDeathOutOfViewDropsNothing)
{
    EnemyScene scene;
    ProbeEnemy* glowing = scene.spawnProbe(100, 0, 0, [](ProbeEnemy& e) { e.keyGlowSize = 200; });
    ProbeEnemy* faraway = scene.spawnProbe(100, 0, 100000, [](ProbeEnemy& e) {
        setTable(e, {{2, {1.0f, 1}}});
    });
    scene.onHost([&] {
        glowing->rpc_local_createKeyGlow();
        faraway->rpc_local_createKeyGlow();
    });
    scene.game.step(2);
    scene.onHostInPlayField([&] {
        glowing->rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
        faraway->rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
    });
    scene.game.step(10);
    // The exact list shows both halves at once: one key from the glowing enemy, and neither food
    // nor a second key from the far one.
    for (const NetRole* peer : scene.game.peers())
        EXPECT_EQ(itemsIn(*scene.controllerOf(*peer).collectibles), std::vector<std::string>{"key"});
}

TEST(EnemyDropsTest, KeyGlowsShowFifteenSecondsAndFadeForOne)
{
    EnemyScene scene;
    ProbeEnemy* enemy = scene.spawnProbe(100, 0, 0, [](ProbeEnemy& e) { e.keyGlowSize = 200; });
    scene.onHost([&] { enemy->rpc_local_createKeyGlow(); });
    scene.game.step(10);
    KeyGlow* glow = enemy->getKeyGlow();
    ASSERT_NE(glow, nullptr);
    // Kept as a number because the glow is gone by the last check, when its pointer may no longer
    // be read.
    const int glowId = glow->objectUID;
    const auto statesOnEveryPeer = [&] {
        std::vector<int> states;
        for (const NetRole* peer : scene.game.peers()) {
            const auto* copy = dynamic_cast<const KeyGlow*>(peer->findObject(glowId));
            states.push_back(copy ? copy->state : -1);
        }
        return states;
    };
    const size_t peers = scene.game.peers().size();
    EXPECT_EQ(statesOnEveryPeer(), std::vector<int>(peers, KeyGlow::STATE_SHOWING));
    scene.game.step(int(14.5 * 60));
    EXPECT_EQ(statesOnEveryPeer(), std::vector<int>(peers, KeyGlow::STATE_SHOWING));
    scene.game.step(60);
    EXPECT_EQ(statesOnEveryPeer(), std::vector<int>(peers, KeyGlow::STATE_FADING));
    scene.game.step(60);
    EXPECT_EQ(statesOnEveryPeer(), std::vector<int>(peers, -1));
    EXPECT_EQ(enemy->getKeyGlow(), nullptr) << "the enemy may glow again";
}

// The last state itself must pass, while the value after it and -1 must fail the packet, so both
// ends of the range are tested.
TEST(EnemyDropsTest, AGlowFromAPeerInAStateBeyondItsLastIsRefused)
{
    EnemyScene scene;
    RoleScope scope(scene.game.host());
    for (const int state : {int(KeyGlow::STATE_ENDING), KeyGlow::STATE_ENDING + 1, -1}) {
        KeyGlow sent;
        sent.state = state;
        Packet packet(Packet::FLAG_NETWORK);
        sent.netSerializeContents(packet);
        packet.rewindToRead();
        KeyGlow received;
        received.netSerializeContents(packet);
        EXPECT_EQ(packet.isFailed(), state != KeyGlow::STATE_ENDING) << state;
    }
}

// The sets grow with the planet: type 4 is there at planet 1, 9 at planet 2 and 8 at planet 3.
// Types 3, 5 and 6 need flags 4, 6 and 7 and also a late enough planet, being absent at planet 2
// and present at 4. Flag 13 lifts the planet condition but not the need for a flag: with flag 4
// added, type 6 appears even on planet 0.
TEST(EnemyDropsTest, GiftsCarryTheWeaponsOfTheStarSystemAndTheUnlockables)
{
    const struct {
        const char* name;
        int32_t planet;
        std::vector<int> unlocked;
        std::set<int32_t> expected;
    } cases[] = {
        {"first system", 0, {}, {0, 1, 2, 7}},
        {"second system", 1, {}, {0, 1, 2, 4, 7}},
        {"fourth system", 3, {}, {0, 1, 2, 4, 7, 8, 9}},
        {"locked weapons stay out", 5, {}, {0, 1, 2, 4, 7, 8, 9}},
        {"unlocked too early", 2, {4, 6, 7}, {0, 1, 2, 4, 7, 9}},
        {"unlocked in time", 4, {4, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"every system at once", 0, {13}, {0, 1, 2, 4, 7, 8, 9}},
        {"every system with one unlocked", 0, {13, 4}, {0, 1, 2, 4, 6, 7, 8, 9}},
    };
    EnemyScene scene;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene.onHost([&] {
            GameController& game = scene.hostController();
            game.planet = c.planet;
            game.unlockables = {};
            for (int flag : c.unlocked)
                game.unlockables[size_t(flag)] = true;
            std::set<int32_t> seen;
            // Comparing the set of many draws catches a missing type as well as a forbidden one;
            // too few draws could miss an allowed type by chance.
            for (int i = 0; i < 500; ++i)
                seen.insert(Enemy::randomGiftType(false));
            EXPECT_EQ(seen, c.expected);
        });
    }
}

// The sets are not simply cumulative: planet 1 gives type 1 alone, without the type 0 of planet 0,
// and planet 2 gives 0, 1 and 2. Flag 14 opens the four types even on planet 0.
TEST(EnemyDropsTest, SatellitesFollowTheStarSystem)
{
    const struct {
        int32_t planet;
        bool bAllUnlocked;
        std::set<int32_t> expected;
    } cases[] = {
        {0, false, {0}}, {1, false, {1}}, {2, false, {0, 1, 2}}, {7, false, {0, 1, 2, 3}}, {0, true, {0, 1, 2, 3}},
    };
    EnemyScene scene;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planet);
        scene.onHost([&] {
            GameController& game = scene.hostController();
            game.planet = c.planet;
            game.unlockables = {};
            game.unlockables[14] = c.bAllUnlocked;
            std::set<int32_t> seen;
            for (int i = 0; i < 200; ++i)
                seen.insert(Enemy::randomSatelliteType());
            EXPECT_EQ(seen, c.expected);
        });
    }
}

}  // namespace
