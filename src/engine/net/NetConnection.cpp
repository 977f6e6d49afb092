/*
 * Carries datagrams for one endpoint, either through a real UDP socket or through the network
 * object's emulated exchange; the constructor makes that choice once. Sending and receiving stamp
 * the packet with the engine's time and add its size to the current traffic record. Those records
 * form a list from oldest to newest, which getCurrentStats extends and trims as time passes and
 * drawGraph plots. The engine and its network must exist before a connection is made and while it
 * is used.
 */
#include "engine/net/NetConnection.h"

#include "engine/base/FormatString.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "engine/media/Context.h"
#include "engine/media/FontQuad.h"
#include "engine/media/VertexBatch.h"
#include "engine/media/VertexBuffer.h"
#include "engine/net/EngineNet.h"
#include "engine/net/OxaNetwork.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t GRAPH_COLOR = 0xFFFFFF00;
constexpr uint32_t TEXT_COLOR = 0xFFFFFFFF;
// Print flags of the graph's texts: 8 right-aligned, 0x20 raised a line; the
// low bits place nothing.
constexpr int VALUE_FLAGS = 40;
constexpr int MAXIMUM_FLAGS = 3;
constexpr int LABEL_FLAGS = 34;

}  // namespace

NetConnection::NetConnection(const NetAddress& bindAddress) : address(bindAddress)
{
    constexpr auto function = u"NetConnection::NetConnection";
    OxaNetwork& network = *OXA_NET->network;
    bEmulated = bindAddress.getIP() == LOCALHOST_IP && network.bEmulateLocalhost;
    if (bEmulated) {
        address.setPort(network.takeEmulatedPort());
        // The network keeps a raw pointer to this object, so the destructor has to take it out
        // again.
        network.emulatedEndpoints.push_back(this);
        oxaLog(function, u"Creating emulated localhost connection: %s.", address.toString());
    } else {
        oxaLog(function, u"Binding to address: %s.", address.toString());
        uint16_t port = address.getPort();
        socket = std::make_unique<platform::UdpSocket>();
        const platform::UdpSocket::Result result = socket->open(address.getIP(), port, Packet::DEFAULT_CAPACITY);
        if (!result.ok) {
            openError = network.getWSAErrorString(result.error);
            oxaLog(function, u"WARNING: %s failed with error %s.", widen(result.call), openError);
            // Dropping the socket is what makes isOpen false, and sendRaw and receiveRaw test the
            // same pointer before they touch it.
            socket.reset();
        } else {
            // Bound to port 0, the connection takes on the port that the system chose.
            address.setPort(port);
            oxaLog(function, u"Bound to address: %s.", address.toString());
        }
    }
    oxaLog(function, u"Done.");
}

NetConnection::~NetConnection()
{
    // The engine clears OXA_NET before its network goes, so a connection destroyed that late must
    // not reach for the exchange.
    if (bEmulated && OXA_NET && OXA_NET->network) {
        OXA_NET->network->flushEmulatedPackets(address);
        std::erase(OXA_NET->network->emulatedEndpoints, this);
    }
}

int NetConnection::countHeldBack() const
{
    return bEmulated ? OXA_NET->network->countEmulatedPackets(address) : 0;
}

void NetConnection::sendRaw(Packet& packet, const NetAddress& to)
{
    // NetHost measures its resend intervals from this stamp, so each sending restarts them unless
    // the caller puts the earlier time back.
    packet.time = OXA_NET->getTime();
    const int length = packet.getLength();
    if (bEmulated) {
        OXA_NET->network->queueEmulatedPacket(packet.data(), length, address, to);
    } else if (socket) {
        const platform::UdpSocket::Result result = socket->sendTo(packet.data(), length, to.getIP(), to.getPort());
        if (!result.ok)
            oxaLog(u"NetConnection::sendRaw", u"WARNING: sendto() failed with error %s.",
                   OXA_NET->network->getWSAErrorString(result.error));
    }
    NetStatsRecord& stats = getCurrentStats();
    ++stats.packetsOut;
    // A datagram of 100 bytes adds 128 here and 100 to the payload.
    stats.bytesOut += length + UDP_HEADER_BYTES;
    stats.payloadOut += length;
}

Packet* NetConnection::receiveRaw()
{
    // The one packet is reused, so whatever the caller still needs from the last datagram must be
    // copied out before this call.
    receivePacket.reset();
    receivePacket.bWriting = false;
    NetAddress from;
    int length = 0;
    if (bEmulated) {
        if (!OXA_NET->network->receiveEmulatedPacket(address, from, receivePacket.data(), receivePacket.getCapacity(),
                                                 length))
            return nullptr;
    } else {
        if (!socket)
            return nullptr;
        uint32_t ip = 0;
        uint16_t port = 0;
        int error = 0;
        length = socket->receiveFrom(receivePacket.data(), receivePacket.getCapacity(), ip, port, error);
        if (length < 0)
            oxaLog(u"NetConnection::receiveRaw", u"WARNING: recvfrom() failed with error %s.",
                   OXA_NET->network->getWSAErrorString(error));
        // Errors and a length of zero both give null, which ends the caller's receive loop for
        // this pass.
        if (length <= 0)
            return nullptr;
        from = NetAddress(ip, port);
    }
    receivePacket.setReceived(length);
    receivePacket.address = from;
    receivePacket.time = OXA_NET->getTime();
    countIn(length);
    return &receivePacket;
}

void NetConnection::countIn(int length)
{
    NetStatsRecord& stats = getCurrentStats();
    ++stats.packetsIn;
    stats.bytesIn += length + UDP_HEADER_BYTES;
    stats.payloadIn += length;
}

// Records stay back to back: after a pause the next one starts where the last
// ended, and the window catches up one record per call.
NetStatsRecord& NetConnection::getCurrentStats()
{
    const double now = OXA_NET->getTime();
    auto* current = static_cast<NetStatsRecord*>(statsHistory.lastChild);
    if (!current) {
        current = new NetStatsRecord(now);
        statsHistory.addChild(current);
        return *current;
    }
    if (now <= current->endTime)
        return *current;
    // The total takes in a record only once it is complete, so the traffic of the current one is
    // not yet in it.
    statsTotal.add(*current);
    auto* next = new NetStatsRecord(current->endTime);
    statsHistory.addChild(next);
    auto* oldest = static_cast<NetStatsRecord*>(statsHistory.firstChild);
    // With one-second records from time 0 and a window of 10, the record ending at 10 removes
    // nothing (0 > 0 is false), while the one ending at 11 removes the first (1 > 0). One removal
    // for each addition then keeps ten records.
    if (next->endTime - statsWindow > oldest->startTime)
        delete oldest;
    return *next;
}

void NetConnection::drawGraph(FontQuad& font, int32_t NetStatsRecord::*counter, const float rectangle[4],
                              const std::u16string& label)
{
    std::vector<const NetStatsRecord*> records;
    for (const BasicLink* link = statsHistory.firstChild; link; link = link->next)
        records.push_back(static_cast<const NetStatsRecord*>(link));
    if (records.size() < 2)
        return;
    // The small floor keeps the scale above zero when every counter is 0; the line then lies on
    // the bottom edge and the printed maximum is 0.
    double maximum = 0.001;
    for (const NetStatsRecord* record : records)
        maximum = std::max(maximum, double(record->*counter));
    // With a maximum of 80 the scale is 100, so in a rectangle from y0 = 0 to y1 = 100 the highest
    // point lies at y = 20.
    const double scale = 1.25 * maximum;
    const float x0 = rectangle[0];
    const float y0 = rectangle[1];
    const float x1 = rectangle[2];
    const float y1 = rectangle[3];

    Context::drawRectOutline(rectangle, GRAPH_COLOR);
    const int count = int(records.size());
    // Ten records over a width of 90 stand 10 apart. The test for two records above keeps the
    // divisor from being zero.
    const float step = (x1 - x0) / float(count - 1);
    VertexBuffer strip(count);
    for (int i = 0; i < count; ++i)
        strip[i] = {x0 + step * float(i), y1 + float((y0 - y1) * double(records[size_t(i)]->*counter) / scale), 0,
                    GRAPH_COLOR, 0, 0};
    VertexBatch::instance().setWorld(Matrix::identity());
    strip.draw(nullptr, VertexBuffer::LINE_STRIP, 0, -1);

    // The last record is still filling, so the value shown is that of the one before it, drawn at
    // its own point.
    const RenderVertex lastComplete = strip[count - 2];
    font.drawText(lastComplete.x, lastComplete.y, 0, TEXT_COLOR, VALUE_FLAGS,
                  formatString(u"%d", records[size_t(count - 2)]->*counter));
    font.drawText(x0, y0, 0, TEXT_COLOR, MAXIMUM_FLAGS, formatString(u"%d", int(maximum)));
    font.drawText(x0, y1, 0, TEXT_COLOR, LABEL_FLAGS, label);
}
