#pragma once

#include "game/enemies/Collectible.h"

#include <cstdint>

// A spinning coin thrown out of a dying enemy: pure score. It falls,
// bounces and comes to rest.
class CollectibleCoin : public Collectible {
public:
    OXA_DECLARE_CLASS()

    // Types 0 to 2; this one until the spawn sets it.
    static constexpr int32_t TYPE_NONE = 3;
    static constexpr uint32_t COLOUR = 0xFFFAD156;
    struct CoinType {
        int32_t points;
        // 0 keeps the sprite's own size.
        float scale;
    };
    static constexpr CoinType TYPES[] = {{100, 0.6f}, {1000, 0.8f}, {10000, 0}};

    CollectibleCoin();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    // Each peer turns the coin through its frames from a phase of its own.
    void listPeerValues(PeerValues& values) const override;
    void netPostReplicate() override;
    void local_collect(CollisionCircle* circle) override;

    void local_spawn(int32_t newType, Half x, Half y, Unsent z);
    static bool isValidType(int32_t value) { return value >= 0 && value < TYPE_NONE; }
    bool isValidSpawn(int32_t value, float, float, Unsent) const { return isValidType(value); }
    OXA_RPC(CollectibleCoin, local_spawn, RPC::EVERY_PEER, &CollectibleCoin::isValidSpawn)
    OXA_RPC(CollectibleCoin, local_collect, RPC::EVERY_PEER)
    OXA_RPC(CollectibleCoin, local_setMotion, RPC::EVERY_PEER)

    // The looks and value of a coin of the type: colour, points and scale.
    static void dress(Collectible& coin, const CoinType& kind);
    // The catch of either coin: its points, its ring and the wave's count.
    static void collectCoin(Collectible& coin, CollisionCircle* circle);

    int32_t type = TYPE_NONE;
    Texture* frames = nullptr;
};
