#pragma once

#include "game/enemies/Collectible.h"

#include <cstdint>

// A coin that drifts in a straight line without gravity, spinning, for up
// to a minute: what eggshells, feathers and other debris leave behind. Its
// types count from 1, so that type 1 is the coin's type 0.
class CollectibleFloatingCoin : public Collectible {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t TYPE_NONE = 4;
    static constexpr double LIFETIME = 60.0;
    static constexpr float SPIN = 2.0f;

    CollectibleFloatingCoin();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    // Each peer turns the coin, and through its frames, its own way.
    void listPeerValues(PeerValues& values) const override;
    void netPostReplicate() override;
    void local_collect(CollisionCircle* circle) override;

    void local_spawn(int32_t newType, Half x, Half y, Unsent z, Half vx, Half vy, Unsent vz);
    static bool isValidType(int32_t value) { return value >= 1 && value < TYPE_NONE; }
    bool isValidSpawn(int32_t value, float, float, Unsent, float, float, Unsent) const { return isValidType(value); }
    OXA_RPC(CollectibleFloatingCoin, local_spawn, RPC::EVERY_PEER, &CollectibleFloatingCoin::isValidSpawn)
    OXA_RPC(CollectibleFloatingCoin, local_collect, RPC::EVERY_PEER)

    int32_t type = TYPE_NONE;
    Texture* frames = nullptr;
    double lifetime = LIFETIME;

private:
    // Out of view beyond an edge of the play field and moving away from it.
    bool hasLeftTheField();
};
