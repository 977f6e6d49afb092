#pragma once

#include "game/enemies/FlatZ.h"
#include "game/weapons/Bullet.h"

class Texture;

// The chicks' droppings: an enemy shot that falls straight, animates its
// sheet once a second on the peers that show it and hurts the first ship it
// touches.
class BulletDroppings : public Bullet {
public:
    OXA_DECLARE_CLASS()

    // Droppings hit a ship this far beyond its circles.
    static constexpr float HIT_REACH = 8.0f;

    BulletDroppings();

    void tick(double time, double dt) override;
    // Droppings drawn before their first tick already show their sheet.
    void render() override;
    void netSerializeContents(Packet& packet) override;

    virtual void local_fire(float x, float y, FlatZ z, float newAngle, float newSpeed);
    OXA_RPC(BulletDroppings, local_fire, RPC::EVERY_PEER)

    const Texture* sheet = nullptr;
    float speed = 0;
    float animPhase = 0;

private:
    void tickHost();
    void animate(double dt);
};
