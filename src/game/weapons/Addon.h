#pragma once

#include "game/core/GameObject.h"
#include "game/core/PlayerInfo.h"

class PlayerObject;
class Texture;

// An object attached to a player's ship that follows it and changes how the
// ship is drawn or protected; the ship looks at its two flags.
class Addon : public GameObject {
public:
    OXA_DECLARE_CLASS()

    // The ship draws it before its weapon and body.
    bool bDrawnBehind = false;
    // While the ship holds such an add-on it takes no damage and makes no
    // crash test.
    bool bShieldsShip = false;

    // Registered beside the ship's own owner call; nothing sends it.
    OXA_RPC(Addon, local_setOwner, RPC::EVERY_PEER)

protected:
    // The ship of the add-on's player on this peer; null while it has none.
    PlayerObject* ownerShip() const;
    // Shields that circle the ship: the orbit angle after dt, kept in
    // [0, 2 pi), and the point at the angle on the circle round the ship.
    static float advanceOrbit(float orbitAngle, float angularSpeed, double dt);
    void placeOnOrbit(float angle, float radius);
    // Host: whether this frame's network tick is one at which clients'
    // orbits are corrected.
    static bool isOrbitSyncTick();
    // Host: the first crash into an enemy ends a shield.
    void server_endOnCrash();
};

// A frying pan that circles the ship, blocks the enemy shots that meet its
// circle and is lost when it touches an enemy.
class AddonPanShield : public Addon {
public:
    OXA_DECLARE_CLASS()

    AddonPanShield();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    // Its frames turn only where the game is shown.
    void listPeerValues(PeerValues& values) const override;
    // Its circle stands in the ships' hit list, where enemy shots look.
    void netPostReplicate() override;
    void local_onCrash(CollisionCircle* own, CollisionCircle* other) override;

    virtual void local_construct(PlayerInfo* owner, Half radius, Half speed, Half offset);
    void local_syncAngle(Half angle) { orbitAngle = angle; }
    OXA_RPC(AddonPanShield, local_construct, RPC::EVERY_PEER)
    OXA_RPC(AddonPanShield, local_syncAngle, RPC::CLIENTS_ONLY)
    OXA_RPC(AddonPanShield, local_onCrash, RPC::EVERY_PEER)

    Texture* frames = nullptr;
    float animPhase;
    float orbitRadius = 0;
    float angularSpeed = 0;
    float angleOffset = 0;
    // Kept in [0, 2 pi).
    float orbitAngle = 0;

private:
    void animate(double dt);
};
