#pragma once

#include "engine/object/NetAddress.h"
#include "engine/object/OxaBase.h"
#include "engine/object/Packet.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

class NetHost;

// A host's view of one peer: its address and identity, and a reliable,
// ordered message channel to it over UDP. Messages travel cut into numbered
// chunks; the receiver orders them, joins them and hands every complete
// message to its host once and in order. Nothing is resent on a timer: a
// datagram goes again only when the peer asks for it, and not before the
// smoothed round trip says the first copy could have arrived.
class Node : public OxaBase {
public:
    // Control datagrams start with this; no host or node ever carries it as
    // its id.
    static constexpr uint32_t CONTROL_MARKER = 0xFEFDFCFB;
    static constexpr double INITIAL_PING = 0.25;

    explicit Node(NetHost& host);
    ~Node() override;

    // Two steps of the engine's generator, never the control marker.
    static int32_t drawUID();

    void queueUnacked(std::unique_ptr<Packet> datagram);
    Packet* findUnacked(int32_t sequence) const;
    // Drops the datagrams that the peer acknowledged and smooths the ping
    // with the quickest of their round trips.
    void processAck();
    // The next gap to ask the peer for, in turn, or 0 when there is none.
    int32_t getMissingSequence();
    // A chunk whose sequence is above sequenceIn.
    void newIncoming(std::unique_ptr<Packet> chunk);

    int32_t nodeUID;
    NetAddress address;
    int32_t sequenceAcked = 0;
    int32_t sequenceIn = 0;
    double ping = INITIAL_PING;
    double lastHeardTime;
    std::u16string playerName;
    // Chunks waiting for an earlier sequence, sorted, no duplicates.
    std::list<std::unique_ptr<Packet>> inQarrived;
    // In-order chunks of a message not yet complete.
    std::list<std::unique_ptr<Packet>> inQcontiguous;
    // Sent and not yet acknowledged, in sending order.
    std::list<std::unique_ptr<Packet>> outQunacked;
    int32_t sequenceOut = 0;
    int32_t lastRequestedMissing = 0;

private:
    void insertArrived(std::unique_ptr<Packet> chunk);
    void promoteContiguous();
    void assembleMessages();
    void countOutOfOrder();

    NetHost& host;
};
