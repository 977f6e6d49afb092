#pragma once

#include "game/enemies/Collectible.h"

#include <cstdint>

// What most enemies drop: points and food units; every 50 units earn the
// player a missile. Thrown out like a coin, it spins, falls, bounces and
// comes to rest.
class CollectibleFood : public Collectible {
public:
    OXA_DECLARE_CLASS()

    // Types 0 to 9; this one until the spawn sets it.
    static constexpr int32_t TYPE_NONE = 10;
    // The type that earns "Super size me!".
    static constexpr int32_t TYPE_FEAST = 9;
    struct FoodType {
        int32_t units;
        int32_t points;
    };
    static constexpr FoodType TYPES[TYPE_NONE] = {
        {1, 100}, {10, 1000}, {3, 1000}, {1, 200}, {1, 400}, {1, 800}, {2, 1600}, {3, 3200}, {4, 6400}, {5, 12800},
    };

    CollectibleFood();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    // Each peer turns the item its own way.
    void listPeerValues(PeerValues& values) const override;
    // Units, points and skin from the type; the units count as spawned.
    void netPostReplicate() override;
    void local_collect(CollisionCircle* circle) override;

    void local_spawn(int32_t newType, Half x, Half y, Unsent z);
    static bool isValidType(int32_t value) { return value >= 0 && value < TYPE_NONE; }
    bool isValidSpawn(int32_t value, float, float, Unsent) const { return isValidType(value); }
    OXA_RPC(CollectibleFood, local_spawn, RPC::EVERY_PEER, &CollectibleFood::isValidSpawn)
    OXA_RPC(CollectibleFood, local_setMotion, RPC::EVERY_PEER)
    OXA_RPC(CollectibleFood, local_collect, RPC::EVERY_PEER)

    // The bite's sound by the size of the item.
    void playMunch(const Vec3& at) const;

    int32_t units = 0;
    int32_t type = TYPE_NONE;
    // A look each peer draws from its own generator: radians per second,
    // in [-2 pi, 2 pi), and the angle about z.
    float spin;
    float angle;
};
