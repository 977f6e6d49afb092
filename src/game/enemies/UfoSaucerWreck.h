#pragma once

#include "game/enemies/Enemy.h"

class Texture;

// The empty saucer left by one shot down: thrown out of the blast, it falls,
// tumbles the way it leans and trails smoke. It can be shot once more for a
// bonus; otherwise it falls out of the picture.
class UfoSaucerWreck : public Enemy {
public:
    OXA_DECLARE_CLASS()

    static constexpr float GRAVITY = 256.0f;
    // Radians a second.
    static constexpr float TUMBLE = 6.0f;
    static constexpr int32_t BONUS = 1337;

    UfoSaucerWreck();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    // The screens that show the wreck turn its frames from a phase of their own.
    void listPeerValues(PeerValues& values) const override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    OXA_RPC(UfoSaucerWreck, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(UfoSaucerWreck, local_onDeath, RPC::EVERY_PEER)

    using Enemy::local_construct;
    virtual void local_construct(Half x, Half y, Unsent z, Half newAngle, Half vx, Half vy, Unsent vz);
    OXA_RPC(UfoSaucerWreck, local_construct, RPC::EVERY_PEER)

    double smokeTimer = 0;
    double smokeInterval = 0.05;
    const Texture* sheet = nullptr;
    float animPhase = 0;
    Vec3 velocity;

private:
    void animate(double dt);
};
