#pragma once

#include "game/enemies/Enemy.h"

#include <cstdint>

// Inside a group class: its own call of a member's joining, which is the
// call that a member's joining it sends (send_local_addMember). The source
// file registers it under the id of "Class::local_addMember".
#define OXA_GROUP_MEMBER_CALL(Class)                                           \
    OXA_RPC(Class, local_addMember, RPC::EVERY_PEER, &Class::canAddMember)     \
    void send_local_addMember(Enemy* enemy) override { rpc_local_addMember(enemy); }

// An invisible enemy whose children are its members, front first: a
// formation that moves as one on the group's navigator. It does not count
// in the wave by itself, and the host removes it once its last member is
// gone. Killing the members strictly front to back earns every player the
// "Pecking order" bonus.
class EnemyGroup : public Enemy {
public:
    OXA_DECLARE_CLASS()

    // More in-order kills than this earn the bonus.
    static constexpr int32_t PECKING_ORDER_KILLS = 3;

    EnemyGroup();

    void tick(double time, double dt) override;
    void local_setCollisionsOff(bool flag) override;
    // The children are the members.
    bool holdsKindOf(const OxaBase& child) const override;

    virtual bool isEmpty() const;
    // Host: a member died; the front member keeps the order.
    virtual void server_notifyChildDeath(Enemy* child);
    // Every peer: a member died. What a group counts here stays the same on
    // every peer, so it may travel in the group's contents.
    virtual void local_notifyChildDeath(Enemy*) {}
    // Appends the member, which takes the group's collision switch.
    virtual void local_addMember(Enemy* enemy);

    // A member from a peer must be an enemy in no list.
    virtual bool canAddMember(Enemy* enemy) const;
    OXA_RPC(EnemyGroup, local_addMember, RPC::EVERY_PEER, &EnemyGroup::canAddMember)
    OXA_RPC(EnemyGroup, local_setCollisionsOff, RPC::EVERY_PEER)
    // The sender of a member's joining: the call of the target's own class
    // where the class has one, else this class's.
    virtual void send_local_addMember(Enemy* enemy) { rpc_local_addMember(enemy); }

    bool bGiveBonus = true;
    bool bRemoveWhenEmpty = true;
    float angleOffset = 0;
    int32_t killCount = 0;
    bool bInOrder = true;

    // The collision switch of every object in the container that has one.
    static void switchCollisions(OxaBase& members, bool flag);

private:
    void server_givePeckingOrder();
};
