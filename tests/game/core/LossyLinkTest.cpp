#include "game/core/GameController.h"
#include "game/core/GameServer.h"
#include "game/core/MyRootObject.h"
#include "harness/HeadlessGame.h"
#include "harness/PilotedGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// A network game over a bad link: the emulated local host loses 40% of the
// datagrams and holds back 30% of the rest behind later ones. Whatever it
// loses goes again until it arrives, so no player who still sends is
// dropped, and every peer agrees with the host at every network tick.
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

}  // namespace
