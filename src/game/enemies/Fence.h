#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/enemies/Enemy.h"

// An electric beam stretched between two enemies, its posts: it switches
// on and off on a fixed rhythm and, while on, zaps every ship that crosses
// it. It cannot be shot, and dies when either post is gone.
class Fence : public Enemy {
public:
    OXA_DECLARE_CLASS()

    enum Step : int32_t { STEP_OFF = 0, STEP_ON = 1 };
    static constexpr double WARNING_LEAD = 1.0;
    static constexpr int32_t ZAP_DAMAGE = 1000;

    Fence();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void local_onStateChange() override;

    virtual void local_construct(Enemy* newPostA, Enemy* newPostB, float newPostRadius, float newOnTime,
                                 float newOffTime, float startDelay, float newScale);
    void local_zap(CollisionCircle* circle, float x, float y, FlatZ z);
    bool isValidConstruct(Enemy* newPostA, Enemy* newPostB, float newPostRadius, float newOnTime, float newOffTime,
                          float startDelay, float newScale) const;
    bool isZappable(CollisionCircle* circle, float, float, FlatZ) const;
    OXA_RPC(Fence, local_construct, RPC::EVERY_PEER, &Fence::isValidConstruct)
    OXA_RPC(Fence, local_onDeath, RPC::EVERY_PEER)
    OXA_RPC(Fence, local_onStateChange, RPC::EVERY_PEER)
    OXA_RPC(Fence, local_zap, RPC::EVERY_PEER, &Fence::isZappable)

    Enemy* getPostA() const { return static_cast<Enemy*>(postA.target); }
    Enemy* getPostB() const { return static_cast<Enemy*>(postB.target); }
    bool isOn() const { return state == STEP_ON; }
    // The warning strip shows: the last second before the beam comes on.
    bool showsWarning() const { return state == STEP_OFF && warningTimer <= 0; }

    OxaBaseRef postA{this};
    OxaBaseRef postB{this};
    float beamLength = 0;
    double warningTimer = 0;
    float postRadius = 0;
    float onTime = 0;
    float offTime = 0;

private:
    void followPosts(double dt);
    void server_zapCrossingShips(float beamAngle);
    void server_dieWithoutPost();
};
