#include "engine/net/NetRole.h"
#include "game/core/GameController.h"
#include "game/core/GameServer.h"
#include "game/core/MyRootObject.h"
#include "harness/HeadlessGame.h"
#include "harness/PilotedGame.h"
#include "harness/StateHash.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

// A player may join a game in any wave. What the newcomer's copy of the
// game is built from is the host's full state: anything a wave or its
// enemies set up on every peer alike and never send must still come out the
// same there. Each case starts a piloted two-player game at a wave, every
// peer showing the game, lets the wave's enemies, groups and shots come out,
// brings in a third player and compares every network tick through the join
// and for a while after. Some cases run over a bad link, as a join's full
// state must come through one: the emulated local host loses 40% of the
// datagrams and holds back 30% of the rest behind later ones.
namespace {

using Kind = GameSetup::Kind;

constexpr int FRAMES_PER_SECOND = 60;
// How long the fight goes on before the player joins, and after it is in.
constexpr int SECONDS_BEFORE_JOIN = 4;
constexpr int SECONDS_AFTER_JOIN = 10;
// The longest a join may take, over the bad link too.
constexpr int SECONDS_TO_JOIN = 20;
// The longest way from the start of a game to the fight, through a star
// system's introduction, and from there to a boss.
constexpr int SECONDS_TO_FIGHT = 60;
constexpr int SECONDS_TO_BOSS = 150;
constexpr int WAVES = 120;

struct JoinCase {
    int wave;
    // The player joins once the boss is in the field rather than a few
    // seconds into the wave.
    bool bOnceTheBossIsIn;
    bool bBadLink = false;
    // The game's seed: with the link's losses it decides when in the wave
    // the newcomer's full state is taken.
    uint32_t seed = 1;
};

void PrintTo(const JoinCase& c, std::ostream* out)
{
    *out << "wave " << c.wave << (c.bOnceTheBossIsIn ? " boss" : "") << (c.bBadLink ? " bad link" : "")
         << " seed " << c.seed;
}

std::string caseName(const testing::TestParamInfo<JoinCase>& info)
{
    const JoinCase& c = info.param;
    return "Wave" + std::to_string(c.wave) + (c.bOnceTheBossIsIn ? "Boss" : "") + (c.bBadLink ? "BadLink" : "") +
           (c.seed != 1 ? "Seed" + std::to_string(c.seed) : "");
}

const GameController& hostController(HeadlessGame& game)
{
    return *HeadlessGame::rootOf(game.host())->gameController;
}

// A boss may fight inside a group of its own or come as several parts:
// any of the host's objects whose class is a boss's counts.
bool bossIn(const NetRole& host)
{
    for (const auto& [id, object] : host.registeredObjects()) {
        if (className(*object).starts_with("Boss"))
            return true;
    }
    return false;
}

// A piloted game of two players, started at a wave, that a third joins.
class JoinGame {
public:
    explicit JoinGame(const JoinCase& c)
        : piloted({.kind = Kind::NETWORK,
                   .players = 2,
                   .loss = c.bBadLink ? 0.4 : 0.0,
                   .reorder = c.bBadLink ? 0.3 : 0.0,
                   .seed = c.seed,
                   .startWave = c.wave,
                   .bEveryPeerShows = true})
    {
    }

    // Flies until the condition holds; false when the time runs out first.
    template <class Done>
    bool flyUntil(Done done, int seconds)
    {
        for (int frame = 0; frame < seconds * FRAMES_PER_SECOND; ++frame) {
            if (done())
                return true;
            piloted.fly();
            piloted.game.step();
        }
        return done();
    }

    void flyFor(int seconds)
    {
        flyUntil([] { return false; }, seconds);
    }

    // Brings in a new player, flown by a pilot of its own once it is in,
    // comparing every network tick until it is in and for so many seconds
    // more; the first difference, else empty.
    std::string joinAndCompare(int secondsAfter)
    {
        HeadlessGame& game = piloted.game;
        game.addLatePlayer();
        for (int frame = 0; frame < SECONDS_TO_JOIN * FRAMES_PER_SECOND && !game.everyoneJoined(); ++frame) {
            if (std::string difference = piloted.flyAndCompare(); !difference.empty())
                return "joining: " + difference;
        }
        if (!game.everyoneJoined())
            return "the player did not get in";
        piloted.pilotNewestPlayer();
        for (int frame = 0; frame < secondsAfter * FRAMES_PER_SECOND; ++frame) {
            if (std::string difference = piloted.flyAndCompare(); !difference.empty())
                return "at " + std::to_string(frame) + " frames after the join: " + difference;
        }
        return "";
    }

    PilotedGame piloted;
};

class JoinInEveryWaveTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinInEveryWaveTest, EveryPeerAgreesThroughTheJoin)
{
    const JoinCase c = GetParam();
    JoinGame joining(c);
    ASSERT_TRUE(joining.piloted.join());
    const GameController& host = hostController(joining.piloted.game);
    ASSERT_TRUE(joining.flyUntil([&] { return host.state == GameController::STATE_WAVE_RUNNING; }, SECONDS_TO_FIGHT));
    ASSERT_EQ(host.waveIndex, c.wave);
    if (c.bOnceTheBossIsIn) {
        ASSERT_TRUE(joining.flyUntil([&] { return bossIn(joining.piloted.game.host()); }, SECONDS_TO_BOSS));
        joining.flyFor(1);
    } else {
        joining.flyFor(SECONDS_BEFORE_JOIN);
    }
    EXPECT_EQ(joining.joinAndCompare(SECONDS_AFTER_JOIN), "");
}

std::vector<JoinCase> everyWave()
{
    std::vector<JoinCase> cases;
    for (int wave = 0; wave < WAVES; ++wave)
        cases.push_back({wave, false});
    return cases;
}

// The last wave of every star system is its boss's.
std::vector<JoinCase> everyBoss()
{
    std::vector<JoinCase> cases;
    for (int wave = GameController::WAVES_PER_PLANET - 1; wave < WAVES; wave += GameController::WAVES_PER_PLANET)
        cases.push_back({wave, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AWhileIntoTheWave, JoinInEveryWaveTest, testing::ValuesIn(everyWave()), caseName);
INSTANTIATE_TEST_SUITE_P(InTheBossFight, JoinInEveryWaveTest, testing::ValuesIn(everyBoss()), caseName);
// Wave 89 with seed 5: the newcomer takes the state as a crab's arm link
// is about to start a move, which it must start from where the host's link
// stands. Wave 21: the host times out the newcomer's first node, whose
// datagrams are lost, and accepts it afresh at the same address; late
// copies of the old node's stream must stay out of the new one. Wave 27
// with seed 4: the newcomer takes a saucer's egg in flight, which must show
// the frame it was laid with.
INSTANTIATE_TEST_SUITE_P(OverABadLink, JoinInEveryWaveTest,
                         testing::Values(JoinCase{0, false, true}, JoinCase{9, true, true}, JoinCase{21, false, true},
                                         JoinCase{27, false, true, 4},
                                         JoinCase{57, false, true}, JoinCase{88, false, true},
                                         JoinCase{89, false, true, 5}, JoinCase{101, false, true},
                                         JoinCase{119, true, true}),
                         caseName);

// A sweep of its own over the bad link: every wave and every boss fight with
// the seed that KESTROV_JOIN_SEED holds, and no case without it
// (scripts/join-sweep.sh runs it).
std::vector<JoinCase> seedSweep()
{
    const char* text = std::getenv("KESTROV_JOIN_SEED");
    uint32_t seed = 0;
    if (!text || std::from_chars(text, text + std::strlen(text), seed).ec != std::errc())
        return {};
    std::vector<JoinCase> cases = everyWave();
    const std::vector<JoinCase> bosses = everyBoss();
    cases.insert(cases.end(), bosses.begin(), bosses.end());
    for (JoinCase& c : cases) {
        c.bBadLink = true;
        c.seed = seed;
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(SeedSweep, JoinInEveryWaveTest, testing::ValuesIn(seedSweep()), caseName);

}  // namespace
