#pragma once

#include "game/core/PendingMembers.h"
#include "game/enemies/EnemyGroup.h"

#include <cstdint>

// A group that keeps at most N members in play and lets the next one in
// whenever one is gone.
class GroupFirstN : public EnemyGroup {
public:
    OXA_DECLARE_CLASS()

    GroupFirstN();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void local_setCollisionsOff(bool flag) override;
    bool isEmpty() const override;
    void local_addMember(Enemy* enemy) override;
    bool canAddMember(Enemy* enemy) const override;

    virtual void local_construct(int32_t n);
    OXA_RPC(GroupFirstN, local_construct, RPC::EVERY_PEER)

    PendingMembers pending;
    int32_t maxActive = 0;

private:
    // Every linked member counts, also a dead one not yet removed.
    int32_t countMembers() const;
};
