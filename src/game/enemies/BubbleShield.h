#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/effects/InterpolatedValue.h"
#include "game/enemies/Enemy.h"

#include <cstdint>

class PlayerObject;

// A soap bubble around an enemy: it swallows every shot with a wobble, pops
// and comes back at intervals, and pops for good once its enemy (or its
// partner) is gone. It is never shot down and is worth nothing.
class BubbleShield : public Enemy {
public:
    OXA_DECLARE_CLASS()

    enum BubbleState : int32_t { STATE_SHOWN = 0, STATE_POPPED = 1 };

    BubbleShield();

    void tick(double time, double dt) override;
    void listPeerValues(PeerValues& values) const override;
    void netSerializeContents(Packet& packet) override;
    void netPostReplicate() override;
    void local_onStateChange() override;
    void local_onZeroDamageTaken(OxaBase* bullet, Half x, Half y, Unsent z) override;
    void local_onDeath(OxaBase* killer) override;

    using Enemy::local_construct;
    virtual void local_construct(OxaBase* newShielded, OxaBase* newPartner, Half radius, HalfDouble startDelay,
                                 HalfDouble newShowTime, HalfDouble newHideTime);
    OXA_RPC(BubbleShield, local_construct, RPC::EVERY_PEER)
    OXA_RPC(BubbleShield, local_onZeroDamageTaken, RPC::EVERY_PEER)
    OXA_RPC(BubbleShield, local_onDeath, RPC::EVERY_PEER)
    OXA_RPC(BubbleShield, local_onStateChange, RPC::EVERY_PEER)

    // The ship that a random player flies, drawn from the host's own
    // generator; null when no player has one.
    static PlayerObject* randomPlayerShip();

    OxaBaseRef shielded{this};
    OxaBaseRef partner{this};
    bool bHasPartner = false;
    InterpolatedValue wobble{CURVE_LINEAR, 1.0f};
    double showTime = 0;
    double hideTime = 0;
    float bubbleScale = 0;

private:
    CollisionCircle* circle() const;
    // Host: the bubble copies its enemy's untouchability, or pops for good
    // once the enemy or the partner is gone.
    void tickHost();
};
