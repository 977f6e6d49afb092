// A datagram from the master server's address as the network game screen
// reads it while it registers or waits for a match: its type, then the
// error, registration or match it carries.
#include "engine/object/Packet.h"
#include "game/matchmaking/MasterServerDatagrams.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Datagrams = MasterServerDatagrams;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A datagram never holds more than the connection's packet.
    Packet datagram(Packet::FLAG_NETWORK);
    const int length = int(std::min<size_t>(size, size_t(datagram.getCapacity())));
    std::memcpy(datagram.data(), data, size_t(length));
    datagram.setReceived(length);
    int32_t type = -1;
    if (!Datagrams::readType(datagram, type))
        return 0;
    if (type == Datagrams::TYPE_ERROR) {
        std::u16string error;
        Datagrams::readErrorBody(datagram, error);
    } else if (type == Datagrams::TYPE_REGISTERED) {
        float interval = 0;
        Datagrams::readRegisteredBody(datagram, interval);
    } else if (type == Datagrams::TYPE_MATCH) {
        Datagrams::Match match;
        if (Datagrams::readMatchBody(datagram, match))
            match.peer.toString();
    }
    return 0;
}
