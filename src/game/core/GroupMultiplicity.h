#pragma once

#include "game/core/HoldingGroup.h"

#include <cstdint>

// An enemy that a multiplying group builds with the number of its kind that
// the group made before it, in place of the plain construction.
class NumberedSpawn {
public:
    // Sends the enemy's own numbered construction call.
    virtual void constructNumbered(int32_t index) = 0;

protected:
    ~NumberedSpawn() = default;
};

// A group in which every member that dies bursts into several smaller
// enemies of the next kind down, which then roam the upper field. The host
// makes the spawns; they wait in the holder and join the group together at
// its next tick.
class GroupMultiplicity : public HoldingGroup {
public:
    OXA_DECLARE_CLASS()

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void local_construct() override;
    void server_notifyChildDeath(Enemy* child) override;
    // Counts the numbered spawns on every peer, so that the count stays
    // the same everywhere.
    void local_addMember(Enemy* enemy) override;
    // The group's switch leaves the waiting spawns alone: they join with
    // their collisions on.
    void local_setCollisionsOff(bool flag) override;

    OXA_RPC(GroupMultiplicity, local_construct, RPC::EVERY_PEER)
    OXA_GROUP_MEMBER_CALL(GroupMultiplicity)

    // The numbered spawns made so far.
    int32_t spawnCounter = 0;

    struct Cascade;

private:
    void spawnBatch(const Cascade& batch, const Vec3& from);
    void spawnOne(const Cascade& batch, const Vec3& from, float angle);
};
