/*
 * Parks members under a separate holder object and later moves them into their group. create must
 * come before add and release, which need the holder; the queries and the collision switch also
 * work without one, and then nothing is waiting and nothing can be added.
 */
#include "game/core/PendingMembers.h"

#include "game/core/GameController.h"
#include "game/enemies/EnemyGroup.h"

PendingMembers::~PendingMembers()
{
    if (holder)
        holder->destroy();
}

void PendingMembers::create()
{
    holder = new OxaBase;
    GameController::registerNew(holder);
}

void PendingMembers::add(EnemyGroup& group, Enemy* member)
{
    holder->rpc_local_addChild(member);
    member->group.set(&group);
    member->rpc_local_setCollisionsOff(true);
}

void PendingMembers::release(EnemyGroup& group, Enemy* member)
{
    // The member leaves the holder before the group adopts it; its group reference was already set
    // by add.
    holder->rpc_local_removeChild(member);
    member->rpc_local_setCollisionsOff(false);
    group.rpc_local_addChild(member);
}

void PendingMembers::switchCollisions(bool flag)
{
    if (holder)
        EnemyGroup::switchCollisions(*holder, flag);
}

Enemy* PendingMembers::first() const
{
    return holder ? static_cast<Enemy*>(holder->firstChild) : nullptr;
}

bool PendingMembers::isEmpty() const
{
    return first() == nullptr;
}

bool PendingMembers::canAdd(const Enemy* member) const
{
    return member && holder && holder->canAdoptChild(const_cast<Enemy*>(member));
}
