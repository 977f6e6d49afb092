#pragma once

#include "engine/net/NetStatsRecord.h"
#include "engine/object/NetAddress.h"
#include "engine/object/OxaBase.h"
#include "engine/object/Packet.h"
#include "platform/UdpSocket.h"

#include <memory>
#include <string>

class FontQuad;

// One UDP endpoint: a bound, non-blocking, broadcast-capable socket, or, for
// 127.0.0.1 while the local host is emulated, an endpoint of the emulated
// exchange. It sends and receives whole datagrams in packets and keeps
// per-second traffic records over a ten-second window.
class NetConnection : public OxaBase {
public:
    static constexpr int UDP_HEADER_BYTES = 28;

    // A socket that cannot be made or bound (a port already in use) leaves
    // the connection closed, with a log line: see isOpen.
    explicit NetConnection(const NetAddress& bindAddress);
    ~NetConnection() override;

    // Emulated endpoints are always open; a closed one sends and receives
    // nothing.
    bool isOpen() const { return bEmulated || socket != nullptr; }
    // The symbolic name of the error that left the connection closed.
    const std::u16string& getOpenError() const { return openError; }

    void sendRaw(Packet& packet, const NetAddress& to);
    // The datagram received, or null; the packet stays the connection's and
    // is valid until the next receive.
    Packet* receiveRaw();
    Packet* receive() { return receiveRaw(); }
    NetStatsRecord& getCurrentStats();
    // The datagrams that the emulated local host holds for this endpoint
    // until its next receive; a real socket's queue is the system's.
    int countHeldBack() const;
    // One counter over the window's records as a graph in the rectangle
    // {x0, y0, x1, y1}, y0 at the top: the outline, one point per record from
    // the oldest at x0 to the current one at x1 with the window's maximum
    // at a fifth below the top, the last complete second's value, the
    // maximum and the label. Nothing before the window holds two records.
    void drawGraph(FontQuad& font, int32_t NetStatsRecord::*counter, const float rectangle[4],
                   const std::u16string& label);

    NetAddress address;
    OxaBase statsHistory;
    NetStatsRecord statsTotal{0};
    double statsWindow = 10.0;
    bool bEmulated = false;
    Packet receivePacket{Packet::FLAG_NETWORK};

private:
    void countIn(int length);

    std::unique_ptr<platform::UdpSocket> socket;
    std::u16string openError;
};
