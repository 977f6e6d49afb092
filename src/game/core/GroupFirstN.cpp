#include "game/core/GroupFirstN.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"

OXA_REGISTER_CLASS_ID(GroupFirstN, 0x9DE66903, EnemyGroup);
OXA_REGISTER_NAMED_RPC(GroupFirstN, local_construct);
OXA_REGISTER_NAMED_RPC(GroupFirstN, local_addMember);
OXA_REGISTER_NAMED_RPC(GroupFirstN, local_setCollisionsOff);

GroupFirstN::GroupFirstN()
{
    bGiveBonus = false;
}

void GroupFirstN::local_construct(int32_t n)
{
    Enemy::local_construct();
    maxActive = n;
    createHolder();
}

int32_t GroupFirstN::countMembers() const
{
    int32_t count = 0;
    for (const BasicLink* link = firstChild; link; link = link->next)
        ++count;
    return count;
}

// Every peer lets members in at the same frame, from the same lists.
void GroupFirstN::tick(double time, double dt)
{
    countWaiting();
    {
        EveryPeerGuard guard;
        while (countMembers() < maxActive && firstWaiting())
            release(firstWaiting());
    }
    EnemyGroup::tick(time, dt);
}

// A player who joins lets members in as the others do: it takes the count,
// which every peer's construction set, from its first full state. Play
// copies leave it out.
void GroupFirstN::netSerializeContents(Packet& packet)
{
    HoldingGroup::netSerializeContents(packet);
    if (!packet.bWholeValues)
        return;
    packet.doInt(maxActive);
    if (!packet.bWriting && maxActive < 0)
        packet.fail();
}
