#pragma once

#include "harness/HeadlessGame.h"

#include <cstdint>
#include <span>

class NetRole;

// A network game of one player over the emulated local host, the host and
// its client in this process, joined and playing. It is made again when an
// input has ended it (a disconnect, a refused stream, a stream that no
// longer matches the client's objects, which ends only the client's game
// here rather than the program), so that every input meets a live game.
HeadlessGame& liveGame();

// The datagram on its way from one peer's address to the other's, as the
// emulated local host carries the peers' own.
void deliverDatagram(std::span<const uint8_t> datagram, NetRole& from, NetRole& to);

// A complete message from the peer, waiting for the role as the peer's
// chunks leave it once they are assembled.
void deliverMessage(std::span<const uint8_t> message, NetRole& from, NetRole& to);
