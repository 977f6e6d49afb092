#pragma once

#include "game/enemies/Collectible.h"

// A power-up falling straight down: the catching ship's weapon gains a
// level. Bosses and the end of a wave hand one to each player, meant for
// that player alone and kept out of the wave's power-up count.
class CollectibleAtom : public Collectible {
public:
    OXA_DECLARE_CLASS()

    CollectibleAtom();

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    // Each peer turns the atom through its frames from a phase of its own.
    void listPeerValues(PeerValues& values) const override;
    void local_collect(CollisionCircle* circle) override;

    // The player may be null: anyone may catch it then.
    void local_spawn(Half x, Half y, Unsent z, PlayerInfo* player);
    OXA_RPC(CollectibleAtom, local_spawn, RPC::EVERY_PEER)
    OXA_RPC(CollectibleAtom, local_collect, RPC::EVERY_PEER)

    Texture* frames = nullptr;
    // The restricted player's soft disc, drawn beneath the atom.
    Renderable glow;
};
