/*
 * Describes the giant chick mostly as data: a constant look names its sheets, colours, hit
 * circles, sounds and death effects, and a thin class hands that look to ChickBossBody. A subclass
 * can pass a different look to the constructor; otherwise SUPER_CHICK_LOOK applies.
 */
#pragma once

#include "game/bosses/ChickBossBody.h"
#include "game/core/Navigator.h"

// The look below refers to this array by name, so it has to be declared first.
inline constexpr ChickBossLook::Carry SUPER_CHICK_CARRIED[] = {
    {Enemy::CARRY_GIFT, 1.0f, 1},        {Enemy::CARRY_FOOD_9, 1.0f, 1},
    {Enemy::CARRY_FOOD_8, 1.0f, 1},      {Enemy::CARRY_FOOD_7, 1.0f, 1},
    {Enemy::CARRY_RANDOM_FOOD, 1.0f, 5}, {Enemy::CARRY_FOOD_0, 1.0f, 10}};

// Designated initializers must keep the order in which ChickBossLook declares its fields, so a new
// entry belongs at its declared place, not at the end.
inline constexpr ChickBossLook SUPER_CHICK_LOOK{
    .headSheet = u"superchickHead",
    .bodySheet = u"superchickBody",
    .limbSheet = u"superchickLimbs",
    .bodyScale = 2.0f,
    .bApron = true,
    .apronTint = 0xFFFF0000,
    .bOverlay = false,
    .resistMask = 0,
    .weakMask = 4,
    .carried = SUPER_CHICK_CARRIED,
    .angleMode = Navigator::ANGLE_BANK_QUARTER,
    .circleRadii = {60, 35, 35},
    .bSqueaks = true,
    .pluckPitchLow = -0.5f,
    .pluckPitchHigh = -0.25f,
    .deathFeatherStyle = 0,
    .deathFireballs = 10,
    .deathFireballScheme = 3,
    .deathRingColors = {0xFFFF4000, 0xFFFF0000, 0xFF800000},
    .deathCryPitch = -0.4f,
};

// The giant chick, in red apron, that squeaks as it breathes. Each
// encounter is a subclass that gives it health, flights and attacks.
class BossSuperChick : public ChickBossBody {
public:
    OXA_DECLARE_CLASS()

    explicit BossSuperChick(const ChickBossLook& look = SUPER_CHICK_LOOK);

    void local_construct() override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    OXA_RPC(BossSuperChick, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossSuperChick, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(BossSuperChick, local_onDeath, RPC::EVERY_PEER)
};
