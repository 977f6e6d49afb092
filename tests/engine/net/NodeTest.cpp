#include "NetTestLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

struct SentChunk {
    int32_t sequence;
    bool bMoreParts;
    int length;
    int32_t missing;
};

// Decodes the datagrams a node keeps unacknowledged, as its peer would.
std::vector<SentChunk> decodeUnacked(const Node& node)
{
    std::vector<SentChunk> chunks;
    for (const auto& unacked : node.outQunacked) {
        const Packet& sent = *unacked.datagram;
        Packet datagram(Packet::FLAG_NETWORK, sent.getLength());
        std::copy(sent.data(), sent.data() + sent.getLength(), datagram.data());
        datagram.setReceived(sent.getLength());
        uint32_t host = 0;
        int32_t ack = 0;
        SentChunk chunk{0, false, -1, 0};
        datagram.doDWORD(host);
        datagram.doHeader();
        datagram.doUInt(ack);
        while (!datagram.isFailed() && datagram.getPosition() < datagram.getLength()) {
            uint8_t kind = 0;
            datagram.doBit(kind, 0);
            if (kind == 0) {
                datagram.doUInt(chunk.missing);
                continue;
            }
            int32_t n = 0;
            uint32_t crc = 0;
            datagram.doUInt(n);
            datagram.doDWORD(crc);
            std::vector<uint8_t> bytes(size_t(n) + 1);
            datagram.doBytes(bytes.data(), n);
            chunk.length = n;
        }
        EXPECT_FALSE(datagram.isFailed());
        chunk.sequence = datagram.sequence;
        chunk.bMoreParts = datagram.bMoreParts;
        chunks.push_back(chunk);
    }
    return chunks;
}

// A received chunk as the channel stores it.
std::unique_ptr<Packet> chunkOf(int32_t sequence, bool bMore = false)
{
    auto chunk = std::make_unique<Packet>(Packet::FLAG_NETWORK, 1);
    chunk->data()[0] = uint8_t(sequence);
    chunk->setReceived(1);
    chunk->sequence = sequence;
    chunk->bMoreParts = bMore;
    return chunk;
}

class NodeTest : public LinkedHosts {
protected:
    void pump()
    {
        a.serviceNetwork();
        b.serviceNetwork();
    }

    // A sends the texts "1" to "count" and the link loses the datagrams at
    // the given places; B takes in the rest.
    void sendLosing(int count, std::initializer_list<size_t> lost)
    {
        for (int i = 1; i <= count; ++i)
            sendText(a, *toB, std::to_string(i));
        const std::vector<EmulatedPacket*> sent = datagramsInFlight();
        for (const size_t place : lost)
            delete sent[place];
        b.serviceNetwork();
    }

    // When A sent one datagram, and again, while the link loses every copy
    // of it for so many seconds; B sends every 0.05 s, and A hears it only
    // when bPeerHeard. A's round trip to B is 0.1 s, its deviation 0.01 s.
    std::vector<double> sendingsOfALostDatagram(double seconds, bool bPeerHeard)
    {
        toB->ping = 0.1;
        toB->pingDeviation = 0.01;
        sendText(a, *toB, "lost");
        std::vector<double> sendings{engine.getTime()};
        for (int step = 0; step < int(seconds * 100 + 0.5); ++step) {
            if (step % 5 == 0)
                sendText(b, *toA, "");
            for (EmulatedPacket* datagram : datagramsInFlight()) {
                if (!bPeerHeard || datagram->to == b.connection->address)
                    delete datagram;
            }
            clock.advance(0.01);
            const int64_t before = toB->resends;
            a.serviceNetwork();
            if (toB->resends > before)
                sendings.push_back(engine.getTime());
        }
        return sendings;
    }

    // The datagram in which A sends B the text under that sequence, taken
    // off the link and out of A's queue.
    std::vector<uint8_t> datagramOf(const std::string& text, int32_t sequence)
    {
        toB->sequenceOut = sequence - 1;
        sendText(a, *toB, text);
        toB->outQunacked.pop_back();
        EmulatedPacket* sent = datagramsInFlight().back();
        std::vector<uint8_t> bytes = sent->data;
        delete sent;
        return bytes;
    }

    std::vector<int32_t> heldByB() const
    {
        std::vector<int32_t> held;
        for (const Node::Unacked& unacked : toB->outQunacked) {
            if (toB->isProbablyHeld(unacked))
                held.push_back(unacked.datagram->sequence);
        }
        return held;
    }
};

TEST_F(NodeTest, MessagesAreCutIntoChunksOfAtMost512Bytes)
{
    struct Case {
        int size;
        std::vector<int> lengths;
    };
    const Case cases[] = {
        {0, {0}},
        {511, {511}},
        {512, {257, 255}},
        {1024, {342, 342, 340}},
        {1500, {501, 501, 498}},
    };
    int32_t sequence = 0;
    for (const Case& c : cases) {
        toB->outQunacked.clear();
        sendText(a, *toB, std::string(size_t(c.size), 'x'));
        const std::vector<SentChunk> chunks = decodeUnacked(*toB);
        ASSERT_EQ(chunks.size(), c.lengths.size()) << c.size;
        for (size_t i = 0; i < chunks.size(); ++i) {
            EXPECT_EQ(chunks[i].length, c.lengths[i]) << c.size;
            EXPECT_EQ(chunks[i].sequence, ++sequence);
            EXPECT_EQ(chunks[i].bMoreParts, i + 1 < chunks.size());
        }
    }
}

TEST_F(NodeTest, AMessageIsDeliveredWholeOnlyOnceItsLostChunkIsResent)
{
    toB->takeRoundTrip(0.1);
    sendText(a, *toB, std::string(1500, 'm'));
    auto inFlight = datagramsInFlight();
    ASSERT_EQ(inFlight.size(), 3u);
    delete inFlight[1];
    b.serviceNetwork();
    EXPECT_TRUE(b.messages.empty());
    EXPECT_EQ(toA->getMissingSequence(), 2);

    clock.advance(0.3);
    sendText(b, *toA, "");  // carries the request for the gap
    a.serviceNetwork();
    EXPECT_EQ(a.connection->getCurrentStats().resends, 1);
    b.serviceNetwork();
    ASSERT_EQ(b.messages.size(), 1u);
    EXPECT_EQ(b.messages[0], std::vector<uint8_t>(1500, 'm'));
    ASSERT_EQ(a.messages.size(), 1u);
    EXPECT_TRUE(a.messages[0].empty()) << "an empty message arrives as one";
}

TEST_F(NodeTest, AResendWaitsForMoreThanTheRoundTrip)
{
    sendText(a, *toB, "first");
    delete datagramsInFlight()[0];
    sendText(a, *toB, "second");
    b.serviceNetwork();
    ASSERT_EQ(toA->getMissingSequence(), 1);
    toA->lastRequestedMissing = 0;

    clock.advance(0.2);
    sendText(b, *toA, "");
    a.serviceNetwork();
    EXPECT_EQ(a.connection->getCurrentStats().resendRequests, 1);
    EXPECT_EQ(a.connection->getCurrentStats().resends, 0) << "0.2 s < 1.1 x 0.25 s";

    clock.advance(0.1);
    sendText(b, *toA, "");
    a.serviceNetwork();
    EXPECT_EQ(a.connection->getCurrentStats().resends, 1);
    b.serviceNetwork();
    EXPECT_EQ(texts(b), (std::vector<std::string>{"first", "second"}));
}

// Lost requests and lost resends leave nothing waiting for long: what the
// peer has not acknowledged within a few round trips goes again unasked,
// and only what it has not acknowledged.
TEST_F(NodeTest, AnUnacknowledgedDatagramGoesAgainUnasked)
{
    sendText(a, *toB, "first");
    sendText(a, *toB, "second");
    delete datagramsInFlight()[1];
    b.serviceNetwork();
    sendText(b, *toA, "");  // acknowledges the first
    a.serviceNetwork();
    ASSERT_EQ(toB->outQunacked.size(), 1u);

    clock.advance(toB->getResendInterval() / 2);
    a.serviceNetwork();
    EXPECT_TRUE(datagramsInFlight().empty()) << "not before the interval";
    clock.advance(toB->getResendInterval());
    a.serviceNetwork();
    EXPECT_EQ(datagramsInFlight().size(), 1u);
    b.serviceNetwork();
    EXPECT_EQ(texts(b), (std::vector<std::string>{"first", "second"}));
}

// The first round trip timed stands for the ping, with half of it as its
// spread: under heavy loss few acknowledgements can be timed, and a starting
// guess that they only nudged would hold the resends back for long.
TEST_F(NodeTest, TheFirstRoundTripSetsThePingAndLaterOnesAreSmoothedIn)
{
    const double start = engine.getTime();
    for (int i = 1; i <= 3; ++i) {
        auto sent = std::make_unique<Packet>(Packet::FLAG_NETWORK, 1);
        sent->sequence = i;
        sent->time = start + 0.1 * (i - 1);
        toB->queueUnacked(std::move(sent));
    }
    clock.advance(0.35);
    toB->sequenceAcked = 3;
    toB->processAck();
    EXPECT_NEAR(toB->ping, 0.15, 1e-9) << "the quickest of the three";
    EXPECT_NEAR(toB->pingDeviation, 0.075, 1e-9);
    EXPECT_TRUE(toB->outQunacked.empty());
    EXPECT_EQ(toB->findUnacked(2), nullptr);

    toB->takeRoundTrip(0.25);
    EXPECT_NEAR(toB->ping, 0.16, 1e-9);
    EXPECT_NEAR(toB->pingDeviation, 0.08125, 1e-9);
}

// An acknowledgement of a datagram sent twice may answer either copy: timed
// from the last, a round trip would come out short, the resend interval
// with it, and more datagrams would go twice.
TEST_F(NodeTest, ADatagramSentAgainTimesNoRoundTrip)
{
    sendText(a, *toB, "twice");
    sendText(a, *toB, "once, behind it");
    toB->outQunacked.front().sendings = 2;
    clock.advance(0.05);
    toB->sequenceAcked = 2;
    toB->processAck();
    EXPECT_TRUE(toB->outQunacked.empty());
    EXPECT_EQ(toB->ping, Node::INITIAL_PING);
}

// The peer acknowledges with every message: one whose datagram came after a
// lost one may have been the second to say so, a network tick or more late.
// Under heavy loss those samples would spread the round trip, and with it
// the wait before a lost datagram goes again, by ticks.
TEST_F(NodeTest, OnlyAnAcknowledgementThatFollowsTheLastOneHeardTimesTheRoundTrip)
{
    sendText(a, *toB, "first");
    b.serviceNetwork();
    clock.advance(0.05);
    sendText(b, *toA, "acknowledges it, lost");
    delete datagramsInFlight().front();
    clock.advance(0.05);
    sendText(b, *toA, "acknowledges it again");
    a.serviceNetwork();
    EXPECT_TRUE(toB->outQunacked.empty());
    EXPECT_FALSE(toB->bTimed);

    sendText(a, *toB, "second");
    b.serviceNetwork();
    clock.advance(0.05);
    sendText(b, *toA, "acknowledges it, next after the last heard");
    a.serviceNetwork();
    EXPECT_TRUE(toB->outQunacked.empty());
    ASSERT_TRUE(toB->bTimed);
    EXPECT_NEAR(toB->ping, 0.05, 1e-9);
}

// The link carries nothing for a while, either way: each time the datagram
// goes again on its own, it waits twice as long before the next, up to a
// limit.
TEST_F(NodeTest, TimedResendsBackOff)
{
    const std::vector<double> sendings = sendingsOfALostDatagram(4.8, false);
    ASSERT_GE(sendings.size(), 6u);
    for (size_t i = 1; i < sendings.size(); ++i) {
        const double expected = toB->getResendInterval() * (1 << std::min(int(i) - 1, Node::MOST_BACKOFFS));
        EXPECT_NEAR(sendings[i] - sendings[i - 1], expected, 0.011) << i;
    }
}

// Every copy of one datagram is lost while the peer keeps sending: each of
// its acknowledgements says that it lacks the datagram, and one that comes
// after the resend interval of the last copy sends it again, without the
// backoff of a silent link. The request path alone would seldom come round
// to the first of many gaps.
TEST_F(NodeTest, AnAcknowledgementBelowALateDatagramSendsItAgain)
{
    const std::vector<double> sendings = sendingsOfALostDatagram(2.0, true);
    ASSERT_GE(sendings.size(), 10u);
    for (size_t i = 1; i < sendings.size(); ++i) {
        EXPECT_GT(sendings[i] - sendings[i - 1], toB->getResendInterval()) << i;
        EXPECT_LE(sendings[i] - sendings[i - 1], toB->getResendInterval() + 0.05 + 1e-9) << i << ": the next acknowledgement";
    }
}

// One datagram is lost and the peer holds the ones after it, asking for the
// gap again and again: only the gap goes again on its own. When the peer
// asks for nothing, all that it has not acknowledged goes.
TEST_F(NodeTest, WhatThePeerHoldsBehindAGapDoesNotGoAgainUnasked)
{
    for (const bool bPeerAsks : {true, false}) {
        for (int i = 1; i <= 5; ++i)
            sendText(a, *toB, std::to_string(i));
        const std::vector<EmulatedPacket*> sent = datagramsInFlight();
        for (size_t i = 0; i < sent.size(); ++i) {
            if (i == 0 || !bPeerAsks)
                delete sent[i];
        }
        b.serviceNetwork();
        clock.advance(toB->ping * 1.05);
        // Two messages, each asking for the one gap.
        sendText(b, *toA, "");
        sendText(b, *toA, "");
        a.serviceNetwork();
        ASSERT_EQ(toB->outQunacked.size(), 5u);
        for (EmulatedPacket* datagram : datagramsInFlight())
            delete datagram;

        clock.advance(toB->getResendInterval());
        a.serviceNetwork();
        EXPECT_EQ(datagramsInFlight().size(), bPeerAsks ? 1u : 5u) << bPeerAsks;
        b.serviceNetwork();
        EXPECT_EQ(texts(b), (std::vector<std::string>{"1", "2", "3", "4", "5"})) << bPeerAsks;
        b.messages.clear();
        // Both sides catch up before the next case.
        for (int tick = 0; tick < 200; ++tick) {
            sendText(a, *toB, "");
            sendText(b, *toA, "");
            clock.advance(0.05);
            pump();
        }
        ASSERT_LE(toB->outQunacked.size(), 1u);
        a.messages.clear();
        b.messages.clear();
    }
}

// With several gaps the peer asks for each in turn: what lies between two
// gaps asked for one after the other, and after the last one, it holds;
// the gaps themselves go again on their own.
TEST_F(NodeTest, ThePeersRequestsInTurnTellWhatItHolds)
{
    toB->takeRoundTrip(0.2);
    sendLosing(8, {1u, 4u});
    clock.advance(toB->ping * 1.05);
    for (int i = 0; i < 3; ++i)
        sendText(b, *toA, "");
    a.serviceNetwork();
    EXPECT_EQ(heldByB(), (std::vector<int32_t>{3, 4, 6, 7, 8})) << "asked for 2, 5 and 2 again";
    for (EmulatedPacket* datagram : datagramsInFlight())
        delete datagram;
    clock.advance(toB->getResendInterval());
    a.serviceNetwork();
    EXPECT_EQ(datagramsInFlight().size(), 2u) << "2 and 5";
    b.serviceNetwork();
    EXPECT_EQ(texts(b).size(), 8u);
}

// Over a link that delays datagrams by a round trip of its own, with jitter
// and losses, the round trip that the nodes measure stays that of the link,
// and few datagrams go more than once. Timed from resent datagrams it
// collapsed: the interval before a datagram went again fell with it, and
// ever more went again before their acknowledgement could come.
TEST_F(NodeTest, OverADelayedLinkThePingHoldsAndFewDatagramsGoAgain)
{
    struct Case {
        double roundTrip;
        double jitter;
        double loss;
        double mostSendings;
    };
    const Case cases[] = {
        {0.1, 0.02, 0.0, 1.02},
        {0.2, 0.0, 0.1, 1.3},
        {0.3, 0.0, 0.3, 1.8},
        {0.3, 0.05, 0.0, 1.1},
    };
    uint32_t seed = 1;
    for (const Case& c : cases) {
        RecordingHost from(true, u"From");
        RecordingHost to(false, u"To");
        from.hostUID = 0x3333;
        to.hostUID = 0x4444;
        Node* forward = join(from, to);
        Node* back = join(to, from);
        engine.network->setEmulatedLink(c.loss, 0, seed++);
        engine.network->setEmulatedDelay(c.roundTrip / 2, c.jitter);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> size(0, 1400);
        for (int tick = 0; tick < 1200; ++tick) {
            sendText(from, *forward, std::string(size_t(size(random)), 'f'));
            sendText(to, *back, std::to_string(tick));
            clock.advance(0.05);
            from.serviceNetwork();
            to.serviceNetwork();
        }
        engine.network->setEmulatedLink(0, 0, 0);
        engine.network->setEmulatedDelay(0, 0);
        for (const Node* node : {forward, back}) {
            // Under heavy loss few acknowledgements come of datagrams sent
            // once: the round trip then stays near where it was.
            if (c.loss <= 0.1) {
                EXPECT_GE(node->ping, 0.85 * c.roundTrip) << c.roundTrip << " " << c.loss;
            }
            EXPECT_LE(node->ping, 1.5 * c.roundTrip + 0.05) << c.roundTrip << " " << c.loss;
            const double sendings = double(node->firstSendings + node->resends) / double(node->firstSendings);
            EXPECT_LE(sendings, c.mostSendings) << c.roundTrip << " " << c.loss;
        }
        EXPECT_EQ(to.getNodeCount(), 1);
        EXPECT_GE(to.messages.size(), 1100u);
    }
}

// A datagram of the peer's that a later one overtook tells what the peer
// held and lacked before: its acknowledgement must not step back, nor its
// request count as the next in turn, which would take the gaps between for
// held and keep them from going again unasked.
TEST_F(NodeTest, AnOvertakenDatagramTellsNothingOfWhatThePeerHolds)
{
    toB->takeRoundTrip(0.05);
    sendLosing(6, {1u, 3u});
    sendText(b, *toA, "asks for 2");
    sendText(b, *toA, "asks for 4");
    const std::vector<EmulatedPacket*> answers = datagramsInFlight();
    ASSERT_EQ(answers.size(), 2u);
    OXA->network->emulatedQueue.removeChild(answers[0]);
    OXA->network->emulatedQueue.addChild(answers[0]);
    clock.advance(0.1);
    a.serviceNetwork();
    EXPECT_EQ(toB->sequenceAcked, 1);
    EXPECT_EQ(toB->lastRequestHeard, 4) << "the request for 2 came late";
    EXPECT_EQ(texts(a), (std::vector<std::string>{"asks for 2", "asks for 4"}));
    EXPECT_EQ(heldByB(), (std::vector<int32_t>{3})) << "5 and 6 may lie behind the last gap asked for";
}

TEST_F(NodeTest, GapsAreAskedForInTurn)
{
    toA->sequenceIn = 4;
    for (int32_t sequence : {5, 7, 8})
        toA->newIncoming(chunkOf(sequence));
    EXPECT_EQ(toA->sequenceIn, 5);
    EXPECT_EQ(toA->inQarrived.size(), 2u);
    EXPECT_EQ(toA->getMissingSequence(), 6);
    toA->newIncoming(chunkOf(6));
    EXPECT_EQ(toA->sequenceIn, 8) << "6, 7 and 8 promoted in one call";
    EXPECT_EQ(toA->getMissingSequence(), 0);

    toA->newIncoming(chunkOf(10));
    toA->newIncoming(chunkOf(12));
    toA->newIncoming(chunkOf(12));
    EXPECT_EQ(toA->inQarrived.size(), 2u) << "a duplicate is dropped";
    std::vector<int32_t> asked;
    for (int i = 0; i < 4; ++i)
        asked.push_back(toA->getMissingSequence());
    EXPECT_EQ(asked, (std::vector<int32_t>{9, 11, 9, 11}));
    EXPECT_EQ(b.inQready.size(), 4u) << "5 to 8, each a message of its own";
}

TEST_F(NodeTest, ACopyOfADeliveredDatagramChangesNothing)
{
    sendText(a, *toB, "once");
    const std::vector<uint8_t> copy = datagramsInFlight()[0]->data;
    b.serviceNetwork();
    sendText(b, *toA, "ack");
    a.serviceNetwork();
    ASSERT_EQ(toB->sequenceAcked, 1);
    toB->sequenceAcked = 0;
    OXA->network->queueEmulatedPacket(copy.data(), int(copy.size()), a.connection->address, b.connection->address);
    b.serviceNetwork();
    EXPECT_EQ(texts(b), (std::vector<std::string>{"once"}));
}

TEST_F(NodeTest, ADamagedChunkIsReportedAndAskedForAgain)
{
    sendText(a, *toB, "intact");
    datagramsInFlight()[0]->data.back() ^= 0x10;
    b.serviceNetwork();
    EXPECT_TRUE(b.messages.empty());
    sendText(a, *toB, "next");
    b.serviceNetwork();
    EXPECT_EQ(toA->getMissingSequence(), 1);
    toA->lastRequestedMissing = 0;
    clock.advance(0.5);
    sendText(b, *toA, "");
    a.serviceNetwork();
    b.serviceNetwork();
    EXPECT_EQ(texts(b), (std::vector<std::string>{"intact", "next"}));
}

// A peer, or anyone who knows a host id and its address, must not be able to
// make a node hold more than its window of chunks waiting for a gap.
TEST_F(NodeTest, ChunksWaitForAGapOnlyWithinTheWindow)
{
    sendText(a, *toB, "lost");
    const std::vector<uint8_t> first = datagramsInFlight()[0]->data;
    delete datagramsInFlight()[0];
    size_t mostWaiting = 0;
    for (int i = 1; i <= Node::ARRIVAL_WINDOW + 20; ++i) {
        sendText(a, *toB, std::to_string(i));
        if (i % 64 == 0 || i == Node::ARRIVAL_WINDOW + 20) {
            b.serviceNetwork();
            mostWaiting = std::max(mostWaiting, toA->inQarrived.size());
        }
    }
    EXPECT_EQ(mostWaiting, size_t(Node::ARRIVAL_WINDOW - 1)) << "sequences 2 to the window's end";
    EXPECT_EQ(b.getNodeCount(), 1) << "a few chunks past the window are no flood";

    OXA->network->queueEmulatedPacket(first.data(), int(first.size()), a.connection->address, b.connection->address);
    b.serviceNetwork();
    EXPECT_TRUE(toA->inQarrived.empty());
    ASSERT_EQ(b.messages.size(), size_t(Node::ARRIVAL_WINDOW));
    EXPECT_EQ(texts(b).front(), "lost");
    EXPECT_EQ(texts(b).back(), std::to_string(Node::ARRIVAL_WINDOW - 1));
}

TEST_F(NodeTest, APeerThatKeepsSendingBeyondTheWindowIsDropped)
{
    toB->sequenceOut = Node::ARRIVAL_WINDOW + 10;
    for (int i = 1; i < Node::MAX_REFUSED_CHUNKS; ++i)
        sendText(a, *toB, "far ahead");
    b.serviceNetwork();
    ASSERT_EQ(b.getNodeCount(), 1);
    EXPECT_TRUE(toA->inQarrived.empty());

    sendText(a, *toB, "far ahead");
    b.serviceNetwork();
    EXPECT_EQ(b.getNodeCount(), 0);
    EXPECT_EQ(b.disconnects, 1);
    EXPECT_TRUE(b.messages.empty());
    a.serviceNetwork();
    EXPECT_EQ(a.disconnects, 1) << "told so";
}

// Chunks within the window may be as large as a datagram: what waits is
// bounded in bytes as well, except the chunk that fills the gap.
TEST_F(NodeTest, ChunksWaitForAGapOnlyWithinTheWindowsBytes)
{
    static constexpr int LARGE = 60000;
    const auto largeChunk = [](int32_t sequence) {
        auto chunk = std::make_unique<Packet>(Packet::FLAG_NETWORK, LARGE);
        chunk->setReceived(LARGE);
        chunk->sequence = sequence;
        chunk->bMoreParts = true;
        return chunk;
    };
    const int32_t start = toA->sequenceIn;
    const int fitting = Node::MAX_ARRIVED_BYTES / LARGE;
    for (int32_t i = 2; i <= fitting + 1; ++i)
        ASSERT_TRUE(toA->newIncoming(largeChunk(start + i))) << i;
    EXPECT_FALSE(toA->newIncoming(largeChunk(start + fitting + 2))) << "beyond the window's bytes";
    EXPECT_EQ(toA->inQarrived.size(), size_t(fitting));
    EXPECT_LE(toA->arrivedBytes, Node::MAX_ARRIVED_BYTES);

    EXPECT_TRUE(toA->newIncoming(largeChunk(start + 1))) << "the gap's chunk";
    EXPECT_TRUE(toA->inQarrived.empty());
    EXPECT_EQ(toA->arrivedBytes, 0);
}

// A peer that never acknowledges would make its node keep every datagram
// sent to it: once more wait than its window could take, it is dropped.
TEST_F(NodeTest, APeerThatStopsAcknowledgingIsDropped)
{
    for (int i = 0; i < Node::ARRIVAL_WINDOW; ++i)
        sendText(a, *toB, "unheard");
    a.serviceNetwork();
    ASSERT_EQ(a.getNodeCount(), 1);
    sendText(a, *toB, "one more");
    a.serviceNetwork();
    EXPECT_EQ(a.getNodeCount(), 0);
    EXPECT_EQ(a.disconnects, 1);
}

// A router may give the peer another port mid-game: the node follows the
// peer there on its next datagram, but not on what anyone at the peer's
// address who knows its id could send.
TEST_F(NodeTest, ThePortFollowsOnlyThePeersOwnDatagrams)
{
    const NetAddress peer = a.connection->address;
    NetAddress newPort = peer;
    newPort.setPort(uint16_t(peer.getPort() + 1));
    const auto arrive = [this](const std::vector<uint8_t>& bytes, const NetAddress& from) {
        OXA->network->queueEmulatedPacket(bytes.data(), int(bytes.size()), from, b.connection->address);
        b.serviceNetwork();
    };
    arrive(datagramOf("one", 1), peer);
    std::vector<uint8_t> damaged = datagramOf("two", 2);
    damaged.back() ^= 1;
    const std::pair<std::vector<uint8_t>, NetAddress> notThePeers[] = {
        {datagramOf("one", 1), newPort},
        {damaged, newPort},
        {datagramOf("far", 2 + Node::ARRIVAL_WINDOW), newPort},
        {datagramOf("two", 2), NetAddress(0x0A000009, newPort.getPort())},
    };
    for (size_t index = 0; index < std::size(notThePeers); ++index) {
        arrive(notThePeers[index].first, notThePeers[index].second);
        EXPECT_EQ(toA->address, peer) << index;
    }
    EXPECT_EQ(texts(b), std::vector<std::string>{"one"});

    arrive(datagramOf("two", 2), peer);
    arrive(datagramOf("three", 3), newPort);
    EXPECT_EQ(toA->address, newPort);
    EXPECT_EQ(texts(b), (std::vector<std::string>{"one", "two", "three"}));
    sendText(b, *toA, "reply");
    EXPECT_EQ(datagramsInFlight().back()->to, newPort);
}

// A message may not outgrow the largest command stream, in bytes or in
// chunks; the messages after it still arrive.
TEST_F(NodeTest, AnOverlongMessageIsDroppedWhole)
{
    sendText(a, *toB, std::string(size_t(Node::MAX_MESSAGE_BYTES) + 1, 'x'));
    sendText(a, *toB, "after");
    b.serviceNetwork();
    EXPECT_EQ(texts(b), std::vector<std::string>{"after"});
    EXPECT_TRUE(toA->inQcontiguous.empty());

    const int32_t start = toA->sequenceIn;
    size_t mostHeld = 0;
    for (int32_t i = 1; i <= 2000; ++i) {
        toA->newIncoming(chunkOf(start + i, i < 2000));
        mostHeld = std::max(mostHeld, toA->inQcontiguous.size());
    }
    toA->newIncoming(chunkOf(start + 2001));
    b.serviceNetwork();
    EXPECT_LE(mostHeld, size_t(Node::MAX_MESSAGE_BYTES / NetHost::MAX_CHUNK + 1));
    EXPECT_EQ(texts(b).size(), 2u) << "the many one-byte chunks are dropped, the next message kept";
}

// The link loses, delays, copies and damages datagrams at random; every
// message still arrives once and in order.
TEST_F(NodeTest, DeliveryIsOnceAndInOrderOverABadLink)
{
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> size(0, 1400);
    std::vector<std::string> sentToB;
    std::vector<std::string> sentToA;
    constexpr int TICKS = 600;
    for (int tick = 0; tick < TICKS + 200; ++tick) {
        // After the last message, empty ones keep the requests going, as
        // roles send one message each network tick.
        std::string forB = tick < TICKS ? std::string(size_t(size(random)), char('a' + tick % 26)) : "";
        std::string forA = tick < TICKS ? std::to_string(tick) : "";
        if (tick < TICKS) {
            sentToB.push_back(forB);
            sentToA.push_back(forA);
        }
        sendText(a, *toB, forB);
        sendText(b, *toA, forA);

        std::vector<EmulatedPacket*> inFlight = datagramsInFlight();
        for (EmulatedPacket* datagram : inFlight) {
            const int roll = percent(random);
            if (roll < 15) {
                delete datagram;
            } else if (roll < 25) {
                OXA->network->queueEmulatedPacket(datagram->data.data(), int(datagram->data.size()), datagram->from,
                                                  datagram->to);
            } else if (roll < 30) {
                // The chunk's CRC guards its bytes; UDP's own checksum guards
                // the header.
                datagram->data.back() ^= 0x55;
            } else if (roll < 45) {
                // Overtaken by the later ones.
                OXA->network->emulatedQueue.removeChild(datagram);
                OXA->network->emulatedQueue.addChild(datagram);
            }
        }
        clock.advance(0.05);
        pump();
    }
    // The last datagrams, once the link is quiet, go again unasked.
    for (int tick = 0; tick < 20; ++tick) {
        clock.advance(0.05);
        pump();
    }
    std::vector<std::string> toBTexts = texts(b);
    std::vector<std::string> toATexts = texts(a);
    toBTexts.resize(std::min(toBTexts.size(), size_t(TICKS)));
    toATexts.resize(std::min(toATexts.size(), size_t(TICKS)));
    EXPECT_EQ(toBTexts, sentToB);
    EXPECT_EQ(toATexts, sentToA);
    EXPECT_EQ(b.messages.size(), size_t(TICKS + 200)) << "the empty ones too, each once";
    EXPECT_GT(a.connection->getCurrentStats().resends + a.connection->statsTotal.resends, 0);
    EXPECT_GT(b.connection->statsTotal.outOfOrder, 0);
}

// What a role sends each network tick: the message to every peer.
void broadcastText(NetHost& from, const std::string& text)
{
    Packet message(Packet::FLAG_NETWORK, int(text.size()) + 1);
    message.doBytes(const_cast<char*>(text.data()), int(text.size()));
    from.broadcast(message);
}

// While the link loses datagrams, each message goes again with the next one,
// once, after it; a link that lost nothing for a while sends each once.
TEST_F(NodeTest, WhileTheLinkLosesEachMessageGoesAgainWithTheNext)
{
    broadcastText(a, "1");
    broadcastText(a, "2");
    EXPECT_EQ(datagramsInFlight().size(), 2u);
    EXPECT_EQ(toB->repeats, 0) << "nothing was lost";

    toB->noteLoss(true);
    broadcastText(a, "3");
    broadcastText(a, "4");
    const std::vector<SentChunk> sent = decodeUnacked(*toB);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(toB->repeats, 2) << "2 with 3, 3 with 4, each once";
    EXPECT_EQ(datagramsInFlight().size(), 6u);

    // The first copy of 3 is lost: its repeat, after 4, makes it good
    // without a request.
    std::vector<EmulatedPacket*> inFlight = datagramsInFlight();
    delete inFlight[2];
    b.serviceNetwork();
    EXPECT_EQ(texts(b), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(toA->inQarrived.empty());

    clock.advance(Node::LOSING_FOR);
    broadcastText(a, "5");
    EXPECT_EQ(toB->repeats, 2) << "the link lost nothing for a while";
}

// A peer that repeats what it sends tells by the copies that come whether
// the link still loses: a datagram of which a single copy came lost the
// other. Datagrams that pass each other lose nothing.
TEST_F(NodeTest, ASingleCopyOfARepeatedDatagramTellsOfALoss)
{
    toB->noteLoss(true);
    const auto sendAndDeliver = [&](int count, int lostCopy) {
        for (int i = 0; i < count; ++i) {
            broadcastText(a, std::to_string(i));
            std::vector<EmulatedPacket*> inFlight = datagramsInFlight();
            std::reverse(inFlight.begin(), inFlight.end());
            for (EmulatedPacket* datagram : inFlight) {
                OXA->network->emulatedQueue.removeChild(datagram);
                OXA->network->emulatedQueue.addChild(datagram);
            }
            if (i == lostCopy)
                delete inFlight.back();
            b.serviceNetwork();
        }
    };
    sendAndDeliver(20, -1);
    EXPECT_FALSE(toA->isLosing()) << "every copy came, though each after the later datagram";
    sendAndDeliver(20, 5);
    EXPECT_TRUE(toA->isLosing());
}

// A gap that the peer asks for once may be a datagram that passed another
// on the way; asked for again, a message later, it was lost. While the link
// loses, a datagram sent again for a peer that lacks it goes once more a
// frame later and with the next message, as a message's copies would, even
// where the link loses so often that messages go twice only.
TEST_F(NodeTest, AGapAskedForTwiceTellsOfALossAndAResendGoesAgainAFrameLaterAndWithTheNextMessage)
{
    toB->ping = 0.1;
    toB->pingDeviation = 0.01;
    broadcastText(a, "1");
    broadcastText(a, "2");
    delete datagramsInFlight().front();
    b.serviceNetwork();
    // B asks at its messages; what A sends meanwhile is lost.
    const auto askAfter = [&](double seconds) {
        clock.advance(seconds);
        sendText(b, *toA, "");
        a.serviceNetwork();
        for (EmulatedPacket* datagram : datagramsInFlight())
            delete datagram;
    };
    askAfter(0.12);
    EXPECT_EQ(toB->resends, 1) << "asked for after more than 1.1 round trips";
    EXPECT_FALSE(toB->isLosing()) << "asked for once";
    EXPECT_FALSE(toA->isLosing()) << "asked for once";

    askAfter(0.05);
    EXPECT_TRUE(toB->isLosing()) << "the peer asked for it again";
    EXPECT_TRUE(toA->isLosing()) << "the gap outlasted a message";

    const int64_t resends = toB->resends;
    askAfter(0.1);
    ASSERT_EQ(toB->resends, resends + 1) << "1 goes again: its acknowledgement is late";
    ASSERT_TRUE(toB->losesOften());
    a.echoLastMessages();
    a.echoLastMessages();
    EXPECT_EQ(toB->repeats, 1) << "1 a frame after its resend, once; 2 no more";
    broadcastText(a, "3");
    EXPECT_EQ(toB->repeats, 3) << "2, the message before, and 1, sent again since, go with 3";
    broadcastText(a, "4");
    EXPECT_EQ(toB->repeats, 4) << "3 goes with 4, and 1 no more";
    b.serviceNetwork();
    EXPECT_EQ(texts(b), (std::vector<std::string>{"1", "2", "3", "4"}));
}

// While the link loses only now and then, each message goes a third time a
// frame after it: a datagram whose first two copies were lost still comes
// before the message after next. A link that loses often, or nothing, sends
// no such copy.
TEST_F(NodeTest, WhileTheLinkLosesNowAndThenEachMessageGoesAgainAFrameAfterIt)
{
    broadcastText(a, "1");
    a.echoLastMessages();
    EXPECT_EQ(toB->repeats, 0) << "nothing was lost";

    toB->noteLoss(true);
    broadcastText(a, "2");
    a.echoLastMessages();
    EXPECT_EQ(toB->repeats, 1) << "1 with 2; a link that begins to lose counts as losing often";

    toB->bOftenLost = false;
    broadcastText(a, "3");
    a.echoLastMessages();
    a.echoLastMessages();
    EXPECT_EQ(toB->repeats, 3) << "2 with 3, and 3 a frame later, once";
    broadcastText(a, "4");
    EXPECT_EQ(toB->repeats, 4) << "3 with 4 as well: its third copy";

    // The first copy of 3 and the one a frame later are lost: the one with
    // 4 makes it good.
    std::vector<EmulatedPacket*> inFlight = datagramsInFlight();
    ASSERT_EQ(inFlight.size(), 8u);
    delete inFlight[4];
    delete inFlight[5];
    b.serviceNetwork();
    EXPECT_EQ(texts(b), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(toA->inQarrived.empty());
}

// A link that begins to lose counts as losing often, every copy of a
// datagram lost now and then, until the copies of the peer's repeats show
// that it loses only now and then; it counts so again only when they show
// clearly that it loses often. So whether the peer sends two copies or
// three.
TEST_F(NodeTest, TheCopiesTellALinkThatLosesOftenFromOneThatLosesNowAndThen)
{
    for (const bool bThreeCopies : {false, true}) {
        SCOPED_TRACE(bThreeCopies ? "three copies" : "two copies");
        toB->noteLoss(true);
        toA->noteLoss(true);
        toA->lossEvidence = 0;
        toA->bOftenLost = true;
        toB->bOftenLost = !bThreeCopies;
        EXPECT_TRUE(toA->losesOften()) << "nothing is known of the link yet";
        // Every copy of every datagram comes but the one in so many.
        const auto deliver = [&](int count, int everySingle) {
            for (int i = 0; i < count; ++i) {
                broadcastText(a, std::to_string(i));
                a.echoLastMessages();
                std::vector<EmulatedPacket*> inFlight = datagramsInFlight();
                if (everySingle && i % everySingle == 0 && inFlight.size() > 1)
                    delete inFlight.back();
                b.serviceNetwork();
            }
        };
        deliver(100, 0);
        EXPECT_TRUE(toA->isLosing());
        EXPECT_FALSE(toA->losesOften()) << "every copy came";
        deliver(40, 25);
        EXPECT_FALSE(toA->losesOften()) << "one copy in 25 datagrams lost, as on a link that loses now and then";
        deliver(100, 4);
        EXPECT_TRUE(toA->losesOften()) << "one copy in four datagrams lost";
    }
}

// Only what the peer has not acknowledged goes again, within a bound of
// bytes; the chunks of one message that pass each other tell of no loss.
TEST_F(NodeTest, RepeatsAreBoundedAndChunksPassingEachOtherAreNoLoss)
{
    broadcastText(a, std::string(1500, 'x'));
    std::vector<EmulatedPacket*> inFlight = datagramsInFlight();
    ASSERT_EQ(inFlight.size(), 3u);
    OXA->network->emulatedQueue.removeChild(inFlight[1]);
    OXA->network->emulatedQueue.addChild(inFlight[1]);
    b.serviceNetwork();
    ASSERT_EQ(b.messages.size(), 1u);
    EXPECT_FALSE(toA->isLosing());

    const auto acknowledge = [&] {
        sendText(b, *toA, "");
        a.serviceNetwork();
    };
    acknowledge();
    toB->noteLoss(true);
    broadcastText(a, std::string(3000, 'y'));
    EXPECT_EQ(toB->repeats, 0) << "the peer holds the message before";
    broadcastText(a, "z");
    EXPECT_EQ(toB->repeats, 3) << "three of six chunks of 501 bytes fit 2,048 bytes";

    b.serviceNetwork();
    acknowledge();
    broadcastText(a, "after the acknowledgement");
    EXPECT_EQ(toB->repeats, 3) << "what the peer acknowledged stays";
}

TEST(NodeUID, BuiltFromTwoStepsOfTheEngineGenerator)
{
    FakeClock clock;
    Oxa engine(clock);
    oxaRandomSeed = 7;
    const uint32_t x1 = 7u * 214013u + 2531011u;
    const uint32_t x2 = x1 * 214013u + 2531011u;
    EXPECT_EQ(uint32_t(Node::drawUID()), (x2 & 0xFFFF0000u) | (x1 >> 16));
}

}  // namespace
