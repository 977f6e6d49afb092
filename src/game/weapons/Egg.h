#pragma once

#include "engine/object/CallArguments.h"
#include "game/weapons/Bullet.h"

#include <cstdint>

class CollisionCircle;

// An enemy shot laid by gromlets and hens: it flies straight at the speed it
// was laid with, hurts the first ship it touches and breaks on the ground
// line near the bottom of the play field.
class Egg : public Bullet {
public:
    OXA_DECLARE_CLASS()

    // Eggs break up to this much below the ground line, each its own way.
    static constexpr float GROUND_SPREAD = 16.0f;

    Egg();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    // The laying flags pick the egg's frame: the plain egg is (true, false).
    virtual void local_fire(Half x, Half y, Unsent z, Half newAngle, Half speed, bool bFlagA, bool bFlagB);
    OXA_RPC(Egg, local_fire, RPC::EVERY_PEER)
    // The splat where the egg broke; the host breaks its own copy silently.
    virtual void local_break();
    OXA_RPC(Egg, local_break, RPC::CLIENTS_ONLY)

    static int frameFor(bool bFlagA, bool bFlagB) { return (bFlagA ? 0 : 1) + (bFlagB ? 2 : 0); }
    // Host: the shot hits the first player-side circle that can be hit
    // whose way since the previous frame passes within reach of the shot.
    static void hitFirstShip(Bullet& shot, float extraRadius);

    Vec3 velocity;
    float groundOffset = 0;
    // The frame of the sheet that the laying flags picked.
    uint8_t frame = 0;

private:
    static constexpr int FRAME_BITS = 2;

    void tickHost();
    void showFrame();
};
