#pragma once

#include "game/enemies/Enemy.h"

#include <cstdint>

// One chip of the mother hen's shell: an enemy of its own that greys as it
// is hurt and flies off the ship when it breaks.
class BossMotherDuz4Chip : public Enemy {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t POINTS = 800;
    static constexpr int32_t MOST_DAMAGE_PER_HIT = 200;

    BossMotherDuz4Chip();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    // Each peer that shows the fight greys the chip on its own.
    void listPeerValues(PeerValues& values) const override;
    void netPostReplicate() override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    using Enemy::local_construct;
    virtual void local_construct(int32_t index, int32_t newHealth);
    bool isValidChip(int32_t index, int32_t) const;
    OXA_RPC(BossMotherDuz4Chip, local_construct, RPC::EVERY_PEER, &BossMotherDuz4Chip::isValidChip)
    OXA_RPC(BossMotherDuz4Chip, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(BossMotherDuz4Chip, local_onDeath, RPC::EVERY_PEER)

    int32_t chipIndex = 0;
    int32_t startHealth = 0;
};

// A chip of the final boss's flyovers: worth a single point.
class BossMotherDuz4ChipMinion : public BossMotherDuz4Chip {
public:
    OXA_DECLARE_CLASS()

    BossMotherDuz4ChipMinion() { points = 1; }
};
