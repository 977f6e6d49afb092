// Datagrams from the host's address at a live client: control datagrams and
// the chunks of the host's messages, read by the client's transport and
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
        deliverDatagram(datagram, game.host(), game.client(0));
    game.step(2);
    return 0;
}
