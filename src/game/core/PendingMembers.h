#pragma once

class Enemy;
class EnemyGroup;
class OxaBase;

// The members a group holds back: children of a registered holder that
// belongs to no parent, so that they neither tick nor draw, with their
// collisions off until the host lets them into the group.
class PendingMembers {
public:
    PendingMembers() = default;
    // The holder goes with the members still in it.
    ~PendingMembers();
    PendingMembers(const PendingMembers&) = delete;
    PendingMembers& operator=(const PendingMembers&) = delete;

    // On every peer, inside the group's construction.
    void create();
    // On every peer: the member waits, belonging to the group already.
    void add(EnemyGroup& group, Enemy* member);
    // Host: the member joins the group, its collisions on.
    void release(EnemyGroup& group, Enemy* member);
    void switchCollisions(bool flag);
    Enemy* first() const;
    bool isEmpty() const;
    // A member from a peer must be in no list.
    bool canAdd(const Enemy* member) const;

    OxaBase* holder = nullptr;
};
