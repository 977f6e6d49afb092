#pragma once

#include "engine/base/Vec3.h"
#include "engine/media/Renderable.h"
#include "engine/object/OxaBaseRef.h"
#include "game/core/CollisionCircle.h"
#include "game/core/Navigator.h"
#include "game/core/PlayerInfo.h"

#include <cstdint>

// The remote calls below take these as arguments, so their headers are
// included; they include this one too, and the declarations stand in while
// whichever was read first is not complete yet.
class CollisionCircle;
class Navigator;
struct FieldRect;
struct GameField;

// A node of a list of weak references: the controller's hit lists hold one
// per collision circle. A node whose target died holds null.
class ObjectRefNode : public OxaBase {
public:
    explicit ObjectRefNode(OxaBase* target) { reference.set(target); }

    OxaBase* target() const { return reference.target; }

private:
    OxaBaseRef reference{this};
};

// The damage kinds, one bit each, that the masks of a game object test.
enum DamageKind : uint32_t {
    DAMAGE_ENEMY_SHOT = 0,
    DAMAGE_CRASH = 1,
    DAMAGE_SHOT = 2,
    DAMAGE_LIGHTNING = 4,
    DAMAGE_HEAVY = 8,
    DAMAGE_CRAZY = 16,
    DAMAGE_RAPID = 64,
    DAMAGE_GLOP = 128,
};

// Everything that flies in a game: a sprite with collision circles, an owning
// player, damage masks and a points value, created on the host and copied to
// every peer.
class GameObject : public Renderable {
public:
    OXA_DECLARE_CLASS()

    // How far an object that a spin places may stand from where another
    // peer has it: each spin's angle is off by the rounding of its last
    // correction, the deeper spins' ones adding up; two and a half times
    // the most the larger ball, three spins deep, was seen to drift.
    static constexpr float SPIN_DRIFT = 8.0f;

    void render() override;
    void netSerializeContents(Packet& packet) override;
    // An object that a spin places stands where each peer's own angle puts
    // it; one that its steps place in another object's frame, as the frame
    // stands.
    void listPeerValues(PeerValues& values) const override;
    // Lists a place worked out where the object's steps put it (its own, or
    // the point a step starts from) as the frames they stand in list their
    // places, and as drifting where a spin turns it.
    virtual void listPlaceFromSteps(PeerValues& values, const Vec3& member) const;
    // The circles follow every change of placement.
    void updateVisuals() override;
    // Every peer hears of each change of state from the peer whose machine
    // made it.
    void onStateChange() override;

    // Difficulty 0, 1 or 2 of the running game.
    virtual int32_t calcPoints(int32_t difficulty);
    // The damage dealt; the circle hit scales it.
    virtual int32_t takeDamage(OxaBase* bullet, int32_t amount, int32_t kind, float x, float y, float z,
                               CollisionCircle* circle);
    virtual void local_setCollisionsOff(bool flag);
    virtual void local_onStateChange() {}
    // A state's entry actions reach the parts that the object's construction
    // makes: an object a peer never constructed refuses them.
    virtual bool hasItsParts() const { return true; }
    virtual void local_onCrash(CollisionCircle*, CollisionCircle*) {}

    // The navigator that moves the object, for objects that have one.
    virtual Navigator* getNavigator() const { return nullptr; }
    // Host: a navigation step asks the object to attack from the point;
    // objects that can attack send their attack to every peer.
    virtual void requestAttack(float, float, float, int32_t) {}

    void local_setOwner(PlayerInfo* player);
    OXA_RPC(GameObject, local_setOwner, RPC::EVERY_PEER)
    OXA_RPC(GameObject, local_setCollisionsOff, RPC::EVERY_PEER)
    OXA_RPC(GameObject, local_onStateChange, RPC::EVERY_PEER, &GameObject::hasItsParts)
    OXA_RPC(GameObject, local_onCrash, RPC::EVERY_PEER)

    // Only where an owner is certain: a missing one is fatal.
    PlayerInfo* getPlayerOwner() const;
    PlayerInfo* playerOwnerOrNull() const;
    // Host: each active circle crashes into the first circle of the enemy
    // hit list that its way since the previous frame touched.
    void checkCrashCollisions(const OxaBase& enemyHitList);
    // One node per circle, in circle order.
    void registerCollisionCircles(OxaBase& list);
    void setPosition(float x, float y, float z);
    void setAngle(float newAngle);
    static Vec3 angleToDirection(float angle);

    // The rectangles of the game the object flies in: its own when it was
    // given some, else its game controller's; null outside a game.
    const GameField* gameField() const;
    // The visible field of the game the object flies in; null outside a
    // game.
    const FieldRect* playField() const;

    bool bCollisionsOff = false;
    bool bChildrenBehind = false;
    uint32_t immuneMask = 0;
    uint32_t resistMask = 0;
    uint32_t weakMask = 0;
    int32_t points = 0;
    // Its children are the object's collision circles, in creation order.
    OxaBase circles;
    OxaBaseRef playerOwner{this};
    float angle = 0;
    Vec3 direction;
    // Ticks recompute visibility at most once per engine frame.
    int32_t visibilityFrame = -1;
    // Rectangles of its own, for objects that fly outside a controller's
    // game.
    const GameField* field = nullptr;
};
