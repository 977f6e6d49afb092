// Datagrams from the client's address at a live host: control datagrams and
// the chunks of the client's messages, read by the host's transport and
// role in its next tick. The input holds several datagrams (see
// splitDatagrams).
#include "FuzzSupport.h"
#include "LiveGame.h"

#include "game/core/GameClient.h"
#include "game/core/GameServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HeadlessGame& game = liveGame();
    for (const auto datagram : splitDatagrams({data, size}))
        deliverDatagram(datagram, game.client(0), game.host());
    game.step(2);
    return 0;
}
