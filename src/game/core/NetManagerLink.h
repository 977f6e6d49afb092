#pragma once

#include "engine/object/NetAddress.h"

#include <string>

class Packet;

// What the game's network roles need of the matchmaking screen that made
// them: where the master server speaks from, its datagrams that reach a
// running game, the timing of the host's heartbeats and the screen's
// message list. The screen implements it; a role without one (a game run
// outside the screens) drops the master server's datagrams.
class NetManagerLink {
public:
    virtual ~NetManagerLink() = default;

    // The master server's address and port, from the settings.
    virtual NetAddress getMasterServerAddress() const = 0;
    // A datagram from the master server while the game runs.
    virtual void onInGameMasterServerPacket(Packet& datagram) = 0;
    // The next heartbeat to the master server goes out this many seconds
    // from now, so that it learns the new player count soon.
    virtual void scheduleHeartbeat(double delay) = 0;
    // A line in the screen's message list.
    virtual void addMessage(const std::u16string& text) = 0;
};
