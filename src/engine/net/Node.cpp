#include "engine/net/Node.h"

#include "engine/base/ByteOrder.h"
#include "engine/base/ErrorManager.h"
#include "engine/base/Logger.h"
#include "engine/net/EngineNet.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The most chunks that the largest message is cut into.
constexpr int MAX_MESSAGE_CHUNKS = Node::MAX_MESSAGE_BYTES / NetHost::MAX_CHUNK + 1;
static_assert(Node::MAX_ARRIVED_BYTES == Node::ARRIVAL_WINDOW * NetHost::MAX_CHUNK);

}  // namespace

Node::Node(NetHost& host)
    : nodeUID(drawUID()), lastHeardTime(OXA_NET->getTime()), lossTime(-std::numeric_limits<double>::infinity()),
      previousLossTime(lossTime), repairTimes{lossTime, lossTime}, lastDuplicateTime(lossTime), host(host)
{
}

void Node::noteLoss(bool bSure)
{
    if (!isLosing()) {
        lossEvidence = 0;
        bOftenLost = true;
    }
    const double now = OXA_NET->getTime();
    previousLossTime = bSure ? now : lossTime;
    lossTime = now;
}

bool Node::isLosing() const
{
    return OXA_NET->getTime() < previousLossTime + LOSING_FOR;
}

void Node::noteRepair(int32_t gap)
{
    if (!isLosing() || gap == repairedGap)
        return;
    repairedGap = gap;
    repairTimes[1] = repairTimes[0];
    repairTimes[0] = OXA_NET->getTime();
}

bool Node::isRepairing() const
{
    return repairTimes[0] - repairTimes[1] < LOSING_FOR && OXA_NET->getTime() < repairTimes[0] + LOSING_FOR;
}

namespace {

constexpr int32_t COPIES_JUDGED_AFTER = 8;
// A peer whose copies came within this many seconds repeats what it sends.
constexpr double REPEATING_FOR = 1.0;

}  // namespace

void Node::noteCopy(int32_t sequence)
{
    if (int64_t(sequenceIn) - sequence >= int64_t(copies.size()) - COPIES_JUDGED_AFTER)
        return;
    uint8_t& count = copies[size_t(sequence) % copies.size()];
    count = uint8_t(std::min(count + 1, MOST_COPIES));
    lastDuplicateTime = OXA_NET->getTime();
}

namespace {

// The evidence, as a logarithm of the odds, that a link loses often rather
// than now and then, in so many copies that came of so many sent: every one
// that came and every one lost tells, and at least one came.
double copyEvidence(int sent, int came)
{
    constexpr double often = Node::OFTEN_LOST_SHARE;
    constexpr double rarely = Node::RARELY_LOST_SHARE;
    return (sent - came) * std::log(often / rarely) + came * std::log((1 - often) / (1 - rarely)) -
           std::log((1 - std::pow(often, sent)) / (1 - std::pow(rarely, sent)));
}

}  // namespace

void Node::judgeCopies(int32_t delivered)
{
    const int32_t judged = delivered - COPIES_JUDGED_AFTER;
    if (judged <= 1 || OXA_NET->getTime() > lastDuplicateTime + REPEATING_FOR)
        return;
    const auto copiesOf = [this](int32_t sequence) { return int(copies[size_t(sequence) % copies.size()]); };
    // Between two of which as many came, and more than one: the peer sent
    // it as often, and that many.
    const int sent = copiesOf(judged - 1);
    const int came = copiesOf(judged);
    if (sent < 2 || copiesOf(judged + 1) != sent || came > sent)
        return;
    lossEvidence = std::clamp(lossEvidence + copyEvidence(sent, came), -LOSS_EVIDENCE, LOSS_EVIDENCE);
    if (std::fabs(lossEvidence) == LOSS_EVIDENCE)
        bOftenLost = lossEvidence > 0;
    if (came < sent)
        noteLoss(true);
}

Node::~Node() = default;

int32_t Node::drawUID()
{
    uint32_t uid = CONTROL_MARKER;
    while (uid == CONTROL_MARKER) {
        const uint32_t low = uint32_t(oxaRandom());
        uid = uint32_t(oxaRandom()) << 16 | low;
    }
    return int32_t(uid);
}

void Node::queueUnacked(std::unique_ptr<Packet> datagram)
{
    outQunacked.push_back({std::move(datagram)});
}

Node::Unacked* Node::findUnacked(int32_t sequence)
{
    for (Unacked& sent : outQunacked) {
        if (sent.datagram->sequence == sequence)
            return &sent;
    }
    return nullptr;
}

// An acknowledgement of a datagram sent again answers either copy, and a
// datagram sent before a resend of one ahead of it waited for that resend
// at the peer: only a datagram sent once, after every resend ahead of it,
// times the round trip. So does only a prompt acknowledgement: the peer
// acknowledges with every message, and one that came after a lost one may
// be a network tick or more late.
void Node::processAck(bool bPrompt)
{
    const double now = OXA_NET->getTime();
    std::optional<double> quickest;
    double lastResent = -1e300;
    while (!outQunacked.empty() && outQunacked.front().datagram->sequence <= sequenceAcked) {
        const Unacked& sent = outQunacked.front();
        if (sent.sendings > 1) {
            lastResent = std::max(lastResent, sent.datagram->time);
        } else if (sent.datagram->time > lastResent) {
            const double sample = now - sent.datagram->time;
            quickest = quickest ? std::min(*quickest, sample) : sample;
        }
        outQunacked.pop_front();
    }
    if (quickest && bPrompt)
        takeRoundTrip(*quickest);
}

void Node::takeRoundTrip(double sample)
{
    if (!bTimed) {
        bTimed = true;
        ping = sample;
        pingDeviation = sample / 2;
        return;
    }
    pingDeviation = 0.75 * pingDeviation + 0.25 * std::abs(sample - ping);
    ping = 0.1 * sample + 0.9 * ping;
}

// Every node datagram starts with its sender's id.
void Node::restampUnacked(int32_t senderUID)
{
    for (const Unacked& sent : outQunacked)
        writeU32(sent.datagram->data(), uint32_t(senderUID));
}

double Node::getResendInterval() const
{
    return std::max({SHORTEST_RESEND_INTERVAL, RESEND_ROUND_TRIPS * ping, ping + RESEND_DEVIATIONS * pingDeviation});
}

double Node::getResendInterval(const Unacked& sent) const
{
    return getResendInterval() * double(1 << std::min(sent.timedResends, MOST_BACKOFFS));
}

bool Node::noteRequest(int32_t missing)
{
    const bool bAskedBefore = missing == lastRequestHeard;
    const double now = OXA_NET->getTime();
    const bool bInTurn = missing > lastRequestHeard;
    for (Unacked& sent : outQunacked) {
        const int32_t sequence = sent.datagram->sequence;
        if (sequence > lastRequestHeard && (bInTurn ? sequence < missing : sent.datagram->time + ping < now))
            sent.bHeld = true;
    }
    lastRequestHeard = missing;
    return bAskedBefore;
}

bool Node::isProbablyHeld(const Unacked& sent) const
{
    return sent.bHeld && &sent != &outQunacked.front();
}

// Consecutive messages ask for the gaps in turn, starting over after the last.
int32_t Node::getMissingSequence()
{
    if (inQarrived.empty())
        return 0;
    // 64 bits: a peer may number its chunks up to the largest int32.
    int64_t first = 0;
    int64_t expected = int64_t(sequenceIn) + 1;
    for (const auto& [sequence, chunk] : inQarrived) {
        if (sequence > expected) {
            if (first == 0)
                first = expected;
            const int64_t candidate = std::max(expected, int64_t(lastRequestedMissing) + 1);
            if (candidate < sequence) {
                lastRequestedMissing = int32_t(candidate);
                return lastRequestedMissing;
            }
        }
        expected = int64_t(sequence) + 1;
    }
    lastRequestedMissing = int32_t(first);
    return lastRequestedMissing;
}

bool Node::newIncoming(std::unique_ptr<Packet> chunk)
{
    OXA_ASSERT(chunk->sequence > sequenceIn);
    const int64_t ahead = int64_t(chunk->sequence) - sequenceIn;
    // The next chunk never waits, so it is always taken.
    if (ahead > ARRIVAL_WINDOW || (ahead > 1 && arrivedBytes + chunk->getLength() > MAX_ARRIVED_BYTES)) {
        ++refusedChunks;
        return false;
    }
    insertArrived(std::move(chunk));
    promoteContiguous();
    return true;
}

void Node::insertArrived(std::unique_ptr<Packet> chunk)
{
    const int32_t sequence = chunk->sequence;
    const int bytes = chunk->getLength();
    // A duplicate stays with the caller and goes.
    const auto [at, bInserted] = inQarrived.try_emplace(sequence, std::move(chunk));
    if (!bInserted) {
        noteCopy(sequence);
        return;
    }
    copies[size_t(sequence) % copies.size()] = 1;
    arrivedBytes += bytes;
    if (std::next(at) != inQarrived.end())
        countOutOfOrder();
}

void Node::countOutOfOrder()
{
    if (host.connection)
        ++host.connection->getCurrentStats().outOfOrder;
}

void Node::promoteContiguous()
{
    while (!inQarrived.empty() && inQarrived.begin()->first == sequenceIn + 1) {
        std::unique_ptr<Packet> chunk = std::move(inQarrived.begin()->second);
        inQarrived.erase(inQarrived.begin());
        arrivedBytes -= chunk->getLength();
        ++sequenceIn;
        lastHeardTime = OXA_NET->getTime();
        refusedChunks = 0;
        judgeCopies(sequenceIn);
        assembleChunk(std::move(chunk));
    }
}

// Each chunk is looked at once: it adds to the running size of its message,
// and the message is joined when its last chunk comes.
void Node::assembleChunk(std::unique_ptr<Packet> chunk)
{
    const bool bLast = !chunk->bMoreParts;
    if (bSkippingMessage) {
        bSkippingMessage = !bLast;
        return;
    }
    if (inQcontiguous.size() >= size_t(MAX_MESSAGE_CHUNKS) ||
        contiguousBytes + chunk->getLength() > MAX_MESSAGE_BYTES) {
        oxaLog(u"Node::assembleChunk", u"WARNING: dropped a message longer than %d bytes from %s.",
               MAX_MESSAGE_BYTES, address.toString());
        inQcontiguous.clear();
        contiguousBytes = 0;
        bSkippingMessage = !bLast;
        return;
    }
    if (bLast && inQcontiguous.empty()) {
        // A message of one chunk is the chunk itself, without a copy.
        host.inQready.push_back(std::move(chunk));
        return;
    }
    contiguousBytes += chunk->getLength();
    inQcontiguous.push_back(std::move(chunk));
    if (bLast)
        deliverContiguous();
}

void Node::deliverContiguous()
{
    auto message = std::make_unique<Packet>(Packet::FLAG_NETWORK, contiguousBytes);
    for (const std::unique_ptr<Packet>& chunk : inQcontiguous)
        chunk->append(*message);
    inQcontiguous.clear();
    contiguousBytes = 0;
    message->rewindToRead();
    message->sourceNode = this;
    host.inQready.push_back(std::move(message));
}
