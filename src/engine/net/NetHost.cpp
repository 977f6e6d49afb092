#include "engine/net/NetHost.h"

#include "engine/base/ConsolePrint.h"
#include "engine/base/GameServices.h"
#include "engine/base/Language.h"
#include "engine/base/Logger.h"
#include "engine/base/StringUtil.h"
#include "engine/net/EngineNet.h"
#include "engine/net/NetConnection.h"
#include "engine/net/Node.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Room for the longest control datagram: two names of 32 units in UTF-8 or
// a refusal text below the packet layer's limit.
constexpr int CONTROL_CAPACITY = 2048;

const char16_t* text(TextId id)
{
    return OXA_NET->language->getText(id);
}

int remaining(const Packet& packet)
{
    return packet.getLength() - packet.getPosition();
}

// The marker and the type before a refusal's text.
constexpr int REFUSE_HEADER = 8;

int uvarintSize(size_t value)
{
    int size = 1;
    for (; value >= 0x80; value >>= 7)
        ++size;
    return size;
}

// The longest start of the text that, with its byte count, takes at most
// so many bytes in a packet; a surrogate pair stays whole.
std::u16string cutToFit(const std::u16string& text, int most)
{
    size_t bytes = 0;
    size_t units = 0;
    for (; units < text.size(); ++units) {
        const size_t more = utf8Size(std::u16string_view(text).substr(units, 1));
        if (int(bytes + more) + uvarintSize(bytes + more) > most)
            break;
        bytes += more;
    }
    if (units < text.size() && units > 0 && text[units - 1] >= 0xD800 && text[units - 1] < 0xDC00)
        --units;
    return text.substr(0, units);
}

// A version that is not a finite number would pass any comparison.
bool isTooOld(float version)
{
    return !std::isfinite(version) || NetHost::MIN_VERSION > double(version) + 0.001;
}

std::vector<Node*> listNodes(const OxaBase& nodes)
{
    std::vector<Node*> list;
    for (BasicLink* link = nodes.firstChild; link; link = link->next)
        list.push_back(static_cast<Node*>(link));
    return list;
}

}  // namespace

NetHost::NetHost(int gameType, bool bIsServer, const std::u16string& gameName, double version,
                 const std::u16string& playerName)
    : gameType(gameType), bIsServer(bIsServer), gameName(gameName), version(version), playerName(playerName)
{
    oxaLog(u"NetHost::NetHost", u"Creating %s host...", bIsServer ? u"SERVER" : u"CLIENT");
}

NetHost::~NetHost()
{
    for (Node* node : listNodes(nodes)) {
        if (connection)
            sendDisconnect(*node);
        discardMessagesFrom(node);
        delete node;
    }
    if (bOwnsConnection)
        delete connection;
}

void NetHost::consoleLine(std::u16string_view method, const std::u16string& line) const
{
    consolePrint(u"%s %s |   %s", getColumnPrefix(), method, line);
}

void NetHost::serviceNetwork()
{
    while (Packet* datagram = connection->receive())
        serviceInPacket(*datagram);
    while (!inQready.empty()) {
        const std::unique_ptr<Packet> message = std::move(inQready.front());
        inQready.pop_front();
        processPacket(*message);
    }
    const double now = OXA_NET->getTime();
    for (Node* node : listNodes(nodes)) {
        resendOverdue(*node);
        const bool bSilent = now > node->lastHeardTime + nodeTimeout;
        if (!bSilent && !node->isAckOverdue())
            continue;
        if (!bSilent)
            oxaLog(u"NetHost::serviceNetwork",
                   u"WARNING: dropping %s as timed out: %d datagrams wait for its acknowledgement.",
                   node->address.toString(), int(node->outQunacked.size()));
        disconnectNode(node, false);
    }
}

void NetHost::serviceInPacket(Packet& datagram)
{
    if (remaining(datagram) < 4)
        return;
    uint32_t first = 0;
    datagram.doDWORD(first);
    if (first == Node::CONTROL_MARKER)
        serviceInPacketSpecial(datagram);
    else
        serviceInPacketNormal(datagram, int32_t(first));
}

void NetHost::serviceInPacketSpecial(Packet& datagram)
{
    uint32_t type = 0;
    datagram.doDWORD(type);
    if (datagram.isFailed())
        return;
    switch (type) {
    case CONNECT_REQUEST:
        if (bIsServer)
            handleConnectRequest(datagram);
        break;
    case ACCEPT:
        if (!bIsServer)
            handleAccept(datagram);
        break;
    case REFUSE: {
        std::u16string reason;
        datagram.doUString(reason, -1);
        if (datagram.isFailed())
            break;
        if (isExpectedRefuseSender(datagram.address))
            onFailure(reason);
        else
            oxaLog(u"NetHost::serviceInPacketSpecial", u"Ignored a refusal from %s.", datagram.address.toString());
        break;
    }
    case DISCONNECT:
        handleDisconnect(datagram);
        break;
    default:
        break;
    }
}

void NetHost::handleConnectRequest(Packet& datagram)
{
    constexpr auto method = u"NetHost::serviceInPacketSpecial";
    std::u16string peerGame;
    float peerVersion = 0;
    std::u16string peerName;
    datagram.doUString(peerGame, MAX_NAME);
    datagram.doFloat(peerVersion);
    datagram.doUString(peerName, MAX_NAME);
    if (datagram.isFailed())
        return;
    const NetAddress& from = datagram.address;
    const bool bLogged = logRequest(from);
    if (Node* node = findNodeByAddress(from)) {
        if (bLogged)
            consoleLine(method, formatString(u"%s already exists", from.toString()));
        // The peer asks again, having sent us nothing: our accept was lost,
        // and goes again. Asking is no sign of life, as anyone may ask in
        // another's name: a node that never speaks is dropped all the same.
        if (!node->hasSpoken()) {
            node->unprovenBytesIn += datagram.getLength();
            resendAccept(*node);
        }
        return;
    }
    if (isFull()) {
        if (bLogged)
            consoleLine(method, formatString(u"Sending FULL to %s", from.toString()));
        refuse(datagram, text(TextId::ERRORSERVERISFULL));
        return;
    }
    if (!isCompatibleGame(peerGame)) {
        refuse(datagram, text(TextId::ERRORINCOMPATIBLEGAME));
        return;
    }
    if (isTooOld(peerVersion)) {
        refuse(datagram, formatString(text(TextId::ERRORMINVERSIONCLIENT), MIN_VERSION_TEXT, double(peerVersion)));
        return;
    }
    // Asking holds a node for the time-out, and a place in the game is not
    // needed to ask: without a bound of their own, askers from port after
    // port would pile up nodes. The ones beyond it go unanswered and ask
    // again, as a real client does every second.
    if (countUnspoken() >= UNSPOKEN_PER_PLACE * maxNodes)
        return;
    consoleLine(method, u"Accepting connection...");
    Node* node = createNode(datagram, peerName);
    node->unprovenBytesIn = datagram.getLength();
    // What went to a node removed from this address may still come, late:
    // its sequence numbers start at 1 as the new node's do, and the peer
    // tells its host's datagrams apart only by their id and address. Under
    // an id of its own, the new connection's are the only ones it takes.
    if (hadNodeAt(from))
        node->localUID = drawLocalUID();
    sendAccept(*node);
    consoleLine(method, u"Done.");
}

// Requests come as fast as anyone cares to send them, and a line each would
// cost more than the rest of their handling: an address's requests are
// logged once a second, and the next line logged tells how many were not.
bool NetHost::logRequest(const NetAddress& from)
{
    constexpr auto method = u"NetHost::serviceInPacketSpecial";
    if (!requestLines.take(from.getIP(), OXA_NET->getTime())) {
        ++unloggedRequests;
        return false;
    }
    if (unloggedRequests > 0)
        consoleLine(method, formatString(u"%d connect requests went unlogged", unloggedRequests));
    unloggedRequests = 0;
    consoleLine(method, formatString(u"New Connect attempt from %s", from.toString()));
    return true;
}

// A server's peer takes a place in the game once it has spoken on its node,
// which proves that the accept reached it; a full game turns it away then.
bool NetHost::admitSpeaker(Node& node, const Packet& datagram)
{
    if (!bIsServer)
        return true;
    if (isFull()) {
        consoleLine(u"NetHost::serviceInPacketNormal", formatString(u"Sending FULL to %s", node.address.toString()));
        refuse(datagram, text(TextId::ERRORSERVERISFULL));
        disconnectNode(&node, false);
        return false;
    }
    node.bConnected = true;
    onConnect(&node);
    return true;
}

void NetHost::timeHandshake(Node& node, double sentAt, int sendings) const
{
    if (sendings == 1)
        node.takeRoundTrip(OXA_NET->getTime() - sentAt);
}

bool NetHost::hadNodeAt(const NetAddress& address) const
{
    return std::find(formerAddresses.begin(), formerAddresses.end(), address) != formerAddresses.end();
}

int32_t NetHost::drawLocalUID() const
{
    int32_t uid = 0;
    while (uid == 0 || uid == hostUID)
        uid = Node::drawUID();
    return uid;
}

int32_t NetHost::getUIDToward(const Node& node) const
{
    return node.localUID ? node.localUID : hostUID;
}

void NetHost::handleAccept(Packet& datagram)
{
    constexpr auto method = u"NetHost::serviceInPacketSpecial";
    std::u16string serverGame;
    float serverVersion = 0;
    uint32_t serverUID = 0;
    uint32_t ownUID = 0;
    datagram.doUString(serverGame, MAX_NAME);
    datagram.doFloat(serverVersion);
    datagram.doDWORD(serverUID);
    datagram.doDWORD(ownUID);
    if (datagram.isFailed())
        return;
    const NetAddress& from = datagram.address;
    if (!isExpectedAcceptSender(from)) {
        oxaLog(method, u"Ignored an accept from %s: the connect request went to %s.", from.toString(),
               acceptAddress.toString());
        return;
    }
    consoleLine(method, formatString(u"Connection acccepted by %s", from.toString()));
    if (isFull()) {
        takeLatestAccept(from, int32_t(serverUID), int32_t(ownUID));
        return;
    }
    if (!isCompatibleGame(serverGame)) {
        refuse(datagram, text(TextId::ERRORINCOMPATIBLEGAME));
        return;
    }
    if (isTooOld(serverVersion)) {
        onFailure(formatString(text(TextId::ERRORMINVERSIONSERVER), MIN_VERSION_TEXT, double(serverVersion)));
        return;
    }
    Node* node = createNode(datagram, u"ServerPlayer");
    timeHandshake(*node, requestTime, requestSendings);
    acceptAddress = from;
    node->nodeUID = int32_t(serverUID);
    hostUID = int32_t(ownUID);
    node->bConnected = true;
    onConnect(node);
}

// A client asks again until it hears its host on its node, and goes by the
// host's latest answer until then. The host may have dropped the node that
// an earlier accept was for and accepted the client afresh, under other ids:
// under the earlier ones, neither side would take what the other sends. An
// accept for the dropped node may also come after the new one; the host then
// answers what the client sends under the dropped node's ids with the new
// accept again (answerUnknownSender).
void NetHost::takeLatestAccept(const NetAddress& from, int32_t serverUID, int32_t ownUID)
{
    Node* node = findNodeByAddress(from);
    // An accept is no sign of life: a host that only accepts is dropped
    // once it has been silent for the time-out after the first.
    if (!node || node->hasSpoken())
        return;
    if (node->nodeUID == serverUID && hostUID == ownUID)
        return;
    oxaLog(u"NetHost::serviceInPacketSpecial", u"%s accepted this client afresh: its node takes the new ids.",
           from.toString());
    node->nodeUID = serverUID;
    hostUID = ownUID;
    node->restampUnacked(ownUID);
    onAcceptedAfresh(node);
}

// A peer at the address of a node accepted afresh that speaks under other
// ids holds a late accept of the node removed from there: it is told the
// new node's ids again, at most once a resend interval, as such a peer sends
// a datagram every network tick and its unacknowledged ones again.
void NetHost::answerUnknownSender(const Packet& datagram)
{
    Node* node = findNodeByAddress(datagram.address);
    if (!node || node->localUID == 0)
        return;
    if (!node->hasSpoken())
        node->unprovenBytesIn += datagram.getLength();
    if (OXA_NET->getTime() >= node->acceptTime + node->getResendInterval())
        resendAccept(*node);
}

void NetHost::handleDisconnect(Packet& datagram)
{
    oxaLog(u"NetHost::serviceInPacketSpecial", u"%s: New DISCONNECT notify from %s",
           bIsServer ? u"SERVER" : u"CLIENT", datagram.address.toString());
    if (remaining(datagram) < 4)
        return;
    uint32_t uid = 0;
    datagram.doDWORD(uid);
    // From the node's port only: the port follows the peer's datagrams,
    // whose chunks show them to be its own, and a notice that ends the node
    // has nothing to show but the id.
    Node* node = findNode(int32_t(uid), datagram.address);
    if (node && node->address == datagram.address)
        disconnectNode(node, false);
}

bool NetHost::isCompatibleGame(const std::u16string& name) const
{
    return name.find(GAME_NAME) != std::u16string::npos;
}

std::unique_ptr<Packet> NetHost::startControl(ControlType type) const
{
    auto datagram = std::make_unique<Packet>(Packet::FLAG_NETWORK, CONTROL_CAPACITY);
    uint32_t marker = Node::CONTROL_MARKER;
    uint32_t typeField = type;
    datagram->doDWORD(marker);
    datagram->doDWORD(typeField);
    return datagram;
}

void NetHost::sendControl(Packet& datagram, const NetAddress& to)
{
    connection->sendRaw(datagram, to);
}

// Requests repeated to the same broadcast address keep the server that
// answered the first.
bool NetHost::isExpectedAcceptSender(const NetAddress& from) const
{
    if (acceptAddress.getIP() == BROADCAST_IP)
        return from.getPort() == acceptAddress.getPort();
    return from == acceptAddress;
}

bool NetHost::isExpectedRefuseSender(const NetAddress& from) const
{
    return bIsServer ? findNodeByAddress(from) != nullptr : isExpectedAcceptSender(from);
}

void NetHost::sendConnectRequest(const NetAddress& to)
{
    if (!(to == requestAddress) || requestSendings == 0) {
        requestAddress = to;
        acceptAddress = to;
        requestTime = OXA_NET->getTime();
        requestSendings = 0;
    }
    ++requestSendings;
    const auto datagram = startControl(CONNECT_REQUEST);
    std::u16string game = gameName;
    float ownVersion = float(version);
    std::u16string name = playerName;
    datagram->doUString(game, MAX_NAME);
    datagram->doFloat(ownVersion);
    datagram->doUString(name, MAX_NAME);
    sendControl(*datagram, to);
}

void NetHost::sendAccept(Node& node)
{
    const std::unique_ptr<Packet> datagram = makeAccept(node);
    sendAcceptDatagram(*datagram, node);
}

// An address that has not spoken gets its accept a few times at most, and
// never more than a small multiple of the bytes that came from it: whoever
// asks in another's name makes the host send that other little.
void NetHost::resendAccept(Node& node)
{
    const std::unique_ptr<Packet> datagram = makeAccept(node);
    if (!node.hasSpoken() && (node.acceptSendings >= MOST_ACCEPT_SENDINGS ||
                              node.unprovenBytesOut + datagram->getLength() > AMPLIFICATION * node.unprovenBytesIn))
        return;
    sendAcceptDatagram(*datagram, node);
}

void NetHost::sendAcceptDatagram(Packet& datagram, Node& node)
{
    if (!node.hasSpoken()) {
        ++node.acceptSendings;
        node.unprovenBytesOut += datagram.getLength();
    }
    sendControl(datagram, node.address);
    node.acceptTime = OXA_NET->getTime();
}

std::unique_ptr<Packet> NetHost::makeAccept(const Node& node) const
{
    auto datagram = startControl(ACCEPT);
    std::u16string game = gameName;
    float ownVersion = float(version);
    uint32_t ownUID = uint32_t(getUIDToward(node));
    uint32_t peerUID = uint32_t(node.nodeUID);
    datagram->doUString(game, MAX_NAME);
    datagram->doFloat(ownVersion);
    datagram->doDWORD(ownUID);
    datagram->doDWORD(peerUID);
    return datagram;
}

void NetHost::sendRefuse(const NetAddress& to, const std::u16string& reason)
{
    const auto datagram = startControl(REFUSE);
    std::u16string reasonText = reason;
    datagram->doUString(reasonText, -1);
    sendControl(*datagram, to);
}

void NetHost::refuse(const Packet& datagram, const std::u16string& reason)
{
    if (!refusals.take(datagram.address.getIP(), OXA_NET->getTime()))
        return;
    const int most = int(std::min<int64_t>(AMPLIFICATION * datagram.getLength(), CONTROL_CAPACITY));
    if (most < REFUSE_HEADER + 1)
        return;
    sendRefuse(datagram.address, cutToFit(reason, most - REFUSE_HEADER));
}

void NetHost::sendDisconnect(Node& node)
{
    const auto datagram = startControl(DISCONNECT);
    uint32_t ownUID = uint32_t(getUIDToward(node));
    datagram->doDWORD(ownUID);
    sendControl(*datagram, node.address);
}

// k = s / 512 + 1 chunks of s / k + 1 bytes, the last one shortened: none
// exceeds 512 bytes, and an empty message still travels as one chunk.
void NetHost::sendMessage(Packet& message, Node& node)
{
    const int size = message.getLength();
    const int count = size / MAX_CHUNK + 1;
    const int chunk = size / count + 1;
    int offset = 0;
    do {
        sendChunk(message, node, offset, chunk);
        offset += chunk;
    } while (offset < size);
}

void NetHost::broadcast(Packet& message)
{
    for (Node* node : listNodes(nodes)) {
        if (!node->bConnected || node->bAwaitingState)
            continue;
        const int32_t previousStart = node->lastMessageStart;
        node->lastMessageStart = node->sequenceOut + 1;
        sendMessage(message, *node);
        repeatPrevious(*node, previousStart);
        node->bEchoDue = true;
    }
}

void NetHost::echoLastMessages()
{
    for (Node* node : listNodes(nodes)) {
        const bool bMessageDue = std::exchange(node->bEchoDue, false) && node->isLosing() && !node->losesOften();
        if (!node->hasSpoken())
            continue;
        int bytes = 0;
        for (Node::Unacked& sent : node->outQunacked) {
            const bool bOfMessage = sent.datagram->sequence >= node->lastMessageStart && sent.sendings == 1;
            if (!std::exchange(sent.bEchoDue, false) && !(bMessageDue && bOfMessage))
                continue;
            bytes += sent.datagram->getLength();
            if (bytes > Node::MAX_REPEATED_BYTES)
                break;
            sendAgainOnPurpose(sent, *node);
            sent.bEchoed = true;
        }
    }
}

// A peer that gets one copy of a repeated datagram knows the other was lost.
// A datagram sent again since the last message goes again too: where its
// first copies were lost, a single resend lost as well would leave the
// peer waiting a round trip more.
void NetHost::repeatPrevious(Node& node, int32_t previousStart)
{
    if (!node.isLosing() || !node.hasSpoken())
        return;
    int bytes = 0;
    for (Node::Unacked& sent : node.outQunacked) {
        const int32_t sequence = sent.datagram->sequence;
        if (sequence >= node.lastMessageStart)
            break;
        const bool bDue = std::exchange(sent.bRepeatDue, false);
        if (!bDue && (sequence < previousStart || sent.sendings > 1 + int(sent.bEchoed)))
            continue;
        bytes += sent.datagram->getLength();
        if (bytes > Node::MAX_REPEATED_BYTES)
            break;
        sendAgainOnPurpose(sent, node);
    }
}

// The peer asks for a datagram whose every copy was lost: it goes again
// when the first could have arrived, as any other.
void NetHost::sendAgainOnPurpose(Node::Unacked& sent, Node& node)
{
    const double firstSent = sent.datagram->time;
    sendToNode(*sent.datagram, node);
    sent.datagram->time = firstSent;
    ++sent.sendings;
    ++node.repeats;
}

void NetHost::sendChunk(Packet& message, Node& node, int offset, int length)
{
    const int size = message.getLength();
    const bool bMore = offset + length < size;
    if (!bMore)
        length = size - offset;

    workPacket.reset();
    workPacket.bWriting = true;
    uint32_t ownUID = uint32_t(getUIDToward(node));
    workPacket.doDWORD(ownUID);
    workPacket.sequence = ++node.sequenceOut;
    workPacket.bMoreParts = bMore;
    workPacket.doHeader();
    int32_t acknowledgement = node.sequenceIn;
    workPacket.doUInt(acknowledgement);
    if (offset == 0) {
        const int32_t askedBefore = node.lastRequestedMissing;
        int32_t missing = node.getMissingSequence();
        // A gap that outlasted a message was lost on the way, not passed.
        if (missing > 0 && missing == askedBefore) {
            node.noteRepair(missing);
            node.noteLoss(true);
        }
        if (missing > 0) {
            uint8_t kind = 0;
            workPacket.doBit(kind, 0);
            workPacket.doUInt(missing);
        }
    }
    uint8_t kind = 1;
    workPacket.doBit(kind, 0);
    int32_t chunkLength = length;
    uint32_t crc = message.crc32(offset, length);
    workPacket.doUInt(chunkLength);
    workPacket.doDWORD(crc);

    std::unique_ptr<Packet> datagram = workPacket.concat(message, offset, length);
    sendToNode(*datagram, node);
    ++node.firstSendings;
    node.queueUnacked(std::move(datagram));
}

void NetHost::serviceInPacketNormal(Packet& datagram, int32_t senderUID)
{
    Node* node = findNode(senderUID, datagram.address);
    if (!node) {
        answerUnknownSender(datagram);
        return;
    }
    if (!(node->address == datagram.address) && isPeersNewPort(datagram, *node)) {
        oxaLog(u"NetHost::serviceInPacketNormal", u"%s now sends from port %d.", node->address.toString(),
               int(datagram.address.getPort()));
        node->address.setPort(datagram.address.getPort());
    }
    datagram.sourceNode = node;
    datagram.doHeader();
    if (datagram.isFailed())
        return;
    node->lastHeardTime = OXA_NET->getTime();
    if (!node->bSpoken) {
        node->bSpoken = true;
        // Timed from the peer's first datagram only: a later one came a
        // network tick or more after the accept, and the ping would keep
        // that for long where heavy loss leaves few round trips to time.
        if (bIsServer && datagram.sequence == 1)
            timeHandshake(*node, node->acceptTime, node->acceptSendings);
        if (!admitSpeaker(*node, datagram)) {
            datagram.sourceNode = nullptr;
            return;
        }
    }
    // A copy of a datagram already delivered: its acknowledgement and
    // requests are as old as it is.
    if (datagram.sequence <= node->sequenceIn) {
        node->noteCopy(datagram.sequence);
        return;
    }
    int32_t acknowledgement = 0;
    datagram.doUInt(acknowledgement);
    if (datagram.isFailed())
        return;
    // A datagram that a later one overtook, or a copy sent again, tells what
    // the peer held and lacked when it was first sent: its acknowledgement
    // would step back, and its request would break the turn of the later
    // ones. Only its data counts; so with one beyond the window, which the
    // peer never sent, and whose sequence would make the peer's own look old.
    const bool bNewest = node->isNewest(datagram.sequence);
    if (bNewest) {
        const bool bPrompt = datagram.sequence == node->newestHeard + 1;
        node->newestHeard = datagram.sequence;
        node->sequenceAcked = acknowledgement;
        node->processAck(bPrompt);
        resendUnacknowledgedFront(*node);
    }
    while (!datagram.isFailed() && remaining(datagram) > 0) {
        uint8_t kind = 0;
        datagram.doBit(kind, 0);
        if (kind == 0) {
            int32_t missing = 0;
            datagram.doUInt(missing);
            if (datagram.isFailed() || !bNewest)
                continue;
            ++connection->getCurrentStats().resendRequests;
            if (node->noteRequest(missing))
                node->noteLoss(true);
            resendRequested(*node, missing);
        } else if (!readDataItem(datagram, *node)) {
            return;
        }
    }
}

// The port follows only what the peer itself could have sent: anyone at the
// peer's IPv4 address who knows its id could name another port, but an old
// copy, a sequence beyond the window or a damaged chunk moves nothing.
bool NetHost::isPeersNewPort(Packet& datagram, const Node& node) const
{
    datagram.doHeader();
    int32_t acknowledgement = 0;
    datagram.doUInt(acknowledgement);
    bool bGenuine = false;
    if (node.isNewest(datagram.sequence)) {
        uint8_t kind = 0;
        int32_t value = 0;
        do {
            datagram.doBit(kind, 0);
            datagram.doUInt(value);
        } while (kind == 0 && !datagram.isFailed() && remaining(datagram) > 0);
        uint32_t crc = 0;
        datagram.doDWORD(crc);
        bGenuine = kind == 1 && !datagram.isFailed() && value <= remaining(datagram) &&
                   datagram.crc32(datagram.getPosition(), value) == crc;
    }
    datagram.setReceived(datagram.getLength());
    uint32_t senderUID = 0;
    datagram.doDWORD(senderUID);
    return bGenuine;
}

void NetHost::resendRequested(Node& node, int32_t sequence)
{
    Node::Unacked* sent = node.findUnacked(sequence);
    if (!sent || OXA_NET->getTime() <= sent->datagram->time + 1.1 * node.ping)
        return;
    resend(*sent, node);
    sent->bRepeatDue = sent->bEchoDue = node.isLosing();
}

// An acknowledgement also says that the peer lacks the datagram after it.
// One that comes after the resend interval of that datagram's last copy,
// which leaves the round trip and four times its spread for the copy, tells
// that the copy was lost: it goes again without the backoff of the timed
// resends, which are for a peer that has fallen silent. Under heavy loss the
// peer's requests, one a message and in turn over every gap, seldom come
// round to the first gap, and everything waits behind it.
void NetHost::resendUnacknowledgedFront(Node& node)
{
    if (node.outQunacked.empty())
        return;
    Node::Unacked& front = node.outQunacked.front();
    if (OXA_NET->getTime() > front.datagram->time + node.getResendInterval()) {
        resend(front, node);
        front.bRepeatDue = front.bEchoDue = node.isLosing();
    }
}

// Oldest first, and only what the peer probably lacks: a datagram whose gap
// the peer reports is asked for in turn, and one that it holds behind
// another's gap would go for nothing.
void NetHost::resendOverdue(Node& node)
{
    const double now = OXA_NET->getTime();
    int sent = 0;
    for (Node::Unacked& unacked : node.outQunacked) {
        if (sent == Node::MAX_TIMED_RESENDS)
            break;
        if (now <= unacked.datagram->time + node.getResendInterval(unacked) || node.isProbablyHeld(unacked))
            continue;
        ++unacked.timedResends;
        resend(unacked, node);
        ++sent;
    }
}

void NetHost::sendToNode(Packet& datagram, Node& node)
{
    connection->sendRaw(datagram, node.address);
    node.bytesSent += datagram.getLength() + NetConnection::UDP_HEADER_BYTES;
}

// Byte for byte as first sent; sending restamps its time.
void NetHost::resend(Node::Unacked& sent, Node& node)
{
    node.noteLoss(false);
    sendToNode(*sent.datagram, node);
    ++sent.sendings;
    ++connection->getCurrentStats().resends;
    ++node.resends;
}

bool NetHost::readDataItem(Packet& datagram, Node& node)
{
    int32_t length = 0;
    uint32_t crc = 0;
    datagram.doUInt(length);
    datagram.doDWORD(crc);
    if (datagram.isFailed() || length > remaining(datagram)) {
        datagram.fail();
        return true;
    }
    std::unique_ptr<Packet> chunk = datagram.extract(length);
    if (chunk->crc32(0, length) != crc) {
        oxaLog(u"NetHost::serviceInPacketNormal", u"WARNING: received corrupt packet contents (from=%s, sequence=%d)",
               datagram.address.toString(), datagram.sequence);
        return true;
    }
    // A second data item under a sequence already delivered is a copy.
    if (chunk->sequence <= node.sequenceIn || node.newIncoming(std::move(chunk)) || !node.isFlooding())
        return true;
    oxaLog(u"NetHost::serviceInPacketNormal",
           u"WARNING: disconnecting %s: it keeps sending chunks beyond the window (sequence %d, %d in order).",
           node.address.toString(), datagram.sequence, node.sequenceIn);
    datagram.sourceNode = nullptr;
    disconnectNode(&node, true);
    return false;
}

Node* NetHost::createNode(const Packet& datagram, const std::u16string& name)
{
    flushCommands();
    auto* node = new Node(*this);
    node->address = datagram.address;
    node->playerName = makeUniqueName(name.empty() ? u"Anonymous" : name);
    nodes.addChild(node);
    return node;
}

std::u16string NetHost::makeUniqueName(const std::u16string& name) const
{
    constexpr int MAX_SUFFIX = 15;
    const auto isTaken = [this](const std::u16string& candidate) {
        for (BasicLink* link = nodes.firstChild; link; link = link->next) {
            if (static_cast<Node*>(link)->playerName == candidate)
                return true;
        }
        return false;
    };
    if (!isTaken(name))
        return name;
    std::u16string candidate;
    for (int suffix = 1; suffix <= MAX_SUFFIX; ++suffix) {
        candidate = formatString(u"%s-%d", name, suffix);
        if (!isTaken(candidate))
            break;
    }
    return candidate;
}

void NetHost::disconnectNode(Node* node, bool bNotify)
{
    if (bNotify)
        sendDisconnect(*node);
    formerAddresses.push_back(node->address);
    if (formerAddresses.size() > MAX_FORMER_ADDRESSES)
        formerAddresses.pop_front();
    if (node->bConnected)
        onDisconnect(node);
    discardMessagesFrom(node);
    delete node;
}

void NetHost::disconnectAll()
{
    for (Node* node : listNodes(nodes))
        disconnectNode(node, true);
}

void NetHost::discardMessagesFrom(const Node* node)
{
    std::erase_if(inQready, [node](const std::unique_ptr<Packet>& message) { return message->sourceNode == node; });
}

Node* NetHost::findNode(int32_t uid, const NetAddress& address) const
{
    for (BasicLink* link = nodes.firstChild; link; link = link->next) {
        auto* node = static_cast<Node*>(link);
        if (node->nodeUID == uid && node->address.getIP() == address.getIP())
            return node;
    }
    return nullptr;
}

Node* NetHost::findNodeByAddress(const NetAddress& address) const
{
    for (BasicLink* link = nodes.firstChild; link; link = link->next) {
        if (static_cast<Node*>(link)->address == address)
            return static_cast<Node*>(link);
    }
    return nullptr;
}

Node* NetHost::findNodeByUID(int32_t uid) const
{
    for (BasicLink* link = nodes.firstChild; link; link = link->next) {
        if (static_cast<Node*>(link)->nodeUID == uid)
            return static_cast<Node*>(link);
    }
    return nullptr;
}

bool NetHost::isFull() const
{
    if (gameType == GAME_PLAYBACK)
        return maxNodes < 2;
    return countConnected() >= maxNodes;
}

int NetHost::getNodeCount() const
{
    return gameType == GAME_PLAYBACK ? 1 : countConnected();
}

int NetHost::countUnspoken() const
{
    int count = 0;
    for (BasicLink* link = nodes.firstChild; link; link = link->next)
        count += static_cast<Node*>(link)->hasSpoken() ? 0 : 1;
    return count;
}

int NetHost::countConnected() const
{
    int count = 0;
    for (BasicLink* link = nodes.firstChild; link; link = link->next)
        count += static_cast<Node*>(link)->bConnected ? 1 : 0;
    return count;
}
