#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/core/GameObject.h"
#include "game/enemies/Collectible.h"
#include "engine/object/CallArguments.h"

#include <array>
#include <cstdint>

class EnemyGroup;
class GameController;
class KeyGlow;
class Navigator;
class Stats;

// Every hostile object: the basic enemies, barriers, special enemies, boss
// parts, formation groups and anchors. It moves on its navigator, takes
// damage, keeps the wave running, attacks now and then, may glow with a key
// and carries the items it drops when it dies. The host takes every decision
// (attacks, vanishing, key glows, drops) and sends it as a call that every
// peer runs; damage is computed by every peer from the same hit.
//
// A subclass sets its parameters in its constructor, calls local_construct
// first from its own, and ticks the navigator before Enemy::tick.
class Enemy : public GameObject {
public:
    OXA_DECLARE_CLASS()

    // The kinds of carried item (see server_calcCarried).
    enum CarryKind : int32_t {
        CARRY_ATOM = 0,
        CARRY_GIFT = 1,
        CARRY_BIG_FOOD = 2,
        // Carries nothing; only ends the exclusive group of kinds 0 to 3.
        CARRY_NOTHING = 3,
        CARRY_KEY = 4,
        CARRY_FOOD_2 = 5,
        CARRY_COIN_2 = 6,
        CARRY_RANDOM_COIN = 7,
        CARRY_FOOD_9 = 8,
        CARRY_FOOD_8 = 9,
        CARRY_FOOD_7 = 10,
        CARRY_FOOD_3 = 11,
        CARRY_FOOD_4 = 12,
        CARRY_FOOD_5 = 13,
        CARRY_FOOD_6 = 14,
        CARRY_RANDOM_FOOD = 15,
        CARRY_FOOD_0 = 16,
        CARRY_KINDS = 17,
    };
    // Engine debug bit that shows invisible enemies and their numbers.
    static constexpr int DEBUG_ENEMIES = 0x100;
    // Where an enemy waits until its navigator places it.
    static constexpr float PARKED_Y = -4096.0f;
    // Seconds without a primary enemy after which secondary ones leave.
    static constexpr double SECONDARY_GRACE = 2.0;

    Enemy();
    ~Enemy() override;

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    void netPostReplicate() override;
    int32_t takeDamage(OxaBase* bullet, int32_t amount, int32_t kind, float x, float y, float z,
                       CollisionCircle* circle) override;
    Navigator* getNavigator() const override { return navigator; }
    void requestAttack(float x, float y, float z, int32_t kind) override;

    // Creates the navigator and the carried container.
    virtual void local_construct();
    virtual void local_onDamageTaken(OxaBase*, Half, Half, Unsent, bool) {}
    virtual void local_onZeroDamageTaken(OxaBase*, Half, Half, Unsent) {}
    // Points, statistics and, on the host, the group's notice, removal and
    // drops. Overrides call this first.
    virtual void local_onDeath(OxaBase* killer);
    // Leaves the field without being killed.
    virtual void local_vanish() {}
    virtual void local_attack(Half, Half, Unsent, int32_t) {}
    // Host: hands the carried items to the game.
    virtual void server_releaseCarried();

    // A negative share counts the new health into the wave's total.
    void local_addCarried(Collectible* collectible);
    void local_setHealth(int32_t newHealth, int32_t statisticsShare);
    void local_setSecondary();
    void local_createKeyGlow();

    // An item from a peer must be in no list.
    bool canCarry(Collectible* collectible) const;
    OXA_RPC(Enemy, local_construct, RPC::EVERY_PEER)
    OXA_RPC(Enemy, local_addCarried, RPC::EVERY_PEER, &Enemy::canCarry)
    OXA_RPC(Enemy, local_setHealth, RPC::EVERY_PEER)
    OXA_RPC(Enemy, local_setSecondary, RPC::EVERY_PEER)
    OXA_RPC(Enemy, local_onZeroDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(Enemy, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(Enemy, local_createKeyGlow, RPC::EVERY_PEER)
    OXA_RPC(Enemy, local_onDeath, RPC::EVERY_PEER)
    OXA_RPC(Enemy, local_vanish, RPC::EVERY_PEER)
    OXA_RPC(Enemy, local_attack, RPC::EVERY_PEER)

    // Host: decides the carried items from the table and creates them.
    void server_calcCarried();
    // A weapon type that gifts may carry at this point of the game; drawn
    // from the synchronised generator when synchronised, else from the
    // engine's, which only the host may do.
    static int32_t randomGiftType(bool bSynchronised);
    // A satellite type 0 to 3 for the star system; host only.
    static int32_t randomSatelliteType();

    EnemyGroup* getGroup() const;
    KeyGlow* getKeyGlow() const;
    OxaBase* getCarried() const { return carried; }
    bool isAlive() const { return health > 0; }

    Navigator* navigator = nullptr;
    OxaBaseRef group{this};
    bool bCountsForStats = true;
    bool bMayCarryKey = false;
    float keyGlowSize = 0;
    bool bPrimary = true;
    bool bSecondary = false;
    int32_t health = 0;
    int32_t maxDamagePerHit = -1;
    double attackIntervalMin = 0;
    double attackIntervalMax = 0;
    double firstAttackDelay = 0;
    int32_t attacksPerBurst = 1;
    double burstInterval = 0;
    int32_t attackKind = 0;
    std::array<float, CARRY_KINDS> carryChance{};
    std::array<int32_t, CARRY_KINDS> carryCount{};
    double nextAttackTime = 0;
    int32_t burstCount = 0;
    // Its children are the carried collectibles; never ticked or drawn.
    OxaBase* carried = nullptr;
    OxaBaseRef keyGlow{this};

protected:
    // The body's place and shape move with a recoil, a wobble or a flap that
    // each peer runs on from the hits it saw, which no copy carries: the
    // peers that saw the enemy begin compare them whole, and a newcomer,
    // which took the enemy from a full state at rest, is excused. Where the
    // class lists them too (a chick's own squash, a spin's drift), the looser
    // listing holds.
    void compareBodySinceStart(PeerValues& values) const;
    // Copies the navigator's place and, unless its angle mode keeps the
    // object's own, its angle plus the offset.
    void followNavigator(float angleOffset);
    // The wave's record, which every peer keeps.
    static Stats& waveStats();

private:
    // The player whose shot killed the enemy gets its points and the kill.
    void creditKiller(OxaBase* killer);
    void tickHost(double time);
    void tickAttack(double time);
    // A new interval in [min, max] from the engine generator, in single
    // precision; the first one of an enemy is stretched by 1.25.
    double drawAttackInterval(float factor) const;
    int32_t scaleDamage(int32_t amount, int32_t kind, const CollisionCircle* circle) const;
    // Where the game is presented and the damage numbers are unlocked.
    static void showDamage(int32_t damage, float x, float y, float z);
    // One item of the kind at the enemy's place, into the carried container;
    // atoms and gifts only while the wave's power-up limit allows.
    void createCarriedItem(int32_t kind);
    bool isPowerupAllowed(int32_t kind) const;
};
