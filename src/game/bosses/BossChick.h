#pragma once

#include "game/bosses/ChickBossBody.h"
#include "game/core/GroupMultiplicity.h"
#include "game/core/Navigator.h"

#include <cstdint>

inline constexpr ChickBossLook::Carry BOSS_CHICK_CARRIED[] = {{Enemy::CARRY_ATOM, 1.0f, 1},
                                                              {Enemy::CARRY_FOOD_0, 1.0f, 10}};

inline constexpr ChickBossLook BOSS_CHICK_LOOK{
    .headSheet = u"bosschickHead",
    .bodySheet = u"bosschickBody",
    .limbSheet = u"bosschickLimbs",
    .bodyScale = 1.0f,
    .bApron = false,
    .apronTint = 0,
    .bOverlay = true,
    .resistMask = 0,
    .weakMask = 64,
    .carried = BOSS_CHICK_CARRIED,
    .angleMode = Navigator::ANGLE_BANK_HALF,
    .circleRadii = {56, 32, 32},
    .bSqueaks = false,
    .pluckPitchLow = -0.25f,
    .pluckPitchHigh = -0.1f,
    .deathFeatherStyle = 0,
    .deathFireballs = 6,
    .deathFireballScheme = 5,
    .deathRingColors = {0xFFFF00FF, 0xFFCC00FF, 0xFF8000FF},
    .deathCryPitch = 0,
};

// The smallest chick boss: the chick body at half the super chick's size,
// with a coloured overlay on its torso in place of the apron. It is a kind
// of its own, neither of the bigger chicks. The attack timer runs, but a
// plain one has no attack.
class BossChick : public ChickBossBody {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t HEALTH = 25000;
    static constexpr int32_t POINTS = 50000;
    static constexpr double FIRST_ATTACK = 3.0;
    static constexpr double ATTACK_INTERVAL_MIN = 0.25;
    static constexpr double ATTACK_INTERVAL_MAX = 3.0;

    BossChick();

    void local_construct() override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    OXA_RPC(BossChick, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossChick, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(BossChick, local_onDeath, RPC::EVERY_PEER)
};

// The small chick of the multiplying fight: its group numbers it as it
// makes it, the number picks the overlay's colour, and it lays eggs that
// fall straight down.
class BossChickA : public BossChick, public NumberedSpawn {
public:
    OXA_DECLARE_CLASS()

    // The overlay's colours, by the number modulo 4.
    static constexpr uint32_t TINTS[] = {0xFF00C0FF, 0xFFFF4000, 0xFF80FF00, 0xFF8000FF};

    BossChickA();

    void netSerializeContents(Packet& packet) override;
    // Registers the hit circles, then colours the overlay, also on a peer
    // that joins late.
    void netPostReplicate() override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    using BossChick::local_construct;
    virtual void local_construct(int32_t newColourIndex);
    OXA_RPC(BossChickA, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossChickA, local_attack, RPC::EVERY_PEER)

    void constructNumbered(int32_t index) override { rpc_local_construct(index); }

    // The overlay's tint for a number; none for a negative one.
    static bool tintOf(int32_t index, uint32_t& tint);

    int32_t colourIndex = -1;
};
