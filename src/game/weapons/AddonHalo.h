#pragma once

#include "game/effects/SpriteEffects.h"
#include "game/weapons/Addon.h"

#include <cmath>

class RingSkin;

// The short protection of a ship that enters the field: a ring pulses
// round the ship in its player's frame of the ring sheet while the ship
// takes no damage, flares out in its last eighth of pi seconds and is then
// removed by the host.
class AddonHalo : public Addon {
public:
    OXA_DECLARE_CLASS()

    static constexpr double SECONDS = 3.0;

    AddonHalo();

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    // The ring in the owner's frame, the glow in the owner's colour: every
    // peer, also one that takes the halo from a copy, draws it from then on.
    void netPostReplicate() override;
    // Only the peers that show the halo pulse it round the ship they draw.
    void listPeerValues(PeerValues& values) const override;

    virtual void local_construct(PlayerInfo* owner, HalfDouble seconds);
    bool isValidConstruct(PlayerInfo*, double seconds) const { return isValidTime(seconds); }
    OXA_RPC(AddonHalo, local_construct, RPC::EVERY_PEER, &AddonHalo::isValidConstruct)
    // A time the pulse can be drawn from.
    static bool isValidTime(double seconds) { return std::isfinite(seconds) && seconds >= 0; }

    double timeLeft = 0;
    // Drawn over the ring at High detail.
    DiscSprite glow;

private:
    RingSkin* ring() const;
    void pulse(double dt);
};
