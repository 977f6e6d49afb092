#pragma once

#include "game/core/CollisionCircle.h"
#include "game/core/GameObject.h"
#include "engine/object/CallArguments.h"

#include <cstdint>

// The invisible damage ring of a blast: it grows from its centre to its
// full radius and hits each enemy circle that existed when it was made
// once, as the ring reaches it, harder the nearer the centre. The host
// decides the hits; every peer applies them.
class Shockwave : public GameObject {
public:
    OXA_DECLARE_CLASS()

    // What a creator asks of the blast.
    struct Blast {
        float maxRadius;
        int32_t startDamage;
        int32_t endDamage;
        int32_t damageKind;
        // Progress per second: the ring lasts 1 / rate seconds.
        double rate;
    };

    // Host: a blast of the player at the point, in the player-shot list.
    // Without a player the creators make none.
    static Shockwave* server_create(PlayerInfo* owner, const Vec3& at, const Blast& blast);

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    // A newcomer takes the host's progress; a client's stands still where it
    // arrived, so peers have no progress in common.
    void listPeerValues(PeerValues& values) const override;

    virtual void local_construct(PlayerInfo* owner, Half x, Half y, Unsent z, Half newMaxRadius,
                                 int32_t newStartDamage, int32_t newEndDamage, int32_t newDamageKind, HalfDouble newRate);
    void local_hit(CollisionCircle* circle, int32_t amount, Half x, Half y, Unsent z);
    bool isHittable(CollisionCircle* circle, int32_t, float, float, Unsent) const
    {
        return circle && circle->getOwner();
    }
    OXA_RPC(Shockwave, local_construct, RPC::EVERY_PEER)
    OXA_RPC(Shockwave, local_hit, RPC::EVERY_PEER, &Shockwave::isHittable)

    // The host's circles still to be hit; each node refers to one.
    OxaBase targets;
    int32_t damageKind = 0;
    float maxRadius = 0;
    int32_t startDamage = 0;
    int32_t endDamage = 0;
    double rate = 0;
    // The host's; a client holds what it was sent.
    float progress = 0;

private:
    void server_collectTargets();
    void server_hitReached(float radius, float amount);
};
