#pragma once

#include "engine/base/Vec3.h"
#include "engine/media/Renderable.h"

#include <cstdint>

class Packet;
class PlayerInfo;
class PlayerObject;

// A mounting point for a satellite on a player's ship: it follows the ship
// at a fixed offset that turns with the view, and shows itself only while a
// matching free satellite is near.
class Dock : public Renderable {
public:
    OXA_DECLARE_CLASS()

    enum DisplayMode : int32_t {
        DISPLAY_HIDDEN = 1,
        DISPLAY_AVAILABLE = 2,
        DISPLAY_CHOSEN = 3,
    };
    // The kind of satellite that the ship's docks take.
    static constexpr int32_t SHIP_DOCK = 1;
    // Radians per second of a chosen dock's spin.
    static constexpr float SPIN_RATE = 2.0f;

    void tick(double time, double dt) override;
    // At its offset from the ship, turned with the view.
    void follow(const PlayerObject& ship);
    void netSerializeContents(Packet& packet) override;
    // A player who joins late receives the docks after their ship.
    void netPostReplicate() override;

    // The offset is in the ship's own space: x along the heading, y to its
    // left.
    virtual void local_construct(int32_t type, PlayerInfo* player, Dock* parent, float x, float y);
    void local_setDisabled(bool flag);
    OXA_RPC(Dock, local_construct, RPC::EVERY_PEER)
    OXA_RPC(Dock, local_setDisabled, RPC::EVERY_PEER)

    void setDisplayMode(int32_t mode);

    int32_t dockType = SHIP_DOCK;
    PlayerInfo* owner = nullptr;
    Dock* parentDock = nullptr;
    Vec3 offset;
    int32_t displayMode = DISPLAY_HIDDEN;
    bool bDisabled = false;
};
