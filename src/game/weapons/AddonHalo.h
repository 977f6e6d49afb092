#pragma once

#include "game/weapons/Addon.h"

#include <memory>

class DiscSprite;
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
    ~AddonHalo() override;

    void tick(double time, double dt) override;
    void render() override;
    // The ring in the owner's frame, the glow in the owner's colour.
    void netPostReplicate() override;

    virtual void local_construct(PlayerInfo* owner, HalfDouble seconds);
    OXA_RPC(AddonHalo, local_construct, RPC::EVERY_PEER)

    // Every peer counts it down from the construction; it is not sent with
    // the contents, which clients that trail the host by part of a network
    // tick would see differ at every comparison.
    double timeLeft = 0;
    // The ring and, at High detail, the glow over it: drawings made only
    // where the game is shown, so they stay out of the halo's shared state.
    std::unique_ptr<Renderable> ringSprite;
    std::unique_ptr<DiscSprite> glow;

private:
    RingSkin* ring() const;
    void pulse(double dt);
};
