#include "engine/net/OxaNetwork.h"

#include "engine/base/Logger.h"
#include "engine/base/MemoryIniFile.h"
#include "engine/base/StringUtil.h"
#include "engine/net/EngineNet.h"
#include "engine/net/NetConnection.h"
#include "engine/object/ChildIterator.h"
#include "platform/UdpSocket.h"

#include <algorithm>
#include <cstring>

OXA_REGISTER_CLASS_NO_FACTORY(OxaNetwork, OxaNetwork);

namespace {

// An emulated datagram nobody took within this time of its arrival is
// dropped.
constexpr double EMULATED_LIFETIME = 1.0;
// A datagram due at the frame in which it is received is taken, whatever
// the rounding of the clock's sums.
constexpr double ARRIVAL_TOLERANCE = 1e-9;
// A datagram held back is overtaken by 1 to this many later ones, or comes
// after this time when fewer follow it, as a reordered datagram on a real
// link comes late, not never: a lone accept would otherwise be lost.
constexpr int MOST_OVERTAKING = 4;
constexpr double LONGEST_HOLD = 0.2;

bool sameEndpoint(const NetAddress& a, const NetAddress& b)
{
    return a.getIP() == b.getIP() && a.getPort() == b.getPort();
}

}  // namespace

OxaNetwork::OxaNetwork(MemoryIniFile& settings)
{
    constexpr auto function = u"OxaNetwork::OxaNetwork";
    oxaLog(function, u"Starting...");
    bEmulateLocalhost = settings.readBool(u"OxaNetwork", u"bEmulateLocalhost", bEmulateLocalhost);
    oxaLog(function, u"Done.");
}

OxaNetwork::~OxaNetwork()
{
    oxaLog(u"OxaNetwork::~OxaNetwork", u"Cleaning up...");
    emulatedQueue.deleteAllChildren();
    oxaLog(u"OxaNetwork::~OxaNetwork", u"Done.");
}

std::u16string OxaNetwork::getWSAErrorString(int error) const
{
    const std::string name = platform::errorName(error);
    if (name.empty())
        oxaLog(u"OxaNetwork::getWSAErrorString", u"Unknown WSA error: %08x", error);
    return utf8ToWide(name);
}

void OxaNetwork::setEmulatedLink(double loss, double reorder, uint32_t seed)
{
    linkLoss = loss;
    linkReorder = reorder;
    linkState = seed;
}

void OxaNetwork::setEmulatedDelay(double delay, double jitter)
{
    linkDelay = std::max(delay, 0.0);
    linkJitter = std::clamp(jitter, 0.0, linkDelay);
}

// splitmix64: a generator apart from the engine's, whose draws decide the
// game.
double OxaNetwork::drawLinkShare()
{
    uint64_t z = (linkState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return double(z >> 11) * 0x1.0p-53;
}

void OxaNetwork::queueEmulatedPacket(const uint8_t* data, int size, const NetAddress& from, const NetAddress& to)
{
    if (linkLoss > 0 && drawLinkShare() < linkLoss) {
        countLost(to);
        return;
    }
    auto* packet = new EmulatedPacket;
    if (linkReorder > 0 && drawLinkShare() < linkReorder)
        packet->heldBehind = 1 + int(drawLinkShare() * MOST_OVERTAKING);
    packet->from = from;
    packet->to = to;
    packet->data.assign(data, data + std::max(size, 0));
    packet->time = OXA_NET->getTime();
    packet->arrivalTime = packet->time + linkDelay;
    if (linkJitter > 0)
        packet->arrivalTime += linkJitter * (2 * drawLinkShare() - 1);
    emulatedQueue.addChild(packet);
}

bool OxaNetwork::receiveEmulatedPacket(const NetAddress& to, NetAddress& from, uint8_t* buffer, int capacity,
                                       int& size)
{
    const double now = OXA_NET->getTime();
    for (BasicLink* link = emulatedQueue.firstChild; link; link = link->next) {
        if (!link->bDead && now - static_cast<EmulatedPacket*>(link)->arrivalTime > EMULATED_LIFETIME) {
            link->bDead = true;
            countLost(static_cast<EmulatedPacket*>(link)->to);
        }
    }
    for (ChildIterator it(&emulatedQueue, ChildIterator::DESTROY_DEAD); !it.bDone; it.next()) {
        auto* packet = static_cast<EmulatedPacket*>(it.current);
        const bool bHeld = packet->heldBehind > 0 && now - packet->arrivalTime < LONGEST_HOLD;
        if (!sameEndpoint(packet->to, to) || bHeld || packet->arrivalTime > now + ARRIVAL_TOLERANCE)
            continue;
        releaseHeldBefore(packet);
        // The receiver's buffer holds the largest datagram a connection sends;
        // anything longer cannot be ours and is cut rather than overrun.
        size = std::min(int(packet->data.size()), capacity);
        if (size > 0)
            std::memcpy(buffer, packet->data.data(), size_t(size));
        from = packet->from;
        delete packet;
        return true;
    }
    return false;
}

// The datagrams held back ahead of one received to the same endpoint have
// been overtaken once more.
void OxaNetwork::releaseHeldBefore(BasicLink* delivered)
{
    const auto* packet = static_cast<EmulatedPacket*>(delivered);
    for (BasicLink* link = delivered->prev; link; link = link->prev) {
        auto* held = static_cast<EmulatedPacket*>(link);
        if (held->heldBehind > 0 && sameEndpoint(held->to, packet->to))
            --held->heldBehind;
    }
}

void OxaNetwork::countLost(const NetAddress& to)
{
    for (NetConnection* endpoint : emulatedEndpoints) {
        if (sameEndpoint(endpoint->address, to))
            ++endpoint->getCurrentStats().packetsLost;
    }
}

int OxaNetwork::countEmulatedPackets(const NetAddress& to) const
{
    int count = 0;
    for (const BasicLink* link = emulatedQueue.firstChild; link; link = link->next) {
        if (!link->bDead && sameEndpoint(static_cast<const EmulatedPacket*>(link)->to, to))
            ++count;
    }
    return count;
}

void OxaNetwork::flushEmulatedPackets(const NetAddress& address)
{
    for (ChildIterator it(&emulatedQueue); !it.bDone; it.next()) {
        if (sameEndpoint(static_cast<EmulatedPacket*>(it.current)->to, address))
            delete it.current;
    }
    oxaLog(u"OxaNetwork::flushEmulatedPackets", u"Flushed packets for %s, queue length is now %d.",
           address.toString(), emulatedQueue.countChildren());
}
