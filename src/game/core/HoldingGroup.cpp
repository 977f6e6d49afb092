/*
 * Parks new members under a separate holder object until release moves them into the group's own
 * children. Adding points the enemy back at the group and turns its collisions off; release turns
 * them on again. createHolder has to run before either, since both go through the holder.
 */
#include "game/core/HoldingGroup.h"

#include "engine/object/ObjectParts.h"
#include "engine/object/Packet.h"
#include "game/core/GameController.h"

HoldingGroup::~HoldingGroup()
{
    objectParts::destroy(*this, pendingMembers);
}

void HoldingGroup::createHolder()
{
    pendingMembers = new OxaBase;
    GameController::registerNew(pendingMembers);
    objectParts::holdApart(*this, {pendingMembers});
}

void HoldingGroup::local_addMember(Enemy* enemy)
{
    pendingMembers->rpc_local_addChild(enemy);
    enemy->group.set(this);
    enemy->rpc_local_setCollisionsOff(true);
}

bool HoldingGroup::canAddMember(Enemy* enemy) const
{
    return enemy && pendingMembers && pendingMembers->canAdoptChild(enemy);
}

void HoldingGroup::release(Enemy* member)
{
    // The member leaves the holder before the group adopts it, so it is not in two child lists.
    pendingMembers->rpc_local_removeChild(member);
    member->rpc_local_setCollisionsOff(false);
    rpc_local_addChild(member);
}

Enemy* HoldingGroup::firstWaiting() const
{
    return pendingMembers ? objectCast<Enemy>(static_cast<OxaBase*>(pendingMembers->firstChild)) : nullptr;
}

bool HoldingGroup::isEmpty() const
{
    return EnemyGroup::isEmpty() && !firstWaiting();
}

void HoldingGroup::countWaiting() const
{
    if (firstWaiting())
        ++GameController::current()->primaryEnemyCount;
}

void HoldingGroup::local_setCollisionsOff(bool flag)
{
    EnemyGroup::local_setCollisionsOff(flag);
    if (pendingMembers)
        switchCollisions(*pendingMembers, flag);
}

void HoldingGroup::netSerializeContents(Packet& packet)
{
    Enemy::netSerializeContents(packet);
    packet.doObject(pendingMembers);
    // A holder that was read must be taken as a part held apart, as createHolder does; if that is
    // refused, the packet fails.
    if (!packet.bWriting && !objectParts::holdApart(*this, {pendingMembers}))
        packet.fail();
}
