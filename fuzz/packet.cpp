// A complete message at a live peer, past the transport: the command stream
// with its calls and replicated state, which the role reads in its next
// tick. The first byte chooses the receiver: the host (a message from its
// client) or the client (a message from the host).
#include "LiveGame.h"

#include "game/core/GameClient.h"
#include "game/core/GameServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    HeadlessGame& game = liveGame();
    if (data[0] & 1)
        deliverMessage({data + 1, size - 1}, game.host(), game.client(0));
    else
        deliverMessage({data + 1, size - 1}, game.client(0), game.host());
    game.step(2);
    return 0;
}
