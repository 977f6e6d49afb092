#pragma once

#include <string>

class HeadlessGame;

// What every player's screen shows of the ships, frame by frame: a ship
// whose player has lives left is in sight unless it is exploding or flying
// in again. Out of sight are a ship outside the view of the screen's camera
// and one that lies under another ship drawn over it.
//
//     ShipsInSight sight(game);
//     for (...) { game.step(); sight.watch(); }
//     EXPECT_EQ(sight.firstOutOfView, "");
class ShipsInSight {
public:
    // A ship may pass under another, and two ships dodging the same shot
    // may meet for a moment; for longer than this, it is hidden.
    static constexpr double LONGEST_COVERED = 3.0;

    explicit ShipsInSight(HeadlessGame& game);

    // Looks at every client's screen after a frame.
    void watch();

    // The first ship seen outside a screen's view, with where and when;
    // empty while there is none.
    std::string firstOutOfView;
    // The longest time, in seconds, for which a ship lay under another one
    // on some screen.
    double longestCovered = 0;
    std::string longestCoveredAt;

private:
    static constexpr int MOST_PLAYERS = 4;
    HeadlessGame& game;
    // Per screen and player, how long the ship has lain covered.
    double covered[MOST_PLAYERS][MOST_PLAYERS] = {};
};
