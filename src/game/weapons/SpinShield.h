#pragma once

#include "game/weapons/Addon.h"

// A short bent strip of energy that circles its ship on a circle of its
// own radius and speed, with one circle among the ships' where enemy shots
// end. It is lost the first time it touches an enemy.
class SpinShield : public Addon {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t SEGMENTS = 8;
    static constexpr float CIRCLE_RADIUS = 32.0f;
    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    // Its circle joins the ships' hit list, where enemy shots look.
    void netPostReplicate() override;
    void local_onCrash(CollisionCircle* own, CollisionCircle* other) override;

    // A radius of 0 or less makes no shield: the strip's bend divides by it.
    virtual void local_construct(PlayerInfo* owner, Half newOrbitRadius, Half newAngularSpeed,
                                 Half newAngleOffset);
    void local_syncAngle(Half angle) { orbitAngle = angle; }
    OXA_RPC(SpinShield, local_construct, RPC::EVERY_PEER)
    OXA_RPC(SpinShield, local_syncAngle, RPC::CLIENTS_ONLY)
    OXA_RPC(SpinShield, local_onCrash, RPC::EVERY_PEER)

    float orbitRadius = 0;
    float angularSpeed = 0;
    float angleOffset = 0;
    // Kept in [0, 2 pi).
    float orbitAngle = 0;

private:
    void bendStrip();
};
