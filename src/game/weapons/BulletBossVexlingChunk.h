#pragma once

#include "engine/object/CallArguments.h"
#include "game/weapons/Bullet.h"

#include <cstdint>

// A piece of the alien boss flung out as it dies: one frame of the boss's
// own sheet, turning slowly as it flies, trailing small squares on the
// displaying peers and hurting the first ship it touches.
class BulletBossVexlingChunk : public Bullet {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t FRAMES = 8;
    // Ships are hit this far beyond their circles.
    static constexpr float HIT_REACH = 18.0f;
    static constexpr double TRAIL_INTERVAL = 0.1;

    BulletBossVexlingChunk();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void netPostReplicate() override;

    // The skin comes with the post-replicate call that follows the launch.
    void local_fire(int32_t newFrame, Half x, Half y, Unsent z, Half newAngle, Half newSpeed);
    bool isValidFire(int32_t newFrame, float, float, Unsent, float, float) const { return isValidFrame(newFrame); }
    static bool isValidFrame(int32_t frame) { return frame >= 0 && frame < FRAMES; }
    OXA_RPC(BulletBossVexlingChunk, local_fire, RPC::EVERY_PEER, &BulletBossVexlingChunk::isValidFire)

    double trailTimer = 0;
    int32_t frameIndex = 0;
    float speed = 0;

private:
    void trail(double dt);
};
