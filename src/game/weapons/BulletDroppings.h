#pragma once

#include "engine/object/CallArguments.h"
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
    // Droppings drawn before their first tick, or after a copy of the host's
    // stand-in, show their sheet.
    void render() override;
    void netSerializeContents(Packet& packet) override;
    void listPeerValues(PeerValues& values) const override;

    virtual void local_fire(Half x, Half y, Unsent z, Half newAngle, Half newSpeed);
    OXA_RPC(BulletDroppings, local_fire, RPC::EVERY_PEER)

    const Texture* sheet = nullptr;
    float speed = 0;
    float animPhase = 0;

private:
    void tickHost();
    void animate(double dt);
};
