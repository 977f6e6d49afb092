#pragma once

#include <array>
#include <deque>

// How far a client plays behind the newest of the host's frames it holds.
// The host's frames come in bunches, a message at every network tick, and
// the client plays one of them at each frame of its own. A message that
// comes late (the link's jitter, or a datagram lost and sent again) finds
// the client short of frames, and its whole game stands still until the
// message comes; a client that holds more than it needs shows the game
// later than it could.
//
// So at every message's arrival the client notes how much of the host's time
// it still held. The least of those over the last few seconds is the
// cushion it did not need: while that is a frame or more, it plays one frame
// more than usual, and the view moves a little faster until the cushion is
// gone. A frame in which it had nothing to play adds a frame to what it
// holds by itself. While the link loses datagrams, what it holds as a message
// comes is kept at a floor or above, holding back a frame now and then to
// reach it: a datagram lost once comes a network tick late, sent again with
// the next message, and one lost twice a round trip later still. Neither
// moves what every peer plays, only when each client plays it.
class PlayoutCushion {
public:
    // How long a late arrival keeps the cushion it needed: long where the
    // link loses often and lates come again, short elsewhere.
    static constexpr double SHORT_WINDOW = 4.0;
    static constexpr double LONG_WINDOW = 20.0;
    // A client catches up by at most this many frames more than one a frame.
    static constexpr int MOST_EXTRA_FRAMES = 2;
    // While it builds its floor, it holds back at most one frame in so many.
    static constexpr int BUILD_SPACING = 3;
    // What it holds as a message comes, as usual: the middle of the last
    // so many arrivals.
    static constexpr int USUAL_ARRIVALS = 21;

    // A message came at the time, when the client held so much of the
    // host's time still to play.
    void noteArrival(double now, double held);
    // The client played no frame in a frame of its own of this length: what
    // it holds from now on is that much more.
    void noteStill(double step);
    // The client played a frame of this step beyond one a frame.
    void notePlayedExtra(double step);
    // The least time held at an arrival within the window, as it would be
    // with what was played and held since.
    double spare(double now);
    // What it usually holds as a message comes, as it would be now.
    double usual() const;
    // Whether to play a frame more now, with frames of this step.
    bool catchesUp(double now, double step);
    // Whether to hold back this frame to reach the floor, with frames of
    // this step.
    bool holdsBack(double step);

    // The host's time to hold as a message comes, while the link loses.
    double floor = 0;
    // More than this above the floor, what a client usually holds is more
    // than a late message needs: a client that joined, or whose own frames
    // stood still (its computer busy), holds all that came meanwhile, and
    // plays it off.
    double mostAboveFloor = 0.1;
    double window = SHORT_WINDOW;

private:
    // What the client held at an arrival, less the offset then.
    struct Arrival {
        double time;
        double held;
    };
    // The arrivals of the window that no later one held less than: the
    // first holds the least.
    std::deque<Arrival> lowest;
    std::array<double, USUAL_ARRIVALS> recent{};
    int arrivals = 0;
    // What the frames played beyond one a frame took from what the client
    // holds, and the frames without a play added to it.
    double offset = 0;
    int framesSinceHeld = 0;
};
