#pragma once

#include "game/enemies/Enemy.h"

#include <cstdint>

class Texture;

// The eighth star system's boss: a small animated core at the centre of
// eight rings of turning barriers. It rides the group that carries the
// rings, fires bursts of bolts at a random player and, when it dies, clears
// the field of enemy shots and, while barriers of its rings still stand,
// leaves three satellites.
class BossAppleCore : public Enemy {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t HEALTH = 50000;
    static constexpr int32_t MAX_DAMAGE_PER_HIT = 5000;
    static constexpr int32_t POINTS = 100000;
    static constexpr int32_t SATELLITES = 3;
    static constexpr float BOLT_SPEED = 512.0f;

    BossAppleCore();

    void tick(double time, double dt) override;
    void local_construct() override;
    // The frames turn only where the fight is shown.
    void listPeerValues(PeerValues& values) const override;
    void local_onDeath(OxaBase* killer) override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    OXA_RPC(BossAppleCore, local_construct, RPC::EVERY_PEER)
    // Its death and its attacks travel as every enemy's (Enemy's calls).
    OXA_RPC_CLASS(BossAppleCore, local_onDeath, RPC::EVERY_PEER)
    OXA_RPC_CLASS(BossAppleCore, local_attack, RPC::EVERY_PEER)

    const Texture* frames = nullptr;
    float framePhase = 0;

private:
    void fireBolt(const Vec3& at);
    void releaseSatellites();
    void showDeath();
};
