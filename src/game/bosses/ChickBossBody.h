#pragma once

#include "game/effects/EffectSupport.h"
#include "game/enemies/Enemy.h"

#include <array>
#include <cstdint>
#include <span>

class NavTargetBezier;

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
    // Frame 0 is the torso, frame 1 its coloured overlay where it has one.
    const char16_t* bodySheet;
    // Frames 0 and 1 are the rigid limb pieces, 2 the bending strip.
    const char16_t* limbSheet;
    float bodyScale;
    // The tinted apron behind the body, or the overlay over the torso: a
    // chick wears one or the other.
    bool bApron;
    uint32_t apronTint;
    bool bOverlay;
    int32_t resistMask;
    int32_t weakMask;
    std::span<const Carry> carried;
    int32_t angleMode;
    // The belly's and the two wings' hit circles.
    std::array<float, 3> circleRadii;
    bool bSqueaks;
    float pluckPitchLow;
    float pluckPitchHigh;
    int deathFeatherStyle;
    int deathFireballs;
    int deathFireballScheme;
    std::array<uint32_t, 3> deathRingColors;
    float deathCryPitch;
};

// The giant chick's body: seven sprites that breathe, flap their limbs,
// maybe squeak, shed feathers when hit and die in fire and feathers. It has
// no attacks, no script and no class of its own: each chick boss is its own
// kind, so that a dying one is never taken for another, and gives the body
// its look, health, flights and attacks.
class ChickBossBody : public Enemy {
public:
    // The breathing offset of the body from its navigator, at most.
    static constexpr float BOB = 16.0f;
    // One breath every two seconds.
    static constexpr float BREATH_RATE = 0.5f;
    static constexpr float SHAKE_DECAY = 2.0f;
    // A hit throws feathers at most this often, however many bullets hit.
    static constexpr double FEATHER_INTERVAL = 0.1;

    explicit ChickBossBody(const ChickBossLook& look);

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    // A hit shakes the body's scale only where the fight is shown.
    void listPeerValues(PeerValues& values) const override;
    void updateVisuals() override;
    void local_construct() override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;

    const ChickBossLook& look;
    float bodyScale;
    int32_t initialHealth = 0;
    Renderable body;
    Renderable bodyOverlay;
    std::array<Renderable, 2> limbStrips;
    std::array<Renderable, 2> limbPieces;
    effects::FrameList headFrames;
    Renderable head;
    // Only where the fight is shown; the host's stays 0.
    float hitShake = 0;
    effects::FrameList apronFrames;
    Renderable apron;
    float apronPhase = 0;
    float bobPhase = 0;
    double lastFeatherTime = 0;

protected:
    // A curve flown at the chick's speed, easing in and out of each leg.
    static NavTargetBezier* easedCurve();
    // Straight down from so many half heights above the field's middle to
    // the middle of its upper half.
    void queueEntryFlight(float fromHalfHeights);
    // Host: a random flight about the field, mostly its upper part.
    void queueRoamingFlight();
    // Host, in a tick: the flight queued by a state entered before this
    // frame is over. A state entered in this frame reaches every peer, and
    // queues its flight, at the frame's end.
    bool flightOver() const;
    // The chick trembles on a shrinking figure while a ring of the colour
    // closes in on it.
    void shiverAndCharge(uint32_t ringColor);

private:
    void placeBody(float breath);
    void animate(double time, double dt, float previousPhase);
    void throwFeathers(float x, float y, float z);
    void showDeath();
    // The parts in the order they are drawn.
    std::array<Renderable*, 8> parts();
};
