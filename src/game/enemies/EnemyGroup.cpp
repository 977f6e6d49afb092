/*
 * Moves a formation on its own navigator and keeps its members' collision switch equal to the
 * group's, both when a member joins and when the switch is set. Deaths reported to the host are
 * compared with the front of the child list to track the order of the kills. Once the list is
 * empty, the host's tick settles the bonus and then marks the group dead.
 */
#include "game/enemies/EnemyGroup.h"

#include "engine/object/ExecutionGuard.h"
#include "engine/object/ObjectRegistry.h"
#include "game/core/MyRootObject.h"
#include "game/core/Navigator.h"
#include "game/core/PlayerInfo.h"

OXA_REGISTER_CLASS_ID(EnemyGroup, 0x405BF20B, Enemy);
OXA_REGISTER_RPC(EnemyGroup, local_addMember, 0x504BFBDC);
OXA_REGISTER_RPC(EnemyGroup, local_setCollisionsOff, 0x25B24B6F);

EnemyGroup::EnemyGroup()
{
    bCountsForStats = false;
    bPrimary = false;
}

bool EnemyGroup::isEmpty() const
{
    return firstChild == nullptr;
}

bool EnemyGroup::holdsKindOf(const OxaBase& child) const
{
    return objectCast<const Enemy>(&child) != nullptr;
}

bool EnemyGroup::canAddMember(Enemy* enemy) const
{
    return enemy && canAdoptChild(enemy);
}

void EnemyGroup::local_addMember(Enemy* enemy)
{
    rpc_local_addChild(enemy);
    enemy->group.set(this);
    enemy->rpc_local_setCollisionsOff(bCollisionsOff);
}

void EnemyGroup::local_setCollisionsOff(bool flag)
{
    GameObject::local_setCollisionsOff(flag);
    switchCollisions(*this, flag);
}

void EnemyGroup::switchCollisions(OxaBase& members, bool flag)
{
    // Children that are no GameObject have no switch and are passed over.
    for (BasicLink* link = members.firstChild; link; link = link->next) {
        if (auto* member = objectCast<GameObject>(static_cast<OxaBase*>(link)))
            member->rpc_local_setCollisionsOff(flag);
    }
}

void EnemyGroup::server_notifyChildDeath(Enemy* child)
{
    // The dead member must still be in the list here, or the comparison with the front fails. Only
    // front kills are counted, and one kill out of order clears bInOrder for good.
    if (child == firstChild)
        ++killCount;
    else
        bInOrder = false;
}

void EnemyGroup::tick(double time, double dt)
{
    if (navigator)
        navigator->tick(time, dt);
    followNavigator(angleOffset);
    Enemy::tick(time, dt);
    ServerOnlyGuard guard;
    // A group that never had a member is empty too, so members must join before the host's first
    // tick unless bRemoveWhenEmpty is off.
    if (guard.bSkip || !bRemoveWhenEmpty || !isEmpty())
        return;
    server_givePeckingOrder();
    bDead = true;
}

// Every player earns it when more than three members fell front to back.
void EnemyGroup::server_givePeckingOrder()
{
    if (!bGiveBonus || !bInOrder || killCount <= PECKING_ORDER_KILLS)
        return;
    for (PlayerInfo* player : static_cast<MyRootObject*>(THEROLE->root)->listPlayers())
        player->rpc_local_giveBonus(PlayerInfo::BONUS_PECKING_ORDER, killCount);
}
