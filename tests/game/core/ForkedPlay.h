#pragma once

#include "harness/HeadlessGame.h"

#include <cstddef>
#include <functional>
#include <string>

// Hostile hosts played against a client, each case in a copy of the game of
// its own (a forked process): the copy may stop through the error report,
// as a replication fault stops it, but a sanitizer's report fails the case,
// and so does a copy that hangs or dies.

// A copy that runs longer than this has hung.
constexpr unsigned FORKED_PLAY_SECONDS = 120;

// Runs play in a copy of the game, its output going to the file. Empty when
// the copy played on or stopped through the error report; else how it
// ended, with what it wrote.
std::string playInACopy(const std::function<void()>& play, const std::string& output);

// The threads of this program: a copy has only the thread that forked it,
// and a lock another thread held at the fork stays held in the copy for ever.
size_t threadCount();

// A network game whose first client shows it in high detail, as a player's
// computer does, with its hyperspace starfield. Its sound is off, as a
// player may set it: an open sound device feeds itself from a thread of its
// own, and a copy forked while that thread held the mixer would wait for it
// for ever.
GameSetup shownGame();

// The game on, once its first enemies have come in.
void playIntoTheFirstWave(HeadlessGame& game);
