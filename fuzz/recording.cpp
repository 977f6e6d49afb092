// A recording of a client's traffic as the game plays it back: the header
// with the host id, tick period and generator, then each recorded message in
// its time, read by a playback client beside a live game for at most two
// seconds of its frames.
#include "FuzzSupport.h"
#include "LiveGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HeadlessGame& game = liveGame();
    game.playBack(writeScratchFile("fuzz.rec", {data, size}), 120);
    return 0;
}
