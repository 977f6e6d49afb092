#pragma once

#include "game/enemies/EnemyGroup.h"

#include <cstdint>

// A group whose remaining members all die at once when a given number of
// them has been killed.
class GroupLinked : public EnemyGroup {
public:
    OXA_DECLARE_CLASS()

    GroupLinked();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void local_notifyChildDeath(Enemy* child) override;

    using EnemyGroup::local_construct;
    virtual void local_construct(int32_t limit);
    OXA_RPC(GroupLinked, local_construct, RPC::EVERY_PEER)
    OXA_GROUP_MEMBER_CALL(GroupLinked)

    int32_t deathLimit = 0;
    int32_t deathCount = 0;
};
