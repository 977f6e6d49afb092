#pragma once

#include "engine/base/Vec3.h"
#include "engine/media/Renderable.h"
#include "engine/object/OxaBaseRef.h"

#include <cstdint>

class Packet;
class PlayerInfo;
class PlayerObject;
class SavegamePacket;
class Satellite;

// A mounting point for a satellite on a player's ship: it follows the ship
// at a fixed offset that turns with the view, shows itself only while a
// matching free satellite is near, and ticks, draws and ends the satellite
// it holds. Every peer sets what it shows from the ship in every frame.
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

    ~Dock() override;

    void tick(double time, double dt) override;
    // Where the dock stood after the ship's last tick, which a copy of it
    // must show before its own first tick: at its offset from the ship's
    // place then. The ship's target may have moved on since.
    void settleBy(const PlayerObject& ship);
    void render() override;
    void netSerializeContents(Packet& packet) override;
    void listPeerValues(PeerValues& values) const override;
    // A player who joins late receives the docks after their ship.
    void netPostReplicate() override;

    // The dock and the satellite it holds, which a savegame keeps with the
    // ship.
    virtual void serializeGameState(bool partial, SavegamePacket& packet);
    // The offset is in the ship's own space: x along the heading, y to its
    // left.
    virtual void local_construct(int32_t type, PlayerInfo* player, Dock* parent, Half x, Half y, Unsent z);
    void local_setDisabled(bool flag);
    // Null releases the one it holds back into the field.
    void local_dockSatellite(Satellite* newSatellite);
    // A satellite from a peer must be free: undocked and in the free
    // satellites' list, which the dock takes it out of.
    bool isDockable(Satellite* newSatellite) const;
    OXA_RPC(Dock, local_construct, RPC::EVERY_PEER)
    OXA_RPC(Dock, local_setDisabled, RPC::EVERY_PEER)
    OXA_RPC(Dock, local_dockSatellite, RPC::EVERY_PEER, &Dock::isDockable)

    // Hidden, offered (frame 0 of its picture) or chosen (frame 1, and it
    // spins).
    void setDisplayMode(int32_t mode);
    Satellite* getSatellite() const;
    PlayerInfo* getOwner() const;
    // Free, enabled, of the satellite's kind, and its parent dock (if any)
    // holds one.
    bool accepts(const Satellite& candidate) const;

    int32_t dockType = SHIP_DOCK;
    // Any a host names, so they may go first.
    OxaBaseRef owner{this};
    OxaBaseRef parentDock{this};
    Vec3 offset;
    OxaBaseRef satellite{this};
    int32_t displayMode = DISPLAY_HIDDEN;
    bool bDisabled = false;

private:
    // At its offset from the ship's target, where the ship is before its
    // recoil, turned with the view.
    void follow(const PlayerObject& ship);
    void standBy(const Vec3& shipPlace);
};
