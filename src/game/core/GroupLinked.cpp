#include "game/core/GroupLinked.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"

OXA_REGISTER_CLASS_ID(GroupLinked, 0xABE30764, EnemyGroup);
OXA_REGISTER_NAMED_RPC(GroupLinked, local_construct);
OXA_REGISTER_NAMED_RPC(GroupLinked, local_addMember);

GroupLinked::GroupLinked()
{
    bGiveBonus = false;
}

void GroupLinked::local_construct(int32_t limit)
{
    Enemy::local_construct();
    deathLimit = limit;
}

// Counted on every peer alike: the count travels in the group's contents.
void GroupLinked::local_notifyChildDeath(Enemy*)
{
    ++deathCount;
}

// The linked deaths have no killer, so they score for nobody.
void GroupLinked::tick(double time, double dt)
{
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip && deathCount >= deathLimit)
            for (BasicLink* link = firstChild; link; link = link->next)
                if (!link->bDead && !link->bInactive)
                    static_cast<Enemy*>(link)->rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
    }
    EnemyGroup::tick(time, dt);
}

void GroupLinked::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    packet.doInt(deathLimit);
    packet.doInt(deathCount);
}
