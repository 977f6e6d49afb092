#include "MasterServer.h"

#include "engine/base/StringUtil.h"
#include "engine/object/Packet.h"

#include <algorithm>
#include <utility>

namespace Datagrams = MasterServerDatagrams;

namespace {

// Larger datagrams are cut here and fail to read.
constexpr int RECEIVE_CAPACITY = 2048;
constexpr int SEND_CAPACITY = 256;
constexpr int RECEIVE_BUFFER = 1 << 20;
// One poll handles at most this many, so that expiry keeps its pace under
// a flood.
constexpr int DATAGRAMS_PER_POLL = 4096;
constexpr double RATE_WINDOW = 1.0;

// One computer may send from as many ports as it likes: its rate is
// counted by its address alone.
uint32_t keyOf(const NetAddress& address)
{
    return address.getIP();
}

int freePlaces(const Datagrams::Heartbeat& heartbeat)
{
    return heartbeat.maxPlayers - heartbeat.players;
}

std::string describe(const NetAddress& address)
{
    return wideToUtf8(address.toString());
}

// A game's own words in the log: control characters could forge lines of
// their own, so each becomes a question mark.
std::string printable(const std::u16string& text)
{
    std::u16string shown = text;
    std::replace_if(shown.begin(), shown.end(), [](char16_t unit) { return unit < u' ' || unit == u'\u007F'; }, u'?');
    return wideToUtf8(shown);
}

bool isCompatible(const Datagrams::Heartbeat& a, const Datagrams::Heartbeat& b)
{
    if (a.productId != b.productId || a.version != b.version || a.language != b.language ||
        a.bFriendsGame != b.bFriendsGame)
        return false;
    return !a.bFriendsGame || a.keyword == b.keyword;
}

}  // namespace

MasterServer::MasterServer(const Options& options, LogLine log) : options(options), log(std::move(log)) {}

bool MasterServer::open()
{
    port = options.port;
    const platform::UdpSocket::Result result = socket.open(0, port, RECEIVE_BUFFER);
    if (!result.ok) {
        log("cannot open port " + std::to_string(options.port) + ": " + result.call + " " +
            platform::errorName(result.error));
        return false;
    }
    log("listening on port " + std::to_string(port));
    return true;
}

void MasterServer::poll(double now)
{
    Packet datagram(Packet::FLAG_NETWORK, RECEIVE_CAPACITY);
    for (int handled = 0; handled < DATAGRAMS_PER_POLL; ++handled) {
        uint32_t ip = 0;
        uint16_t fromPort = 0;
        int error = 0;
        const int length = socket.receiveFrom(datagram.data(), RECEIVE_CAPACITY, ip, fromPort, error);
        if (length <= 0)
            break;
        datagram.setReceived(length);
        datagram.address = NetAddress(ip, fromPort);
        handle(datagram, now);
    }
    expire(now);
}

void MasterServer::handle(Packet& datagram, double now)
{
    const NetAddress from = datagram.address;
    if (!isWithinRate(from, now)) {
        ++limitedDatagrams;
        return;
    }
    int32_t type = -1;
    if (!Datagrams::readTypeAfterMarker(datagram, type)) {
        ++malformedDatagrams;
        return;
    }
    if (type == Datagrams::TYPE_LEAVE) {
        onLeave(from);
        return;
    }
    Datagrams::Heartbeat heartbeat;
    if (type != Datagrams::TYPE_HEARTBEAT || !Datagrams::readHeartbeatBody(datagram, heartbeat)) {
        ++malformedDatagrams;
        return;
    }
    onHeartbeat(from, heartbeat, now);
}

// Windows that have passed free their addresses for new senders.
bool MasterServer::isWithinRate(const NetAddress& from, double now)
{
    auto found = rates.find(keyOf(from));
    if (found == rates.end()) {
        if (int(rates.size()) >= options.maxTrackedAddresses)
            std::erase_if(rates, [&](const auto& entry) { return now - entry.second.windowStart >= RATE_WINDOW; });
        if (int(rates.size()) >= options.maxTrackedAddresses)
            return false;
        found = rates.emplace(keyOf(from), Rate{now, 0}).first;
    }
    Rate& rate = found->second;
    if (now - rate.windowStart >= RATE_WINDOW)
        rate = Rate{now, 0};
    return ++rate.count <= options.maxDatagramsPerSecond;
}

void MasterServer::onHeartbeat(const NetAddress& from, const Datagrams::Heartbeat& heartbeat, double now)
{
    Registration* registration = find(from);
    if (!registration) {
        if (countRegistrations() >= options.maxRegistrations) {
            sendError(from, u"The master server is full. Please try again later.");
            return;
        }
        if (countRegistrationsFrom(from) >= options.maxRegistrationsPerAddress) {
            sendError(from, u"Too many games from your address. Please try again later.");
            return;
        }
        registrations.push_back({from, heartbeat, now, false});
        registration = &registrations.back();
        log("registered " + describe(from) + " product " + printable(heartbeat.productId) + " version " +
            std::to_string(heartbeat.version) + (heartbeat.bFriendsGame ? " friends" : "") +
            (heartbeat.bDoNotMatch ? " hosting" : ""));
    }
    registration->heartbeat = heartbeat;
    // A running game has its host among its players: one claiming none
    // would count the host's place as free and draw waiting players to it.
    if (heartbeat.bInGame && heartbeat.players < 1) {
        log("counted the host of " + describe(from) + " among its players");
        registration->heartbeat.players = 1;
    }
    registration->lastHeard = now;
    if (heartbeat.bInGame)
        registration->bHosting = false;
    if (heartbeat.bReplyRequested) {
        Packet reply(Packet::FLAG_NETWORK, SEND_CAPACITY);
        Datagrams::writeRegistered(reply, float(options.heartbeatInterval));
        send(reply, from);
    }
    tryMatch(size_t(registration - registrations.data()));
}

void MasterServer::onLeave(const NetAddress& from)
{
    const auto gone = std::erase_if(registrations, [&](const Registration& r) { return r.address == from; });
    if (gone)
        log("left " + describe(from));
}

int MasterServer::countRegistrationsFrom(const NetAddress& address) const
{
    return int(std::ranges::count_if(registrations,
                                     [&](const Registration& r) { return r.address.getIP() == address.getIP(); }));
}

bool MasterServer::isWaiting(const Registration& registration) const
{
    const Datagrams::Heartbeat& heartbeat = registration.heartbeat;
    return !heartbeat.bInGame && !heartbeat.bDoNotMatch && !registration.bHosting;
}

bool MasterServer::isJoinableHost(const Registration& registration) const
{
    const Datagrams::Heartbeat& heartbeat = registration.heartbeat;
    return heartbeat.bInGame && heartbeat.players < heartbeat.maxPlayers;
}

// A running game with room takes a waiting player first, the one with the
// most free places before the others; two waiting players are paired with
// the older registration as the host.
void MasterServer::tryMatch(size_t index)
{
    const Registration& self = registrations[index];
    if (!isWaiting(self) && !isJoinableHost(self))
        return;
    size_t partner = registrations.size();
    for (size_t other = 0; other < registrations.size(); ++other) {
        const Registration& candidate = registrations[other];
        if (other == index || !isCompatible(self.heartbeat, candidate.heartbeat))
            continue;
        const bool bPair = isWaiting(self) ? isJoinableHost(candidate) || isWaiting(candidate)
                                           : isWaiting(candidate);
        if (!bPair)
            continue;
        if (partner == registrations.size() || isBetterHost(candidate, registrations[partner]))
            partner = other;
    }
    if (partner == registrations.size())
        return;
    const bool bSelfHosts = isJoinableHost(self) || (!isJoinableHost(registrations[partner]) && index < partner);
    if (bSelfHosts)
        match(index, partner);
    else
        match(partner, index);
}

bool MasterServer::isBetterHost(const Registration& candidate, const Registration& chosen) const
{
    if (!isJoinableHost(candidate))
        return false;
    return !isJoinableHost(chosen) || freePlaces(candidate.heartbeat) > freePlaces(chosen.heartbeat);
}

// The joiner's registration has served: it plays in the host's game now.
void MasterServer::match(size_t host, size_t joiner)
{
    Registration& hosting = registrations[host];
    const Registration& joining = registrations[joiner];
    Packet toHost(Packet::FLAG_NETWORK, SEND_CAPACITY);
    Datagrams::writeMatch(toHost, {true, joining.address, joining.heartbeat.globe});
    send(toHost, hosting.address);
    Packet toJoiner(Packet::FLAG_NETWORK, SEND_CAPACITY);
    Datagrams::writeMatch(toJoiner, {false, hosting.address, hosting.heartbeat.globe});
    send(toJoiner, joining.address);
    log("matched " + describe(hosting.address) + " (host) with " + describe(joining.address));
    hosting.bHosting = !hosting.heartbeat.bInGame;
    if (hosting.heartbeat.bInGame)
        ++hosting.heartbeat.players;
    registrations.erase(registrations.begin() + std::ptrdiff_t(joiner));
}

void MasterServer::expire(double now)
{
    std::erase_if(registrations, [&](const Registration& registration) {
        if (now - registration.lastHeard <= options.expirySeconds)
            return false;
        log("expired " + describe(registration.address));
        return true;
    });
}

MasterServer::Registration* MasterServer::find(const NetAddress& address)
{
    for (Registration& registration : registrations) {
        if (registration.address == address)
            return &registration;
    }
    return nullptr;
}

void MasterServer::send(Packet& datagram, const NetAddress& to)
{
    const platform::UdpSocket::Result result =
        socket.sendTo(datagram.data(), datagram.getLength(), to.getIP(), to.getPort());
    if (!result.ok)
        log("cannot send to " + describe(to) + ": " + platform::errorName(result.error));
}

void MasterServer::sendError(const NetAddress& to, const std::u16string& text)
{
    Packet datagram(Packet::FLAG_NETWORK, SEND_CAPACITY);
    Datagrams::writeError(datagram, text);
    send(datagram, to);
}
