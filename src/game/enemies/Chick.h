#pragma once

#include "game/enemies/Enemy.h"
#include "game/enemies/GromletBody.h"

#include <cstdint>

class Texture;

// The small, weak enemy of the formations: one animated sprite that squashes
// as it flaps, recoils when hit and lets droppings fall on the players.
class Chick : public Enemy {
public:
    OXA_DECLARE_CLASS()

    Chick();

    void tick(double time, double dt) override;
    void netPostReplicate() override;
    void listPeerValues(PeerValues& values) const override;
    void local_construct() override;
    void local_onDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z, bool bKilled) override;
    void local_onDeath(OxaBase* killer) override;
    void local_attack(Half x, Half y, Unsent z, int32_t kind) override;
    OXA_RPC(Chick, local_construct, RPC::EVERY_PEER)
    OXA_RPC(Chick, local_onDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(Chick, local_onDeath, RPC::EVERY_PEER)
    OXA_RPC(Chick, local_attack, RPC::EVERY_PEER)

    float bodyScale = 1.0f;
    float animSpeed = 3.0f;
    const Texture* sheet = nullptr;
    GromletEasing knockback{CURVE_QUADRATIC_OUT, 4.0f};
    float animPhase = 0;

private:
    // The frame of this peer's flap, shown from the chick's arrival on.
    void showFlapFrame();
    // A small yellow puff, now and then a feather, and a cheep.
    void showDeath();
};

// A chick that a boss lays: worth a single point and no kill.
class ChickMinion : public Chick {
public:
    OXA_DECLARE_CLASS()

    ChickMinion() { bCountsForStats = false; }

    void netPostReplicate() override;
};
