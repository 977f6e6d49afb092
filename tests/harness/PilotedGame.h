#pragma once

#include "harness/HeadlessGame.h"
#include "harness/Pilot.h"

#include <string>
#include <vector>

// A network game whose players are each flown by a pilot of their own, on
// a computer of their own; a player who joins later gets one once it is in.
//
//     PilotedGame piloted({.kind = GameSetup::Kind::NETWORK, .players = 3, .loss = 0.4});
//     ASSERT_TRUE(piloted.join());
//     EXPECT_EQ(piloted.flyAndCompare(), "");
class PilotedGame {
public:
    explicit PilotedGame(const GameSetup& setup);

    // Joins as HeadlessGame::join does, over a bad link too, and gives
    // every player a pilot.
    bool join(double seconds = 30);
    // The newest player, once it is in, gets a pilot of its own.
    void pilotNewestPlayer();
    // The last player's game ends normally, and its pilot stops flying.
    void endLastPlayer();
    // Every pilot sets its player's keys for the next frame.
    void fly();
    // One frame flown and compared: the first difference, or the first
    // player whose connection was dropped, else empty.
    std::string flyAndCompare();

    HeadlessGame game;

private:
    std::vector<Pilot> pilots;
};
