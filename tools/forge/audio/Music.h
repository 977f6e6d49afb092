#pragma once

#include "Synth.h"

// The game's music, composed from chord progressions, bass lines, generated
// melodies and drum patterns played by synthesised instruments. Looping tracks
// come back exactly one loop long, with every note tail and echo wrapped round
// to the start, so they repeat without a seam. Each track returns its left and
// right channels.
namespace forge::audio::music {

using Stereo = std::vector<Samples>;

Stereo theme();
Stereo bossFight();
Stereo eggCannon();
Stereo inGame(int track);
Stereo win();
Stereo retro();

Stereo minorWin();
Stereo minorWinFail();
Stereo gameOver();
Stereo suspense();
Stereo hallelujah();

} // namespace forge::audio::music
