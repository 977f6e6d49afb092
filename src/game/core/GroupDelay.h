#pragma once

#include "game/core/PendingMembers.h"
#include "game/enemies/EnemyGroup.h"

// A group that lets its members in one at a time: the first after an
// initial delay, each further one after a delay drawn between two bounds.
// While members wait the wave goes on.
class GroupDelay : public EnemyGroup {
public:
    OXA_DECLARE_CLASS()

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void local_setCollisionsOff(bool flag) override;
    bool isEmpty() const override;
    void local_addMember(Enemy* enemy) override;
    bool canAddMember(Enemy* enemy) const override;

    virtual void local_construct(double initialDelay, double newMinDelay, double newMaxDelay);
    OXA_RPC(GroupDelay, local_construct, RPC::EVERY_PEER)

    PendingMembers pending;
    double delayLeft = 0;
    double minDelay = 0;
    double maxDelay = 0;

private:
    void releaseDue(double dt);
};
