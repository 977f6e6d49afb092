#pragma once

#include "engine/object/NetAddress.h"
#include "engine/object/OxaBase.h"
#include "engine/object/RuntimeClass.h"

#include <cstdint>
#include <string>
#include <vector>

class MemoryIniFile;
class NetConnection;

// A datagram on its way through the emulated local host.
class EmulatedPacket : public OxaBase {
public:
    NetAddress from;
    NetAddress to;
    std::vector<uint8_t> data;
    double time = 0;
    // When the emulated link's delay has carried it to its endpoint.
    double arrivalTime = 0;
    // Later datagrams to the same endpoint that must overtake this one
    // before it is received.
    int heldBehind = 0;
};

// The engine's network service: the sockets setting, socket error names, and
// the emulated local host, an in-process exchange that stands in for the
// loopback for every connection bound to 127.0.0.1 while bEmulateLocalhost is
// on. A solo game runs its host and its client over it, so solo and network
// games share the transport code. The exchange can stand in for a bad link:
// see setEmulatedLink.
class OxaNetwork : public RuntimeObject {
public:
    OXA_DECLARE_CLASS()

    explicit OxaNetwork(MemoryIniFile& settings);
    ~OxaNetwork() override;

    // The symbolic name of a socket error; empty (and a log line) for one
    // without a name.
    std::u16string getWSAErrorString(int error) const;

    void queueEmulatedPacket(const uint8_t* data, int size, const NetAddress& from, const NetAddress& to);
    // The oldest datagram for the address, or false; datagrams older than a
    // second are dropped on the way.
    bool receiveEmulatedPacket(const NetAddress& to, NetAddress& from, uint8_t* buffer, int capacity, int& size);
    void flushEmulatedPackets(const NetAddress& address);
    // From now on each datagram queued is lost with the share loss (0 to 1)
    // and, when it is not, held back behind 1 to 4 later datagrams to its
    // endpoint with the share reorder (at most 0.2 s when fewer follow). The draws come from a generator of the
    // link's own, seeded here, so that the same seed loses the same
    // datagrams and no draw of the engine's generator changes.
    void setEmulatedLink(double loss, double reorder, uint32_t seed);
    // From now on each datagram queued reaches its endpoint only after a
    // one-way delay (seconds) drawn evenly from delay - jitter to delay +
    // jitter from the link's generator, after its loss and reordering draws,
    // so that a link without jitter loses the same datagrams. Datagrams whose
    // delays differ arrive out of order, as on a real link.
    void setEmulatedDelay(double delay, double jitter);
    // The datagrams on their way to the address.
    int countEmulatedPackets(const NetAddress& to) const;

    // The port the next emulated connection takes, whatever it asked for.
    uint16_t takeEmulatedPort() { return nextEmulatedPort++; }

    bool bEmulateLocalhost = true;
    uint16_t nextEmulatedPort = 1;
    OxaBase emulatedQueue;
    // The emulated endpoints: a datagram dropped unread counts as lost for
    // the one it was on its way to.
    std::vector<NetConnection*> emulatedEndpoints;

private:
    void countLost(const NetAddress& to);
    // A share drawn from the link's generator, 0 to below 1.
    double drawLinkShare();
    static void releaseHeldBefore(BasicLink* delivered);

    double linkLoss = 0;
    double linkReorder = 0;
    double linkDelay = 0;
    double linkJitter = 0;
    uint64_t linkState = 0;
};
