/*
 * Decides on the host what an enemy carries. server_calcCarried rolls the kinds against
 * carryChance; createCarriedItem then makes the items one by one, sends their spawn calls and
 * hands them over through rpc_local_addCarried, which canCarry checks. Atoms and gifts must first
 * pass the wave's power-up limit. The two random type functions draw from what the planet and the
 * unlockables allow.
 */
#include "game/enemies/Enemy.h"

#include "engine/base/EngineCore.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/GameController.h"
#include "game/core/MyRootObject.h"
#include "game/core/Wave.h"
#include "game/effects/EffectSupport.h"
#include "game/enemies/CollectibleAtom.h"
#include "game/enemies/CollectibleCoin.h"
#include "game/enemies/CollectibleFood.h"
#include "game/enemies/CollectibleGift.h"
#include "game/enemies/CollectibleKey.h"

#include <algorithm>
#include <array>

namespace {

// The food type of each carried kind; -1 where the kind is no fixed food.
constexpr std::array<int32_t, Enemy::CARRY_KINDS> FOOD_OF_KIND{-1, -1, 1, -1, -1, 2, -1, -1, 9, 8, 7, 3, 4, 5, 6, -1, 0};
// Kind 15 picks one of these food types.
constexpr int32_t SMALL_FOOD_FIRST = 3;
constexpr int32_t SMALL_FOOD_TYPES = 4;
// Boss waves hand out this many times more power-ups.
constexpr int32_t BOSS_POWERUP_FACTOR = 10;
constexpr float COIN_TYPE_1_CHANCE = 0.25f;
constexpr float COIN_TYPE_2_CHANCE = 0.0625f;

// The unlockables that open weapons and satellites early.
constexpr int UNLOCK_FORK = 4;
constexpr int UNLOCK_PLASMA = 6;
constexpr int UNLOCK_GATLING = 7;
constexpr int UNLOCK_ALL_WEAPONS = 13;
constexpr int UNLOCK_ALL_SATELLITES = 14;
constexpr int32_t SATELLITE_TYPES = 4;

// Both numbers are always drawn.
int32_t randomCoinType()
{
    const float r1 = effects::randomUnit();
    const float r2 = effects::randomUnit();
    const int32_t type = r1 < COIN_TYPE_1_CHANCE ? 1 : 0;
    // The second draw overrides the first: type 2 comes with 0.0625, type 1 with 0.25 * 0.9375,
    // about 0.234, and type 0 with the remaining 0.703 or so.
    return r2 < COIN_TYPE_2_CHANCE ? 2 : type;
}

// The star system from which a weapon may come in gifts, or the unlockable
// it needs first.
struct GiftRule {
    int32_t fromPlanet;
    int unlockable;
};
constexpr int NO_UNLOCKABLE = -1;
constexpr std::array<GiftRule, CollectibleGift::WEAPON_TYPES> GIFT_RULES{{
    {0, NO_UNLOCKABLE},
    {0, NO_UNLOCKABLE},
    {0, NO_UNLOCKABLE},
    {4, UNLOCK_GATLING},
    {1, NO_UNLOCKABLE},
    {4, UNLOCK_PLASMA},
    {4, UNLOCK_FORK},
    {0, NO_UNLOCKABLE},
    {3, NO_UNLOCKABLE},
    {2, NO_UNLOCKABLE},
}};

template <class Item>
Item* createItem()
{
    auto* item = new Item;
    GameController::registerNew(item);
    return item;
}

}  // namespace

void Enemy::local_addCarried(Collectible* collectible)
{
    carried->rpc_local_addChild(collectible);
}

bool Enemy::canCarry(Collectible* collectible) const
{
    // The container exists only once local_construct has run; before that every item is refused.
    return collectible && carried && carried->canAdoptChild(collectible);
}

void Enemy::server_calcCarried()
{
    // Kinds from 4 on are rolled independently, but a hit below 3 jumps over the rest of its
    // group: after a hit on kind 1, kind becomes 3 and the loop goes on at 4. The hit uses up the
    // group even if createCarriedItem then refuses the item.
    for (int32_t kind = 0; kind < CARRY_KINDS; ++kind) {
        const float chance = carryChance[size_t(kind)];
        // A kind without a chance is skipped before the draw and takes no number from the
        // generator.
        if (chance <= 0 || effects::randomUnit() >= chance)
            continue;
        for (int32_t n = 0; n < carryCount[size_t(kind)]; ++n)
            createCarriedItem(kind);
        // The first hit of kinds 0 to 3 decides the whole group.
        if (kind < CARRY_NOTHING)
            kind = CARRY_NOTHING;
    }
}

bool Enemy::isPowerupAllowed(int32_t kind) const
{
    const GameController& game = *GameController::current();
    // Atoms and gifts are held against one shared count with different limits: with 3 players,
    // atoms stop at 3 spawned power-ups and gifts at 6; in a boss wave at 30 and 60.
    int32_t limit = static_cast<MyRootObject*>(THEROLE->root)->countPlayers() * (kind == CARRY_GIFT ? 2 : 1);
    if (game.currentWave && game.currentWave->bBossWave)
        limit *= BOSS_POWERUP_FACTOR;
    return game.waveStats.powerupsSpawned < limit;
}

void Enemy::createCarriedItem(int32_t kind)
{
    const float x = position.x;
    const float y = position.y;
    const Unsent z(position.z);
    Collectible* item = nullptr;
    if (kind == CARRY_ATOM) {
        // Tested before createItem, so that a refused power-up is never created or registered.
        if (!isPowerupAllowed(kind))
            return;
        auto* atom = createItem<CollectibleAtom>();
        atom->rpc_local_spawn(x, y, z, static_cast<PlayerInfo*>(nullptr));
        item = atom;
    } else if (kind == CARRY_GIFT) {
        if (!isPowerupAllowed(kind))
            return;
        auto* gift = createItem<CollectibleGift>();
        // The type is drawn here once and travels as an argument, so the engine's generator will
        // do and the peers need not draw it.
        gift->rpc_local_spawn(randomGiftType(false), x, y, z);
        item = gift;
    } else if (kind == CARRY_KEY) {
        auto* key = createItem<CollectibleKey>();
        key->rpc_local_spawn(x, y, z);
        item = key;
    } else if (kind == CARRY_COIN_2 || kind == CARRY_RANDOM_COIN) {
        auto* coin = createItem<CollectibleCoin>();
        coin->rpc_local_spawn(kind == CARRY_COIN_2 ? 2 : randomCoinType(), x, y, z);
        item = coin;
    } else if (kind == CARRY_RANDOM_FOOD || FOOD_OF_KIND[size_t(kind)] >= 0) {
        // The random kind gives 3 + 0 to 3, so food types 3 to 6; the other kinds read theirs from
        // the table.
        const int32_t type = kind == CARRY_RANDOM_FOOD ? SMALL_FOOD_FIRST + oxaRandom() % SMALL_FOOD_TYPES
                                                       : FOOD_OF_KIND[size_t(kind)];
        auto* food = createItem<CollectibleFood>();
        food->rpc_local_spawn(type, x, y, z);
        item = food;
    } else {
        // Only CARRY_NOTHING ends up here; the other kinds have a branch above.
        return;
    }
    // The item joins the container last, once it is spawned and set up. It must not be put in
    // another list before, or canCarry would refuse it.
    item->rpc_local_netPostReplicate();
    item->rpc_local_netPostInitialState();
    rpc_local_addCarried(item);
}

int32_t Enemy::randomGiftType(bool bSynchronised)
{
    const GameController& game = *GameController::current();
    const bool bAllWeapons = game.unlockables[UNLOCK_ALL_WEAPONS];
    // Collects the allowed types without gaps, so that one draw below n picks each with equal
    // weight. Types 0, 1, 2 and 7 ask for planet 0 and no unlockable, which keeps n above zero
    // from planet 0 on. Planet 2 with nothing unlocked gives 0, 1, 2, 4, 7 and 9.
    std::array<int32_t, CollectibleGift::WEAPON_TYPES> allowed{};
    uint32_t n = 0;
    for (int32_t type = 0; type < CollectibleGift::WEAPON_TYPES; ++type) {
        const GiftRule& rule = GIFT_RULES[size_t(type)];
        // NO_UNLOCKABLE is tested first, so -1 never serves as an index.
        const bool bUnlocked = rule.unlockable == NO_UNLOCKABLE || game.unlockables[size_t(rule.unlockable)];
        // A type needs its unlockable and its planet. UNLOCK_ALL_WEAPONS waives only the planet:
        // type 3 still needs UNLOCK_GATLING.
        if (bUnlocked && (bAllWeapons || game.planet >= rule.fromPlanet))
            allowed[n++] = type;
    }
    // The synchronised draw agrees between peers only if they hold the same planet and
    // unlockables, since these decide n and the list.
    const uint32_t k = bSynchronised ? THEROLE->netRandom.getI(n) : uint32_t(oxaRandom()) % n;
    return allowed[k];
}

int32_t Enemy::randomSatelliteType()
{
    const int32_t planet = GameController::current()->planet;
    if (GameController::current()->unlockables[UNLOCK_ALL_SATELLITES])
        return oxaRandom() % SATELLITE_TYPES;
    // Planets 0 and 1 give their own number without a draw; planet 2 draws from 0 to 2, later ones
    // from 0 to 3.
    if (planet <= 1)
        return planet;
    return oxaRandom() % std::min(planet + 1, SATELLITE_TYPES);
}
