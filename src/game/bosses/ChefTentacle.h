#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/effects/InterpolatedValue.h"
#include "game/enemies/Enemy.h"

#include <cstdint>

class GameObject;
class PlayerInfo;

// An arm of the chef: a strip hung at a shoulder of the body that curls
// into an arc as it bends, with a dish in its hand. It cannot be hurt (its
// health stays 0). On the host the dish flies as soon as the swing carries
// the hand's throw wedge across the ship of the player it is meant for.
class ChefTentacle : public Enemy {
public:
    OXA_DECLARE_CLASS()

    static constexpr float WEDGE_WIDTH = 0.19634955f;  // pi / 16
    static constexpr float DISH_SPEED = 400.0f;

    ChefTentacle();

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    void netPostReplicate() override;

    using Enemy::local_construct;
    // The shoulder, in the frame of the object the arm hangs on, and the
    // direction of the unbent arm from it.
    virtual void local_construct(Half x, Half y, Half z, Half newBaseAngle, GameObject* attachObject);
    // Eases the bend from where it is to the angle at the rate (progress
    // per second); the second value is carried for the record but unused.
    void local_setBend(Half angle, Half unused, Half rate);
    // A frame of the dish pictures for the hand; a negative one empties it.
    void local_setProjectile(int32_t frame);
    void local_setTarget(PlayerInfo* player);
    static bool isValidProjectile(int32_t frame);
    bool isValidSetProjectile(int32_t frame) const { return isValidProjectile(frame); }
    OXA_RPC(ChefTentacle, local_construct, RPC::EVERY_PEER)
    OXA_RPC(ChefTentacle, local_setBend, RPC::EVERY_PEER)
    OXA_RPC(ChefTentacle, local_setProjectile, RPC::EVERY_PEER, &ChefTentacle::isValidSetProjectile)
    OXA_RPC(ChefTentacle, local_setTarget, RPC::EVERY_PEER)

    PlayerInfo* getTarget() const;
    // The way the hand moves while the bend falls (right arm) or rises
    // (left arm): a right angle from the tip's direction.
    float throwAngle() const;
    Vec3 handPosition();
    // The far end of a strip of the length bent by the angle into a circular
    // arc, from its fixed end, in the strip's frame.
    static Vec3 tipOffset(float length, float angle);
    // The strip picture's width, which every peer loads.
    float armLength() const;

    float wedgeWidth = WEDGE_WIDTH;
    Renderable arm;
    Renderable hand;
    bool bFlipped = false;
    float baseAngle = 0;
    int32_t projectileFrame = -1;
    InterpolatedValue bend{CURVE_SINE_IN_OUT, 1.0f, false};
    OxaBaseRef target{this};

private:
    void placeOnBend();
    void showProjectile();
    void releaseDish();
};
