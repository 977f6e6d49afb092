#include "game/core/GroupFirstN.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"

OXA_REGISTER_CLASS(GroupFirstN, EnemyGroup);
OXA_REGISTER_RPC(GroupFirstN, local_construct, RuntimeClass::idOfName(u"GroupFirstN::local_construct"));

GroupFirstN::GroupFirstN()
{
    bGiveBonus = false;
}

void GroupFirstN::local_construct(int32_t n)
{
    Enemy::local_construct();
    maxActive = n;
    pending.create();
}

void GroupFirstN::local_addMember(Enemy* enemy)
{
    pending.add(*this, enemy);
}

bool GroupFirstN::canAddMember(Enemy* enemy) const
{
    return pending.canAdd(enemy);
}

bool GroupFirstN::isEmpty() const
{
    return EnemyGroup::isEmpty() && pending.isEmpty();
}

void GroupFirstN::local_setCollisionsOff(bool flag)
{
    EnemyGroup::local_setCollisionsOff(flag);
    pending.switchCollisions(flag);
}

int32_t GroupFirstN::countMembers() const
{
    int32_t count = 0;
    for (const BasicLink* link = firstChild; link; link = link->next)
        ++count;
    return count;
}

void GroupFirstN::tick(double time, double dt)
{
    if (!pending.isEmpty())
        ++GameController::current()->primaryEnemyCount;
    {
        ServerOnlyGuard guard;
        if (!guard.bSkip)
            while (countMembers() < maxActive && !pending.isEmpty())
                pending.release(*this, pending.first());
    }
    EnemyGroup::tick(time, dt);
}

void GroupFirstN::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    packet.doObject(pending.holder);
}
