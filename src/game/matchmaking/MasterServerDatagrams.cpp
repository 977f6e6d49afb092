/*
 * Turns the master server's datagrams into packet calls and checks what comes back. Shared body
 * coders take each field by reference, so one call either stores it or fills it in. A reader works
 * in steps on one Packet: first the type, after the marker if the datagram goes to the server,
 * then the body reader for that type, which goes on where the last call stopped.
 */
#include "game/matchmaking/MasterServerDatagrams.h"

#include "engine/object/Packet.h"

#include <algorithm>
#include <cmath>

namespace MasterServerDatagrams {

namespace {

enum FlagBit { IN_GAME = 0, REPLY_REQUESTED = 1, DO_NOT_MATCH = 2, FRIENDS_GAME = 3 };

// The value passes through a byte at its own bit. A true DO_NOT_MATCH becomes 1 << 2 = 4, and (4
// >> 2) & 1 gives 1 again, so writing leaves the flag unchanged.
void codeFlag(Packet& datagram, bool& value, FlagBit bit)
{
    uint8_t byte = uint8_t(value ? 1 << bit : 0);
    datagram.doBit(byte, bit);
    value = (byte >> bit) & 1;
}

void codeGlobe(Packet& datagram, GlobeDirection& globe)
{
    for (float& axis : globe)
        datagram.doFloat16(axis);
}

// Halves always read as finite numbers, but only a unit direction has a
// place on the globe.
bool isDirection(const GlobeDirection& globe)
{
    // Both comparisons are false for NaN, so it is refused too. The bounds are inclusive: 1, 0, 0
    // passes.
    return std::ranges::all_of(globe, [](float axis) { return axis >= -1 && axis <= 1; });
}

// The same calls write and read.
void codeHeartbeatBody(Packet& datagram, Heartbeat& heartbeat)
{
    // The casts keep the bit pattern, so an ID of -1 travels as 0xFFFFFFFF and returns as -1.
    uint32_t id = uint32_t(heartbeat.registrationID);
    datagram.doDWORD(id);
    heartbeat.registrationID = int32_t(id);
    codeFlag(datagram, heartbeat.bInGame, IN_GAME);
    codeFlag(datagram, heartbeat.bReplyRequested, REPLY_REQUESTED);
    codeFlag(datagram, heartbeat.bDoNotMatch, DO_NOT_MATCH);
    datagram.doBytes(&heartbeat.language, 1);
    datagram.doUString(heartbeat.productId, PRODUCT_LENGTH);
    datagram.doFloat(heartbeat.version);
    datagram.doUString(heartbeat.reserved, RESERVED_LENGTH);
    // The order of these calls is the wire layout. This flag comes after the reserved text, and
    // grouping it with the other three would break exchange with programs built on the present
    // order.
    codeFlag(datagram, heartbeat.bFriendsGame, FRIENDS_GAME);
    codeGlobe(datagram, heartbeat.globe);
    datagram.doInt(heartbeat.searchRange);
    datagram.doInt(heartbeat.players);
    datagram.doInt(heartbeat.maxPlayers);
    datagram.doUString(heartbeat.keyword, KEYWORD_LENGTH);
}

void codeMatchBody(Packet& datagram, Match& match)
{
    uint8_t byte = match.bYouHost ? 1 : 0;
    datagram.doBit(byte, 0);
    match.bYouHost = byte & 1;
    datagram.doAddress(match.peer);
    codeGlobe(datagram, match.globe);
}

void writeMarker(Packet& datagram, int32_t type)
{
    uint32_t marker = MARKER;
    datagram.doDWORD(marker);
    datagram.doInt(type);
}

}  // namespace

void writeHeartbeat(Packet& datagram, Heartbeat heartbeat)
{
    // The heartbeat is a copy, so the caller's texts stay whole. 40 units are cut to 32, while
    // std::min keeps 10 at 10, where a plain resize would pad with null characters.
    heartbeat.productId.resize(std::min(heartbeat.productId.size(), size_t(PRODUCT_LENGTH)));
    heartbeat.reserved.resize(std::min(heartbeat.reserved.size(), size_t(RESERVED_LENGTH)));
    heartbeat.keyword.resize(std::min(heartbeat.keyword.size(), size_t(KEYWORD_LENGTH)));
    writeMarker(datagram, TYPE_HEARTBEAT);
    codeHeartbeatBody(datagram, heartbeat);
}

void writeLeave(Packet& datagram)
{
    writeMarker(datagram, TYPE_LEAVE);
}

void writeProbe(Packet& datagram)
{
    uint32_t marker = MARKER;
    datagram.doDWORD(marker);
}

void writeError(Packet& datagram, std::u16string text)
{
    int32_t type = TYPE_ERROR;
    datagram.doInt(type);
    datagram.doUString(text, -1);
}

void writeRegistered(Packet& datagram, float heartbeatInterval)
{
    int32_t type = TYPE_REGISTERED;
    datagram.doInt(type);
    datagram.doFloat(heartbeatInterval);
}

void writeMatch(Packet& datagram, Match match)
{
    int32_t type = TYPE_MATCH;
    datagram.doInt(type);
    codeMatchBody(datagram, match);
}

bool readTypeAfterMarker(Packet& datagram, int32_t& type)
{
    uint32_t marker = 0;
    datagram.doDWORD(marker);
    if (datagram.isFailed() || marker != MARKER)
        return false;
    return readType(datagram, type);
}

bool readHeartbeatBody(Packet& datagram, Heartbeat& heartbeat)
{
    codeHeartbeatBody(datagram, heartbeat);
    // The player maximum bounds the count: 2 of 4 passes, 3 of 2 does not. The fields are already
    // overwritten when a check fails.
    return !datagram.isFailed() && std::isfinite(heartbeat.version) && isDirection(heartbeat.globe) &&
           heartbeat.maxPlayers >= 1 && heartbeat.maxPlayers <= MAX_PLAYERS && heartbeat.players >= 0 &&
           heartbeat.players <= heartbeat.maxPlayers && heartbeat.searchRange >= 0 &&
           heartbeat.searchRange <= MAX_SEARCH_RANGE;
}

bool readType(Packet& datagram, int32_t& type)
{
    datagram.doInt(type);
    return !datagram.isFailed();
}

bool readErrorBody(Packet& datagram, std::u16string& text)
{
    datagram.doUString(text, -1);
    return !datagram.isFailed();
}

bool readRegisteredBody(Packet& datagram, float& heartbeatInterval)
{
    datagram.doFloat(heartbeatInterval);
    // Infinity would pass the test against 0, hence isfinite. No upper limit applies here.
    return !datagram.isFailed() && std::isfinite(heartbeatInterval) && heartbeatInterval > 0;
}

bool readMatchBody(Packet& datagram, Match& match)
{
    codeMatchBody(datagram, match);
    return !datagram.isFailed() && match.peer.getIP() != 0 && match.peer.getPort() != 0 && isDirection(match.globe);
}

}  // namespace MasterServerDatagrams
