#pragma once

#include "game/enemies/Enemy.h"

// A small floating bomb with a burning fuse: a shot destroys it easily, and
// a player's shot sets off a shock wave of that player around it.
class Bomb : public Enemy {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t HEALTH = 10;
    static constexpr int32_t POINTS = 10;
    static constexpr float RADIUS = 20.0f;
    static constexpr double SPARK_INTERVAL = 0.05;

    Bomb();

    // Follows the navigator's place but keeps its own tilt.
    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    // Each peer tilts its bomb its own way.
    void listPeerValues(PeerValues& values) const override;

    void local_onDeath(OxaBase* killer) override;
    using Enemy::local_construct;
    virtual void local_construct(Half newBlastRadius);
    OXA_RPC(Bomb, local_construct, RPC::EVERY_PEER)
    OXA_RPC(Bomb, local_onDeath, RPC::EVERY_PEER)

    float blastRadius = 0;
    // Seconds since the fuse last sparked, where the game is shown.
    double sparkTimer = 0;

private:
    void sparkFuse(double dt);
};
