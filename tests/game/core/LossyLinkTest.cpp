#include "game/core/GameController.h"
#include "game/core/GameClient.h"
#include "game/core/GameServer.h"
#include "game/core/MyRootObject.h"
#include "harness/HeadlessGame.h"
#include "harness/PilotedGame.h"
#include "harness/ViewPace.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

// A network game over a bad link: the emulated local host loses 40% of the
// datagrams and holds back 30% of the rest behind later ones. Whatever it
// loses goes again until it arrives, so no player who still sends is
// dropped, and every peer agrees with the host at every network tick. Over
// links that delay every datagram, the round trip that the peers measure
// stays the link's and few datagrams go more than once, and a player's view
// moves at every frame, or nearly, though the link loses some.
namespace {

using Kind = GameSetup::Kind;

constexpr int FRAMES_PER_SECOND = 60;

class LossyGame {
public:
    explicit LossyGame(uint32_t seed)
        : piloted({.kind = Kind::NETWORK, .players = 3, .loss = 0.4, .reorder = 0.3, .seed = seed, .startWave = 1})
    {
    }

    // Flies and compares for so many seconds, or until the condition holds;
    // the first difference or drop, else empty.
    std::string fly(int seconds, const std::function<bool()>& done = [] { return false; })
    {
        for (int frame = 0; frame < seconds * FRAMES_PER_SECOND && !done(); ++frame) {
            if (std::string difference = piloted.flyAndCompare(); !difference.empty())
                return difference;
        }
        return "";
    }

    std::string flyUntil(const std::function<bool()>& done, int seconds)
    {
        const std::string difference = fly(seconds, done);
        return difference.empty() && !done() ? "out of time" : difference;
    }

    const GameController& host() { return *HeadlessGame::rootOf(game().host())->gameController; }
    HeadlessGame& game() { return piloted.game; }

    PilotedGame piloted;
};

TEST(LossyLinkTest, PlayersStayAndAgreeThroughAWaveALeaveAndAJoin)
{
    LossyGame lossy(5);
    ASSERT_TRUE(lossy.piloted.join());
    const GameController& host = lossy.host();
    const auto nextWaveRuns = [&] { return host.waveIndex == 2 && host.state == GameController::STATE_WAVE_RUNNING; };
    ASSERT_EQ(lossy.flyUntil(nextWaveRuns, 120), "") << "through wave 1";

    // Its goodbye may be lost: the host lets it go once it falls silent.
    lossy.piloted.endLastPlayer();
    ASSERT_EQ(lossy.flyUntil([&] { return lossy.game().host().getNodeCount() == 2; }, 8), "") << "the leave";

    lossy.game().addLatePlayer();
    ASSERT_EQ(lossy.flyUntil([&] { return lossy.game().everyoneJoined(); }, 20), "") << "the join";
    lossy.piloted.pilotNewestPlayer();
    EXPECT_EQ(lossy.fly(20), "") << "after the join";
    EXPECT_EQ(lossy.game().host().getNodeCount(), 3);
}

struct DelayedLink {
    double roundTrip;
    double jitter;
    double loss;
    // The most sendings per datagram, on each link.
    double mostSendings;
};

void PrintTo(const DelayedLink& link, std::ostream* out)
{
    *out << link.roundTrip * 1000 << " ms round trip, " << link.jitter * 1000 << " ms jitter, " << link.loss * 100
         << "% lost";
}

class DelayedLinkTest : public ::testing::TestWithParam<DelayedLink> {};

// Four pilots for a minute of wave 82, every peer showing the game. On the
// lossless link a network tick's wait for the acknowledgement may add to the
// round trip, but nothing may take from it.
TEST_P(DelayedLinkTest, FewDatagramsGoTwiceAndThePingIsTheLinks)
{
    const DelayedLink link = GetParam();
    PilotedGame piloted({.kind = Kind::NETWORK,
                         .players = 4,
                         .loss = link.loss,
                         .delay = link.roundTrip / 2,
                         .jitter = link.jitter,
                         .seed = 3,
                         .startWave = 82,
                         .bEveryPeerShows = true});
    ASSERT_TRUE(piloted.join());
    for (int frame = 0; frame < 60 * FRAMES_PER_SECOND; ++frame)
        ASSERT_EQ(piloted.flyAndCompare(), "") << frame;
    const std::vector<LinkReport> reports = piloted.game.linkReports();
    ASSERT_EQ(reports.size(), 8u);
    for (const LinkReport& report : reports) {
        const std::string name = report.from + " -> " + report.to;
        EXPECT_LE(double(report.firstSendings + report.resends), link.mostSendings * double(report.firstSendings))
            << name << ": " << report.resends << " resends of " << report.firstSendings;
        if (link.loss == 0) {
            // A link that once seemed to lose repeats its datagrams, whose
            // acknowledgements time no round trip: the last one timed holds.
            EXPECT_GE(report.ping, 0.85 * link.roundTrip) << name;
            EXPECT_LE(report.ping, 1.6 * link.roundTrip) << name;
        }
    }
}

struct OrdinaryLink {
    double loss;
    // The share of frames in which the player's view may stand still, and
    // the most in a row.
    double mostStill;
    int longestStill;
    // How far the view may trail the host, in the host's frames on average.
    double mostBehind;
};

void PrintTo(const OrdinaryLink& link, std::ostream* out)
{
    *out << link.loss * 100 << "% lost";
}

class OrdinaryLinkTest : public ::testing::TestWithParam<OrdinaryLink> {};

// Two pilots for half a minute of the first wave over an ordinary Internet
// link, 50 ms each way give or take 10 ms, every peer showing the game: the
// first player's view, from the third second on.
TEST_P(OrdinaryLinkTest, APlayersViewMovesAtEveryFrame)
{
    const OrdinaryLink link = GetParam();
    PilotedGame piloted({.kind = Kind::NETWORK,
                         .players = 2,
                         .loss = link.loss,
                         .delay = 0.05,
                         .jitter = 0.01,
                         .seed = 7,
                         .bEveryPeerShows = true});
    ASSERT_TRUE(piloted.join());
    ViewPace pace;
    for (int frame = 0; frame < 30 * FRAMES_PER_SECOND; ++frame) {
        ASSERT_EQ(piloted.flyAndCompare(), "") << frame;
        if (frame >= 2 * FRAMES_PER_SECOND)
            pace.note(piloted.game.host().frameNumber, piloted.game.client(0).frameNumber);
    }
    EXPECT_LE(pace.stillShare(), link.mostStill) << pace.stillFrames << " of " << pace.frames;
    EXPECT_LE(pace.longestStill, link.longestStill);
    EXPECT_LE(pace.meanBehind(), link.mostBehind);
}

INSTANTIATE_TEST_SUITE_P(Links, OrdinaryLinkTest,
                         ::testing::Values(OrdinaryLink{0, 0.001, 1, 9}, OrdinaryLink{0.02, 0.02, 1, 15},
                                           OrdinaryLink{0.1, 0.02, 4, 30}),
                         [](const auto& info) { return "Loss" + std::to_string(int(info.param.loss * 100)); });

INSTANTIATE_TEST_SUITE_P(Links, DelayedLinkTest,
                         ::testing::Values(DelayedLink{0.1, 0.02, 0, 1.02}, DelayedLink{0.2, 0, 0.1, 1.3},
                                           DelayedLink{0.3, 0, 0.3, 1.8}),
                         [](const auto& info) {
                             const DelayedLink& link = info.param;
                             return "RoundTrip" + std::to_string(int(link.roundTrip * 1000)) + "Loss" +
                                    std::to_string(int(link.loss * 100));
                         });

}  // namespace
