#pragma once

#include "game/enemies/Collectible.h"

#include "game/effects/SpriteEffects.h"

#include <cstdint>
#include <memory>

// The key that an enemy drops when it dies while it glows: many points and
// a count in the player's career. Thrown out and bouncing like a coin, it
// turns in its halo on every peer.
class CollectibleKey : public Collectible {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t POINTS = 11111;
    static constexpr uint32_t HALO_COLOUR = 0xFFFFFFA0;
    static constexpr float HALO_SCALE = 0.4f;
    static constexpr double HALO_WOBBLE = 4.0;

    CollectibleKey();

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    // Each peer turns the key through its frames from a phase of its own.
    void listPeerValues(PeerValues& values) const override;
    void local_collect(CollisionCircle* circle) override;

    void local_spawn(Half x, Half y, Unsent z);
    OXA_RPC(CollectibleKey, local_spawn, RPC::EVERY_PEER)
    OXA_RPC(CollectibleKey, local_setMotion, RPC::EVERY_PEER)
    OXA_RPC(CollectibleKey, local_collect, RPC::EVERY_PEER)

    Texture* frames = nullptr;
    // Its rim wobbles; none without the game's pictures.
    std::unique_ptr<DiscSprite> halo;
};
