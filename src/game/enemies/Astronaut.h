#pragma once

#include "game/enemies/EnemyDamageStage.h"
#include "game/enemies/GromletBody.h"

#include <array>
#include <cstdint>

// A large enemy in a space suit: a body with a glass helmet and two lower
// parts that swing as it bobs. Five damage stages break the suit piece by
// piece; it is worth a fixed sum and carries a rich set of drops.
class Astronaut : public EnemyDamageStage {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t POINTS = 20000;

    Astronaut();

    void tick(double time, double dt) override;
    void listPeerValues(PeerValues& values) const override;
    void render() override;
    // The parts are placed in the astronaut's own frame.
    void updateVisuals() override;
    void local_construct() override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void updateDamageStageSkin() override;
    void onDamageStageChanged() override;
    void local_onDeath(OxaBase* killer) override;
    // A bolt in a random direction; three make a burst.
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    OXA_RPC(Astronaut, local_construct, RPC::EVERY_PEER)
    OXA_RPC(Astronaut, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(Astronaut, local_onDeath, RPC::EVERY_PEER)
    OXA_RPC(Astronaut, local_attack, RPC::EVERY_PEER)

    static constexpr float BOLT_SPEED = 256.0f;

    Renderable body;
    // Bendable strips; the first is mirrored, so that both wave alike.
    std::array<Renderable, 2> arms;
    std::array<Renderable, 2> lowerParts;
    GromletEasing knockback{CURVE_QUADRATIC_OUT, 4.0f};
    // 1 after a hit, falling by 2 a second: the suit flails.
    float shake = 0;
    float animPhase = 0;

private:
    void swingParts(double time, double dt, float flap);
    // A fireball of panels, feathers, a bang and a shaken screen.
    void showDeath();
};
