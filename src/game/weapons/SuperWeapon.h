#pragma once

#include "game/core/GameObject.h"
#include "game/core/PlayerInfo.h"

#include <memory>

class ParticleExhaust;
class Texture;

// The ship's launcher of blasts: one press of the missile input, while the
// ship flies and its player has a missile left, spends the missile and
// launches a blast carrier on every peer.
class SuperWeapon : public GameObject {
public:
    OXA_DECLARE_CLASS()

    // The host launches on the press.
    void tick(double time, double dt) override;

    virtual void local_fire(Half, Half, Unsent, Half) {}
    OXA_RPC(SuperWeapon, local_setOwner, RPC::EVERY_PEER)
    OXA_RPC(SuperWeapon, local_fire, RPC::EVERY_PEER)
};

// Every ship's launcher: a missile to the field's centre, or a mine where
// the ship is once the player has unlocked the alternative.
class SuperWeaponDefault : public SuperWeapon {
public:
    OXA_DECLARE_CLASS()

    void local_fire(Half x, Half y, Unsent z, Half heading) override;
    // A fire call of its own, which peers know but nobody sends.
    OXA_RPC(SuperWeaponDefault, local_fire, RPC::EVERY_PEER)
};

// The alternative carrier: it stays where it was dropped and blows up a
// second later.
class SuperMine : public GameObject {
public:
    OXA_DECLARE_CLASS()

    void tick(double time, double dt) override;

    virtual void local_construct(PlayerInfo* owner, Half x, Half y, Unsent z);
    void local_blast();
    OXA_RPC(SuperMine, local_construct, RPC::EVERY_PEER)
    OXA_RPC(SuperMine, local_blast, RPC::EVERY_PEER)

    // Seconds until the blast.
    double fuse = 1.0;
};

// The missile: it speeds up towards the field's centre and blows up there.
class SuperMissile : public GameObject {
public:
    OXA_DECLARE_CLASS()

    SuperMissile();
    ~SuperMissile() override;

    void tick(double time, double dt) override;
    // The exhaust under the missile.
    void render() override;
    void netSerializeContents(Packet& packet) override;
    // Its frames turn only where the game is shown.
    void listPeerValues(PeerValues& values) const override;

    virtual void local_construct(PlayerInfo* owner, Half x, Half y, Unsent z);
    void local_blast();
    OXA_RPC(SuperMissile, local_construct, RPC::EVERY_PEER)
    OXA_RPC(SuperMissile, local_blast, RPC::EVERY_PEER)

    float acceleration = 150.0f;
    // Made only where the game is shown.
    std::unique_ptr<ParticleExhaust> exhaust;
    Texture* frames = nullptr;
    float animPhase = 0;
    float speed = 25.0f;

private:
    void animate(double dt);
};
