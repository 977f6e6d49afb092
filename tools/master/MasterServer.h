#pragma once

#include "engine/object/NetAddress.h"
#include "game/matchmaking/MasterServerDatagrams.h"
#include "platform/UdpSocket.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class Packet;

// A small master server for Internet games: it keeps the registrations that
// games send in their heartbeats, pairs a waiting player with a compatible
// one (same product, version, language and kind of game, and for friends
// the same keyword), tells both sides whom to probe, and forgets
// registrations that fall silent. Its memory is bounded: a cap on
// registrations, overall and from one address, and on the addresses whose
// rate it tracks, and a limit on datagrams per second from one address,
// whatever its ports.
class MasterServer {
public:
    struct Options {
        uint16_t port = 27950;
        int maxRegistrations = 1024;
        // Games behind one address (a household, a shared connection).
        int maxRegistrationsPerAddress = 4;
        int maxTrackedAddresses = 4096;
        int maxDatagramsPerSecond = 20;
        // Told to every game that registers.
        double heartbeatInterval = 60;
        // A registration silent this long is dropped.
        double expirySeconds = 150;
    };

    using LogLine = std::function<void(const std::string&)>;

    MasterServer(const Options& options, LogLine log);

    // Binds the port on every interface; false, with a log line, when it
    // cannot.
    bool open();
    uint16_t getPort() const { return port; }

    // Handles the datagrams that wait, then drops the silent registrations.
    // `now` is in seconds on any steady clock.
    void poll(double now);

    int countRegistrations() const { return int(registrations.size()); }
    int countTrackedAddresses() const { return int(rates.size()); }
    // Datagrams that were not a heartbeat or a leave that could be read.
    int64_t malformedDatagrams = 0;
    // Datagrams over an address's rate, or from an address that could not
    // be tracked.
    int64_t limitedDatagrams = 0;

private:
    struct Registration {
        NetAddress address;
        MasterServerDatagrams::Heartbeat heartbeat;
        double lastHeard = 0;
        // Told to host a match; not paired again before it plays.
        bool bHosting = false;
    };
    struct Rate {
        double windowStart = 0;
        int count = 0;
    };

    void handle(Packet& datagram, double now);
    bool isWithinRate(const NetAddress& from, double now);
    void onHeartbeat(const NetAddress& from, const MasterServerDatagrams::Heartbeat& heartbeat, double now);
    void onLeave(const NetAddress& from);
    void tryMatch(size_t index);
    void match(size_t host, size_t joiner);
    void expire(double now);
    Registration* find(const NetAddress& address);
    bool isWaiting(const Registration& registration) const;
    bool isJoinableHost(const Registration& registration) const;
    bool isBetterHost(const Registration& candidate, const Registration& chosen) const;
    int countRegistrationsFrom(const NetAddress& address) const;
    void send(Packet& datagram, const NetAddress& to);
    void sendError(const NetAddress& to, const std::u16string& text);

    Options options;
    LogLine log;
    platform::UdpSocket socket;
    uint16_t port = 0;
    // In order of registration: the older of two waiting players hosts.
    std::vector<Registration> registrations;
    std::unordered_map<uint32_t, Rate> rates;
};
