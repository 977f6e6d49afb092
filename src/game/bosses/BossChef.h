#pragma once

#include "game/effects/PositionalSound.h"
#include "game/enemies/EnemyGroupDamageStage.h"

#include <cstdint>

class Texture;

// The iron chef: a body over an animated apron, hurt only through its two
// circles, with arms (its members) that do the throwing. Each of its ten
// damage stages drops a weapon gift; its death clears every enemy shot and
// leaves food and a gift. It swoops from point to point over the upper
// part of the field; an encounter's subclass gives it health, arms and a
// script.
class BossChef : public EnemyGroupDamageStage {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t DAMAGE_STAGES = 10;
    static constexpr int32_t POINTS = 500000;
    static constexpr int32_t FOOD_PIECES = 5;
    static constexpr int32_t FOOD_TYPE = 1;

    BossChef();

    void tick(double time, double dt) override;
    void render() override;
    void local_construct() override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    void onDamageStageChanged() override;
    OXA_RPC(BossChef, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BossChef, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(BossChef, local_onDeath, RPC::EVERY_PEER)

    // Every peer: a swoop from where the chef is to a random point high in
    // the field through a random way point, taking 1 / rate seconds; four
    // draws.
    void moveToRandomPoint(double rate);
    // The apron's frame at a phase in [0, 1): every frame once a cycle.
    static int apronFrame(float phase, int frames);

    PositionalSound loopSound;
    Renderable body;
    Renderable apron;
    Texture* apronFrames = nullptr;
    float apronPhase = 0;

private:
    void startEngineSound();
    void animateApron(double dt);
    void dropStageGift();
    void dropFood();
    void showDeath();
};
