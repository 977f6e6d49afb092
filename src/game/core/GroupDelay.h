#pragma once

#include "game/core/HoldingGroup.h"

// A group that lets its members in one at a time: the first after an
// initial delay, each further one after a delay drawn between two bounds.
class GroupDelay : public HoldingGroup {
public:
    OXA_DECLARE_CLASS()

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    using HoldingGroup::local_construct;
    virtual void local_construct(HalfDouble initialDelay, HalfDouble newMinDelay, HalfDouble newMaxDelay);
    OXA_RPC(GroupDelay, local_construct, RPC::EVERY_PEER)
    OXA_GROUP_MEMBER_CALL(GroupDelay)
    OXA_RPC(GroupDelay, local_setCollisionsOff, RPC::EVERY_PEER)

    double delayLeft = 0;
    double minDelay = 0;
    double maxDelay = 0;

private:
    void releaseDue(double dt);
};
