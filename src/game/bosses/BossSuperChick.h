#pragma once

#include "game/effects/EffectSupport.h"
#include "game/enemies/Enemy.h"

#include <array>
#include <cstdint>

// What tells the giant chick bosses apart: their art, size, tint,
// weaknesses, loot and the colours and sounds of their end. Every chick
// boss body reads one of these tables.
struct ChickBossLook {
    struct Carry {
        Enemy::CarryKind kind;
        float chance;
        int32_t count;
    };

    const char16_t* headSheet;
    const char16_t* bodySheet;
    // Frames 0 and 1 are the rigid limb pieces, 2 the bending strip.
    const char16_t* limbSheet;
    float bodyScale;
    uint32_t apronTint;
    int32_t resistMask;
    int32_t weakMask;
    std::array<Carry, 6> carried;
    bool bSqueaks;
    float pluckPitchLow;
    float pluckPitchHigh;
    int deathFeatherStyle;
    int deathFireballScheme;
    std::array<uint32_t, 3> deathRingColors;
    float deathCryPitch;
};

inline constexpr ChickBossLook SUPER_CHICK_LOOK{
    .headSheet = u"superchickHead",
    .bodySheet = u"superchickBody",
    .limbSheet = u"superchickLimbs",
    .bodyScale = 2.0f,
    .apronTint = 0xFFFF0000,
    .resistMask = 0,
    .weakMask = 4,
    .carried = {{{Enemy::CARRY_GIFT, 1.0f, 1},
                 {Enemy::CARRY_FOOD_9, 1.0f, 1},
                 {Enemy::CARRY_FOOD_8, 1.0f, 1},
                 {Enemy::CARRY_FOOD_7, 1.0f, 1},
                 {Enemy::CARRY_RANDOM_FOOD, 1.0f, 5},
                 {Enemy::CARRY_FOOD_0, 1.0f, 10}}},
    .bSqueaks = true,
    .pluckPitchLow = -0.5f,
    .pluckPitchHigh = -0.25f,
    .deathFeatherStyle = 0,
    .deathFireballScheme = 3,
    .deathRingColors = {0xFFFF4000, 0xFFFF0000, 0xFF800000},
    .deathCryPitch = -0.4f,
};

// The giant chick: a body of seven sprites that breathes, flaps its limbs,
// squeaks, sheds feathers when hit and dies in fire and feathers. It has no
// attacks and no script: each encounter is a subclass that gives it health,
// flights and attacks.
class BossSuperChick : public Enemy {
public:
    OXA_DECLARE_CLASS()

    // The breathing offset of the body from its navigator, at most.
    static constexpr float BOB = 16.0f;
    // One breath every two seconds.
    static constexpr float BREATH_RATE = 0.5f;
    static constexpr float SHAKE_DECAY = 2.0f;
    // A hit throws feathers at most this often, however many bullets hit.
    static constexpr double FEATHER_INTERVAL = 0.1;

    explicit BossSuperChick(const ChickBossLook& look = SUPER_CHICK_LOOK);

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    void updateVisuals() override;
    void local_construct() override;
    void local_onDamageTaken(OxaBase* bullet, float x, float y, FlatZ z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    OXA_RPC(BossSuperChick, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossSuperChick, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(BossSuperChick, local_onDeath, RPC::EVERY_PEER)

    const ChickBossLook& look;
    float bodyScale;
    int32_t initialHealth = 0;
    Renderable body;
    std::array<Renderable, 2> limbStrips;
    std::array<Renderable, 2> limbPieces;
    effects::FrameList headFrames;
    Renderable head;
    float hitShake = 0;
    effects::FrameList apronFrames;
    Renderable apron;
    float apronPhase = 0;
    float bobPhase = 0;
    double lastFeatherTime = 0;

private:
    void placeBody(float breath);
    void animate(double time, double dt, float previousPhase);
    void throwFeathers(float x, float y, float z);
    void showDeath();
};
