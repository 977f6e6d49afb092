#pragma once

#include "engine/object/NetAddress.h"

#include <array>
#include <cstdint>
#include <string>

class Packet;

// The datagrams between the game and the master server. The game's side
// and the reference master server code them with the same functions, so
// the two cannot drift apart. Nothing is acknowledged: each is one UDP
// datagram.
namespace MasterServerDatagrams {

// Leads every datagram to the master server, and is the whole probe.
constexpr uint32_t MARKER = 0xFEFDFCFB;

enum Type : int32_t {
    TYPE_ERROR = 0,
    TYPE_HEARTBEAT = 1,
    TYPE_REGISTERED = 2,
    TYPE_MATCH = 3,
    TYPE_LEAVE = 4,
};

constexpr int PRODUCT_LENGTH = 32;
constexpr int RESERVED_LENGTH = 32;
constexpr int KEYWORD_LENGTH = 15;
// The most players a game has.
constexpr int32_t MAX_PLAYERS = 4;
// The widest search range: 0 short, 1 medium, 2 long.
constexpr int32_t MAX_SEARCH_RANGE = 2;

using GlobeDirection = std::array<float, 3>;

struct Heartbeat {
    int32_t registrationID = 0;
    bool bInGame = false;
    bool bReplyRequested = false;
    bool bDoNotMatch = false;
    bool bFriendsGame = false;
    uint8_t language = 0;
    std::u16string productId;
    float version = 0;
    std::u16string reserved;
    GlobeDirection globe{};
    // 0 short, 1 medium, 2 long.
    int32_t searchRange = 0;
    int32_t players = 0;
    int32_t maxPlayers = 0;
    std::u16string keyword;
};

struct Match {
    bool bYouHost = false;
    NetAddress peer;
    GlobeDirection globe{};
};

// A whole datagram to the master server: the marker, the type, the body.
void writeHeartbeat(Packet& datagram, Heartbeat heartbeat);
void writeLeave(Packet& datagram);
void writeProbe(Packet& datagram);

// What the master server sends: the type, then the body.
void writeError(Packet& datagram, std::u16string text);
void writeRegistered(Packet& datagram, float heartbeatInterval);
void writeMatch(Packet& datagram, Match match);

// Readers of a received datagram from its start. Each gives false, and
// leaves the output unusable, when the datagram is not of that kind, is cut
// short, carries an over-long text or a value out of range.
//
// To the master server: the marker and the type. A heartbeat's maximum of
// players lies within 1 and the most players a game has, its players within
// 0 and that maximum, and its search range within 0 and the widest.
bool readTypeAfterMarker(Packet& datagram, int32_t& type);
bool readHeartbeatBody(Packet& datagram, Heartbeat& heartbeat);
// From the master server: the type alone.
bool readType(Packet& datagram, int32_t& type);
bool readErrorBody(Packet& datagram, std::u16string& text);
// The interval must be a positive number of seconds.
bool readRegisteredBody(Packet& datagram, float& heartbeatInterval);
// The peer must have an address and a port; each axis of the direction
// lies within -1 and 1, as in the heartbeat.
bool readMatchBody(Packet& datagram, Match& match);

}  // namespace MasterServerDatagrams
