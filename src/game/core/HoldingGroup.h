#pragma once

#include "game/enemies/EnemyGroup.h"

// A group whose members first wait in a holder until the group lets them
// in. The holder is registered but belongs to no parent, so waiting members
// neither tick nor draw, and their collisions stay off until they join.
// While members wait the group keeps the wave going.
class HoldingGroup : public EnemyGroup {
public:
    // The holder goes with the members still in it.
    ~HoldingGroup() override;

    void netSerializeContents(Packet& packet) override;
    void local_setCollisionsOff(bool flag) override;
    bool isEmpty() const override;
    void local_addMember(Enemy* enemy) override;
    bool canAddMember(Enemy* enemy) const override;

    OxaBase* pendingMembers = nullptr;

protected:
    // On every peer, inside the group's construction.
    void createHolder();
    // On every peer, each tick: waiting members count as one primary enemy.
    void countWaiting() const;
    // The member joins the group, its collisions on: run by every peer in
    // step.
    void release(Enemy* member);
    Enemy* firstWaiting() const;
};
