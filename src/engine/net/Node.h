#pragma once

#include "engine/object/NetAddress.h"
#include "engine/object/OxaBase.h"
#include "engine/object/Packet.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class NetHost;

// A host's view of one peer: its address and identity, and a reliable,
// ordered message channel to it over UDP. Messages travel cut into numbered
// chunks; the receiver orders them, joins them and hands every complete
// message to its host once and in order. A datagram goes again when the
// peer asks for it, once the smoothed round trip says the first copy could
// have arrived, and on its own when the peer has not acknowledged it within
// the round trip and its usual spread: a lost request or a lost resend would
// otherwise leave its gap open, and every later chunk waiting behind it.
// The round trip is timed only on datagrams acknowledged after a single
// sending, as an acknowledgement of one sent again may answer any of its
// copies and the ones after it waited for it at the peer, and only from a
// datagram of the peer's that follows the last one heard, as an
// acknowledgement that came after a lost one is late by a network tick or
// more; a datagram that went again on its own waits twice as long before it
// goes again; and what the peer probably holds already behind a gap goes
// again only when asked for.
//
// While the link loses datagrams, each message goes again at the next
// message, byte for byte, as far as the peer has not acknowledged it by
// then: a datagram lost once is made good a network tick late, not a round
// trip and more, and the peer's game need not wait for it. While it loses
// only now and then, each message goes once more a frame after it too: the
// peer's game waits a network tick for a lost datagram without standing
// still, and a round trip only if all three copies were lost. A link that
// loses often sends two copies: the peer's game waits longer there anyway.
// A datagram sent again because the peer showed it lacks it goes a frame
// later and with the next message too, on any link that loses: the peer
// waits for it already.
// A link that has lost nothing for a while sends each datagram once.
//
// What a peer can make the node hold is bounded: chunks wait only within a
// window of sequences past the last in-order one and within the bytes of a
// window of the largest chunks, a message may not outgrow the largest
// command stream, and a peer that falls a window behind in acknowledging
// what it was sent is dropped. Each chunk costs the same whatever waits
// already.
class Node : public OxaBase {
public:
    // Control datagrams start with this; no host or node ever carries it as
    // its id.
    static constexpr uint32_t CONTROL_MARKER = 0xFEFDFCFB;
    static constexpr double INITIAL_PING = 0.25;
    // Unacknowledged datagrams go again after the smoothed round trip and
    // four times its mean deviation, at least a little more than the round
    // trip, and never sooner than a network tick: each peer acknowledges
    // with every message, one a network tick, so a later acknowledgement
    // means the datagram or its acknowledgement was lost. Waiting longer
    // costs lives: what a player steers reaches the host late by whatever a
    // lost datagram waits.
    static constexpr double RESEND_ROUND_TRIPS = 1.25;
    static constexpr double RESEND_DEVIATIONS = 4;
    static constexpr double SHORTEST_RESEND_INTERVAL = 0.05;
    // Each timed resend of a datagram doubles its wait, up to this many
    // times.
    static constexpr int MOST_BACKOFFS = 3;
    // The most datagrams that go again on their own at one service, oldest
    // first, so that a long gap is not answered with a burst.
    static constexpr int MAX_TIMED_RESENDS = 16;
    // How far past sequenceIn a chunk may arrive and wait for the gap before
    // it: some eight messages of the largest size.
    static constexpr int32_t ARRIVAL_WINDOW = 4096;
    // The bytes that chunks waiting for a gap may hold: a window of chunks
    // of the largest size a host sends (NetHost::MAX_CHUNK).
    static constexpr int MAX_ARRIVED_BYTES = ARRIVAL_WINDOW * 512;
    // No command stream outgrows a packet, so no message does.
    static constexpr int MAX_MESSAGE_BYTES = Packet::DEFAULT_CAPACITY;
    // Chunks beyond the window, with no progress in between, after which
    // the peer counts as flooding.
    static constexpr int MAX_REFUSED_CHUNKS = 64;

    // How long a link counts as losing datagrams after a sure sign of a
    // loss, or the second of two others: a datagram that the peer asked for
    // twice in a row (sure), or that went again when asked for once or on
    // its own (it may only have passed another on the way, and its
    // acknowledgement may only be late), or one of the peer's repeated
    // datagrams of which a copy was missing (sure). A datagram that came
    // after a later one is none: datagrams may pass each other.
    static constexpr double LOSING_FOR = 30.0;
    // The most bytes of datagrams that go again with a message.
    static constexpr int MAX_REPEATED_BYTES = 2048;
    // The shares of copies lost on a link that loses often (one in some
    // eleven: of two copies, 16% of the datagrams that come come single)
    // and on one that loses now and then (one in fifty: 4% single), and the
    // odds between them, as a logarithm, that tell one from the other. Each
    // datagram judged adds the evidence of the copies that came of those
    // sent, held within these odds either way, so that a link that changes
    // is told in twice the time that a new one is, however long it lost as
    // before.
    static constexpr double OFTEN_LOST_SHARE = 0.087;
    static constexpr double RARELY_LOST_SHARE = 0.0204;
    static constexpr double LOSS_EVIDENCE = 6.5;
    // The most copies of a datagram that go: the first, a frame later and
    // with the next message.
    static constexpr int MOST_COPIES = 3;

    // A datagram sent and not yet acknowledged.
    struct Unacked {
        std::unique_ptr<Packet> datagram;
        // How often it went, and how often of those on its own.
        int sendings = 1;
        int timedResends = 0;
        // The peer's requests tell that it holds this one behind a gap.
        bool bHeld = false;
        // Sent again for a peer that showed it lacks it, on a link that
        // loses: a copy goes with the next message too.
        bool bRepeatDue = false;
        // Sent again for a peer that showed it lacks it, on a link that
        // loses: a copy goes a frame later too.
        bool bEchoDue = false;
        // Went again a frame after its message or its resend.
        bool bEchoed = false;
    };

    explicit Node(NetHost& host);
    ~Node() override;

    // Two steps of the engine's generator, never the control marker.
    static int32_t drawUID();

    void queueUnacked(std::unique_ptr<Packet> datagram);
    Unacked* findUnacked(int32_t sequence);
    // Drops the datagrams that the peer acknowledged and, when the
    // acknowledgement is prompt (the peer's datagram before it came first),
    // smooths the ping with the quickest round trip of those that went once
    // and waited for no resend at the peer.
    void processAck(bool bPrompt = true);
    // A round trip timed on the link: the first one stands for the ping,
    // with half of it as its spread, and later ones are smoothed in. Under
    // heavy loss few acknowledgements can be timed, so the ping must not
    // wait for many of them to leave its starting guess.
    void takeRoundTrip(double sample);
    // How long a datagram sent once waits for its acknowledgement before it
    // goes again on its own; one that went again on its own waits longer.
    double getResendInterval() const;
    double getResendInterval(const Unacked& sent) const;
    // The peer asks for its gaps in turn, the next above the last it asked
    // for, starting over after the last: no gap lies between two requests
    // in a row, nor after the last gap asked for before it starts over, up
    // to what could have reached it. What lies there it probably holds.
    // Tells whether the peer asked for this gap last time too.
    bool noteRequest(int32_t missing);
    // Whether the peer probably holds the datagram already, behind a gap
    // before it; the first it has yet to acknowledge it never holds.
    bool isProbablyHeld(const Unacked& sent) const;
    // The next gap to ask the peer for, in turn, or 0 when there is none.
    int32_t getMissingSequence();
    // A chunk whose sequence is above sequenceIn; every message that it
    // completes goes to the host. False when it lay beyond the window, or
    // would wait beyond the window's bytes, and was dropped.
    bool newIncoming(std::unique_ptr<Packet> chunk);
    // A datagram of the peer's newer than any heard, within the window: what
    // it acknowledges and asks for is what the peer holds and lacks now.
    bool isNewest(int32_t sequence) const
    {
        return sequence > newestHeard && int64_t(sequence) - sequenceIn <= ARRIVAL_WINDOW;
    }
    // A datagram went missing on the link, either way: surely when the
    // peer asked for it again or a copy of a repeat was missing, perhaps
    // when its acknowledgement is late.
    void noteLoss(bool bSure);
    bool isLosing() const;
    // A gap in what the peer sends outlasted a message while the link lost:
    // the datagram and its repeat were lost, and it comes again only when
    // asked for or on its own. Twice within the time a link counts as
    // losing, the link loses so often that it happens again.
    void noteRepair(int32_t gap);
    bool isRepairing() const;
    // A copy of a datagram of the peer's came, under this sequence.
    void noteCopy(int32_t sequence);
    // While the peer repeats what it sends, a datagram of which fewer
    // copies came than of those around it lost the others: so many of them
    // tell that the link loses often enough to lose every copy now and
    // then. A link that begins to lose
    // counts so until its copies show that it loses only now and then, and
    // then until they show clearly that it loses often again: a client's
    // cushion grows with it, and one that grew and shrank with each
    // datagram would stand still to grow.
    bool losesOften() const { return isLosing() && bOftenLost; }
    // The peer keeps sending beyond the window: the host drops it.
    bool isFlooding() const { return refusedChunks >= MAX_REFUSED_CHUNKS; }
    // More datagrams wait for the peer's acknowledgement than it could take
    // in its window: the peer has stopped acknowledging, and the host drops
    // it as timed out.
    bool isAckOverdue() const { return outQunacked.size() > size_t(ARRIVAL_WINDOW); }
    // A node datagram came from the peer under this node's id: it took the
    // accept. Until a host's peer has spoken it proves nothing but that its
    // address asked, and gets nothing but the accept.
    bool hasSpoken() const { return bSpoken; }
    // A client that has heard nothing from its host yet takes the ids of the
    // host's latest accept: what waits for acknowledgement goes again under
    // the new id, as the host takes nothing under the old one.
    void restampUnacked(int32_t senderUID);

    int32_t nodeUID;
    // The id that this host writes into what it sends the peer in place of
    // its own hostUID, or 0 when it goes by its own (NetHost::getUIDToward).
    int32_t localUID = 0;
    NetAddress address;
    int32_t sequenceAcked = 0;
    int32_t sequenceIn = 0;
    // The newest datagram that came from the peer: only a newer one tells
    // what the peer holds now.
    int32_t newestHeard = 0;
    double ping = INITIAL_PING;
    // The mean deviation of the round trips timed from the ping.
    double pingDeviation = INITIAL_PING / 2;
    // A round trip has been timed: the ping is no longer its starting guess.
    bool bTimed = false;
    // When the peer's last datagram came, whatever it carried: a peer that
    // still sends is alive even while a gap holds its chunks back.
    double lastHeardTime;
    std::u16string playerName;
    // Chunks waiting for an earlier sequence, by sequence, and their bytes.
    std::map<int32_t, std::unique_ptr<Packet>> inQarrived;
    int arrivedBytes = 0;
    // In-order chunks of the message not yet complete, and their bytes.
    std::vector<std::unique_ptr<Packet>> inQcontiguous;
    int contiguousBytes = 0;
    // Sent and not yet acknowledged, in sending order.
    std::list<Unacked> outQunacked;
    int32_t sequenceOut = 0;
    int32_t lastRequestedMissing = 0;
    // What went to the peer: datagrams sent for the first time, and sent
    // again, asked for or on their own.
    int64_t firstSendings = 0;
    int64_t resends = 0;
    // Datagrams that went again on purpose while the link lost datagrams:
    // a frame after their message or with the next one.
    int64_t repeats = 0;
    // Every byte that went to the peer on this node, its datagrams' IPv4 and
    // UDP headers included.
    int64_t bytesSent = 0;
    // The first sequence of the message sent last, and whether it is yet
    // to go again a frame after it.
    int32_t lastMessageStart = 1;
    bool bEchoDue = false;
    // The last two signs of a loss; a sure one counts as both.
    double lossTime;
    double previousLossTime;
    // The last two repairs, the later first, and the gap of the last.
    double repairTimes[2];
    int32_t repairedGap = 0;
    // The copies that came of the peer's latest datagrams, by sequence
    // modulo their number, up to MOST_COPIES; when a copy last came of one
    // already here; the
    // evidence of single copies that the link loses often rather than now
    // and then, and what it last told.
    std::array<uint8_t, 64> copies{};
    double lastDuplicateTime;
    double lossEvidence = 0;
    bool bOftenLost = true;
    // Chunks dropped beyond the window since sequenceIn last advanced.
    int refusedChunks = 0;
    // The rest of an overlong message is dropped up to its last chunk.
    bool bSkippingMessage = false;
    // The gap that the peer asked for last.
    int32_t lastRequestHeard = 0;
    bool bSpoken = false;
    // The host told of the peer (onConnect): a client at the accept, a
    // server once the peer has spoken.
    bool bConnected = false;
    // Host: when the accept last went to the peer, how often it went, and
    // the bytes that came from the peer's address and went to it while the
    // peer had not spoken.
    double acceptTime = 0;
    int acceptSendings = 0;
    int64_t unprovenBytesIn = 0;
    int64_t unprovenBytesOut = 0;
    // Host: a peer that has connected and gets the whole state at the end of
    // the frame; the stream is not broadcast to it until then.
    bool bAwaitingState = false;

private:
    void insertArrived(std::unique_ptr<Packet> chunk);
    void promoteContiguous();
    void assembleChunk(std::unique_ptr<Packet> chunk);
    void deliverContiguous();
    void countOutOfOrder();
    // How many copies came of the datagram so many sequences before the
    // one delivered, while the peer repeats: its repeat would have come by
    // now.
    void judgeCopies(int32_t delivered);

    NetHost& host;
};
