#pragma once

#include "game/enemies/Collectible.h"

#include <cstdint>

// A gift box of one weapon type, falling straight down: the ship that
// catches it switches to that weapon at its power level, or gains a level
// when it already has it.
class CollectibleGift : public Collectible {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t WEAPON_TYPES = 10;
    static constexpr int32_t TYPE_NONE = WEAPON_TYPES;
    // The colours of the box and of its bow, by weapon type.
    struct Wrapping {
        uint32_t box;
        uint32_t bow;
    };
    static constexpr Wrapping WRAPPINGS[WEAPON_TYPES] = {
        {0xFFC00000, 0xFFFF4000}, {0xFF00C000, 0xFF80FF00}, {0xFFE57300, 0xFFFF8000}, {0xFF0000FF, 0xFF0040FF},
        {0xFFCCFFFF, 0xFFFFFFFF}, {0xFFC000C0, 0xFF800080}, {0xFF808080, 0xFF404040}, {0xFFFFFF00, 0xFFFFFF80},
        {0xFF0080FF, 0xFF80C0FF}, {0xFFFF00FF, 0xFFFF80FF},
    };

    CollectibleGift();

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    // Each peer turns the box through its frames from a phase of its own.
    void listPeerValues(PeerValues& values) const override;
    void netPostReplicate() override;
    void local_collect(CollisionCircle* circle) override;

    void local_spawn(int32_t weaponType, Half x, Half y, Unsent z);
    static bool isValidType(int32_t value) { return value >= 0 && value < TYPE_NONE; }
    bool isValidSpawn(int32_t value, float, float, Unsent) const { return isValidType(value); }
    OXA_RPC(CollectibleGift, local_spawn, RPC::EVERY_PEER, &CollectibleGift::isValidSpawn)
    OXA_RPC(CollectibleGift, local_collect, RPC::EVERY_PEER)

    Texture* boxFrames = nullptr;
    Texture* bowFrames = nullptr;
    // Drawn over the box.
    Renderable bow;
    int32_t type = TYPE_NONE;
};
