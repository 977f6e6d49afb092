#pragma once

#include "game/bosses/ChickBossBody.h"
#include "game/core/Navigator.h"

inline constexpr ChickBossLook::Carry INFINI_CHICK_CARRIED[] = {{Enemy::CARRY_ATOM, 1.0f, 1},
                                                                {Enemy::CARRY_FOOD_8, 1.0f, 1},
                                                                {Enemy::CARRY_FOOD_7, 1.0f, 1},
                                                                {Enemy::CARRY_RANDOM_FOOD, 1.0f, 10}};

inline constexpr ChickBossLook INFINI_CHICK_LOOK{
    .headSheet = u"infinichickHead",
    .bodySheet = u"infinichickBody",
    .limbSheet = u"infinichickLimbs",
    .bodyScale = 1.5f,
    .bApron = true,
    .apronTint = 0xFF80FF00,
    .bOverlay = false,
    .resistMask = 8,
    .weakMask = 16,
    .carried = INFINI_CHICK_CARRIED,
    .angleMode = Navigator::ANGLE_BANK_QUARTER,
    .circleRadii = {60, 35, 35},
    .bSqueaks = false,
    .pluckPitchLow = -0.25f,
    .pluckPitchHigh = -0.1f,
    .deathFeatherStyle = 3,
    .deathFireballs = 10,
    .deathFireballScheme = 6,
    .deathRingColors = {0xFFFF00FF, 0xFFCC00FF, 0xFF8000FF},
    .deathCryPitch = 0,
};

// The second giant chick: smaller than the super chick, in a green apron,
// silent as it breathes, dying in green fire and magenta rings. It is a
// kind of its own, never of the super chick, so that a dying one is told
// apart from it. Its subclasses give it flights and attacks.
class BossInfiniChick : public ChickBossBody {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t HEALTH = 70000;

    BossInfiniChick();

    void local_construct() override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    OXA_RPC(BossInfiniChick, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossInfiniChick, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(BossInfiniChick, local_onDeath, RPC::EVERY_PEER)
};
