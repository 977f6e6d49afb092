#pragma once

#include "engine/base/Angles.h"
#include "game/enemies/Enemy.h"

#include <cstdint>

// A large feather drifting across the field. Almost every weapon only
// knocks it along the line of the hit and sets it turning; the first knock
// shakes loose the coin it may carry. Only damage of kind 0 or 32 hurts it.
// The host decides the knocks and tells the clients the new motion.
class Feather : public Enemy {
public:
    OXA_DECLARE_CLASS()

    // Every damage kind but the bomb's shock wave.
    static constexpr uint32_t IMMUNE = 0xFFFFFFDF;
    static constexpr float MAX_SPIN = TWO_PI;
    static constexpr float KNOCK = 150.0f;
    static constexpr float MIN_SPEED = 75.0f;
    // How far a client's feather may stand from the host's: units, and
    // radians of its turn.
    static constexpr float POSITION_DRIFT = 4.0f;
    static constexpr float ANGLE_DRIFT = 0.25f;

    Feather();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    // A client's feather drifts from the host's between knocks, and each
    // knock sets it back on the host's.
    void listPeerValues(PeerValues& values) const override;
    void local_onZeroDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z) override;
    void local_onDeath(OxaBase* killer) override;

    using Enemy::local_construct;
    virtual void local_construct(Half x, Half y, Unsent z, Half speed, Half newAngle, Half newScale,
                                 int32_t newCoinType);
    void local_setMotion(Half x, Half y, Unsent z, Half vx, Half vy, Unsent vz, Half newAngle, Half newSpin);
    bool isValidConstruct(float, float, Unsent, float, float, float, int32_t newCoinType) const;
    OXA_RPC(Feather, local_construct, RPC::EVERY_PEER, &Feather::isValidConstruct)
    OXA_RPC(Feather, local_onZeroDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(Feather, local_onDeath, RPC::EVERY_PEER)
    // The host keeps its exact motion; the clients take the knock at the
    // precision they receive.
    OXA_RPC(Feather, local_setMotion, RPC::CLIENTS_ONLY)

    // The velocity after a knock at a unit lever arm d by a shot flying
    // along v: pushed along d by v's part along d, and at least the
    // slowest drift unless it was still.
    static Vec3 knockedVelocity(const Vec3& velocity, const Vec3& d, const Vec3& v);

    Vec3 velocity;
    float spin = 0;
    int32_t coinType = 0;

private:
    void server_leaveWhenGone();
    void server_releaseCoin();
    void server_knock(const GameObject& shot, float x, float y, Unsent z);
};
