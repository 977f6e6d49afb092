#pragma once

#include "game/core/HoldingGroup.h"

#include <cstdint>

// A group that keeps at most N members in play and lets the next one in
// whenever one is gone.
class GroupFirstN : public HoldingGroup {
public:
    OXA_DECLARE_CLASS()

    GroupFirstN();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;

    using HoldingGroup::local_construct;
    virtual void local_construct(int32_t n);
    OXA_RPC(GroupFirstN, local_construct, RPC::EVERY_PEER)
    OXA_GROUP_MEMBER_CALL(GroupFirstN)
    OXA_RPC(GroupFirstN, local_setCollisionsOff, RPC::EVERY_PEER)

    int32_t maxActive = 0;

private:
    // Every linked member counts, also a dead one not yet removed.
    int32_t countMembers() const;
};
