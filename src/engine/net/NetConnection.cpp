#include "engine/net/NetConnection.h"

#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "engine/net/EngineNet.h"
#include "engine/net/OxaNetwork.h"

NetConnection::NetConnection(const NetAddress& bindAddress) : address(bindAddress)
{
    constexpr auto function = u"NetConnection::NetConnection";
    OxaNetwork& network = *OXA_NET->network;
    bEmulated = bindAddress.getIP() == LOCALHOST_IP && network.bEmulateLocalhost;
    if (bEmulated) {
        address.setPort(network.takeEmulatedPort());
        oxaLog(function, u"Creating emulated localhost connection: %s.", address.toString());
    } else {
        oxaLog(function, u"Binding to address: %s.", address.toString());
        uint16_t port = address.getPort();
        socket = std::make_unique<platform::UdpSocket>();
        const platform::UdpSocket::Result result = socket->open(address.getIP(), port, Packet::DEFAULT_CAPACITY);
        if (!result.ok) {
            openError = network.getWSAErrorString(result.error);
            oxaLog(function, u"WARNING: %s failed with error %s.", widen(result.call), openError);
            socket.reset();
        } else {
            address.setPort(port);
            oxaLog(function, u"Bound to address: %s.", address.toString());
        }
    }
    oxaLog(function, u"Done.");
}

NetConnection::~NetConnection()
{
    if (bEmulated && OXA_NET && OXA_NET->network)
        OXA_NET->network->flushEmulatedPackets(address);
}

void NetConnection::sendRaw(Packet& packet, const NetAddress& to)
{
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
    stats.bytesOut += length + UDP_HEADER_BYTES;
    stats.payloadOut += length;
}

Packet* NetConnection::receiveRaw()
{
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
    statsTotal.add(*current);
    auto* next = new NetStatsRecord(current->endTime);
    statsHistory.addChild(next);
    auto* oldest = static_cast<NetStatsRecord*>(statsHistory.firstChild);
    if (next->endTime - statsWindow > oldest->startTime)
        delete oldest;
    return *next;
}
