#pragma once

#include "engine/object/CallArguments.h"
#include "game/weapons/Bullet.h"

// The aliens' shot: it flies straight but is drawn and hit-tested on a
// coarse grid, so that it jumps from cell to cell.
class BulletVexling : public Bullet {
public:
    OXA_DECLARE_CLASS()

    static constexpr float GRID = 10.0f;
    // Ships are hit this far beyond their circles.
    static constexpr float HIT_REACH = 10.0f;

    BulletVexling();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    virtual void local_fire(Half x, Half y, Unsent z, Half newAngle, Half newSpeed);
    OXA_RPC(BulletVexling, local_fire, RPC::EVERY_PEER)

    // The nearest multiple of the grid on x and y, halves away from zero.
    static Vec3 snapToGrid(float grid, const Vec3& at);

    // The true position, which moves; the drawn one is snapped from it.
    Vec3 basePosition;
    float speed = 0;
};
