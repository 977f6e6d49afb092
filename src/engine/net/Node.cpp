#include "engine/net/Node.h"

#include "engine/base/ErrorManager.h"
#include "engine/net/EngineNet.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"

#include <algorithm>

Node::Node(NetHost& host) : nodeUID(drawUID()), lastHeardTime(OXA_NET->getTime()), host(host)
{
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
    outQunacked.push_back(std::move(datagram));
}

Packet* Node::findUnacked(int32_t sequence) const
{
    for (const auto& datagram : outQunacked) {
        if (datagram->sequence == sequence)
            return datagram.get();
    }
    return nullptr;
}

void Node::processAck()
{
    const double now = OXA_NET->getTime();
    bool bDropped = false;
    double quickest = 0;
    while (!outQunacked.empty() && outQunacked.front()->sequence <= sequenceAcked) {
        const double sample = now - outQunacked.front()->time;
        quickest = bDropped ? std::min(quickest, sample) : sample;
        bDropped = true;
        outQunacked.pop_front();
    }
    if (bDropped)
        ping = 0.1 * quickest + 0.9 * ping;
}

// Consecutive messages ask for the gaps in turn, starting over after the last.
int32_t Node::getMissingSequence()
{
    if (inQarrived.empty())
        return 0;
    // 64 bits: a peer may number its chunks up to the largest int32.
    int64_t first = 0;
    int64_t expected = int64_t(sequenceIn) + 1;
    for (const auto& chunk : inQarrived) {
        if (chunk->sequence > expected) {
            if (first == 0)
                first = expected;
            const int64_t candidate = std::max(expected, int64_t(lastRequestedMissing) + 1);
            if (candidate < chunk->sequence) {
                lastRequestedMissing = int32_t(candidate);
                return lastRequestedMissing;
            }
        }
        expected = int64_t(chunk->sequence) + 1;
    }
    lastRequestedMissing = int32_t(first);
    return lastRequestedMissing;
}

void Node::newIncoming(std::unique_ptr<Packet> chunk)
{
    OXA_ASSERT(chunk->sequence > sequenceIn);
    insertArrived(std::move(chunk));
    promoteContiguous();
    assembleMessages();
}

void Node::insertArrived(std::unique_ptr<Packet> chunk)
{
    auto at = inQarrived.end();
    while (at != inQarrived.begin()) {
        const auto before = std::prev(at);
        if ((*before)->sequence == chunk->sequence)
            return;
        if ((*before)->sequence < chunk->sequence)
            break;
        at = before;
    }
    if (at != inQarrived.end())
        countOutOfOrder();
    inQarrived.insert(at, std::move(chunk));
}

void Node::countOutOfOrder()
{
    if (host.connection)
        ++host.connection->getCurrentStats().outOfOrder;
}

void Node::promoteContiguous()
{
    while (!inQarrived.empty() && inQarrived.front()->sequence == sequenceIn + 1) {
        inQcontiguous.splice(inQcontiguous.end(), inQarrived, inQarrived.begin());
        ++sequenceIn;
        lastHeardTime = OXA_NET->getTime();
    }
}

void Node::assembleMessages()
{
    for (;;) {
        int total = 0;
        auto last = inQcontiguous.begin();
        for (; last != inQcontiguous.end(); ++last) {
            total += (*last)->getLength();
            if (!(*last)->bMoreParts)
                break;
        }
        if (last == inQcontiguous.end())
            return;
        if (last == inQcontiguous.begin()) {
            // A message of one chunk is the chunk itself, without a copy.
            host.inQready.push_back(std::move(inQcontiguous.front()));
            inQcontiguous.pop_front();
            continue;
        }
        auto message = std::make_unique<Packet>(Packet::FLAG_NETWORK, total);
        const auto end = std::next(last);
        for (auto chunk = inQcontiguous.begin(); chunk != end; ++chunk)
            (*chunk)->append(*message);
        inQcontiguous.erase(inQcontiguous.begin(), end);
        message->rewindToRead();
        message->sourceNode = this;
        host.inQready.push_back(std::move(message));
    }
}
