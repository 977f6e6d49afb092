#include "BossFight.h"

#include "engine/object/EngineObjects.h"
#include "game/core/Navigator.h"
#include "game/weapons/BulletBeam.h"
#include "game/weapons/BulletBolt.h"
#include "game/weapons/Egg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

using BossState = BossSuperChickA::State;

constexpr double FRAME = HeadlessGame::FRAME;

// What a shot was launched with, as each peer saw it first.
struct Launch {
    std::string kind;
    float angle;
    float speed;
    bool operator==(const Launch&) const = default;
};

// One peer's view of a fight: the boss's states in the order entered and
// every shot's launch, by object id. A volley that fires again passes
// through the idle state within the frame it fires, so the idle state
// counts as part of the volley.
struct Journal {
    std::vector<int32_t> states;
    std::vector<double> entered;
    std::map<int, Launch> launches;
    // Host: the shots launched during each visit of a state.
    std::vector<int> shotsPerVisit;
};

void note(const NetRole& peer, double time, Journal& journal)
{
    const BossSuperChickA* boss = BossFight::bossOf(peer);
    if (!boss)
        return;
    if (boss->state != BossState::STATE_REPEAT && (journal.states.empty() || journal.states.back() != boss->state)) {
        journal.states.push_back(boss->state);
        journal.entered.push_back(time);
        journal.shotsPerVisit.push_back(0);
    }
    const auto add = [&](const GameObject& shot, const char* kind, float speed) {
        if (journal.launches.emplace(shot.objectUID, Launch{kind, shot.angle, speed}).second)
            ++journal.shotsPerVisit.back();
    };
    for (const Egg* egg : BossFight::shotsOf<Egg>(peer))
        add(*egg, "egg", egg->velocity.length());
    for (const BulletBolt1LargeMagenta* bolt : BossFight::shotsOf<BulletBolt1LargeMagenta>(peer))
        add(*bolt, "bolt", bolt->speed);
    for (const BulletTaperRings* beam : BossFight::shotsOf<BulletTaperRings>(peer))
        add(*beam, "beam", float(beam->rate));
}

// The fight after its entry is a series of runs, each from a roaming
// flight to the next: the beam, the egg rain or the bolt rings.
const std::vector<std::vector<int32_t>> RUNS = {
    {BossState::STATE_ROAM, BossState::STATE_WARN, BossState::STATE_BEAM},
    {BossState::STATE_ROAM, BossState::STATE_EGGS},
    {BossState::STATE_ROAM, BossState::STATE_CHARGE, BossState::STATE_BOLTS},
};

TEST(BossSuperChickATest, TheFightRunsItsAttacksInOrderWithTheSameShotsOnEveryPeer)
{
    BossFight fight;
    fight.runToBoss();
    const std::vector<NetRole*> peers = fight.game.peers();
    std::vector<Journal> journals(peers.size());
    const double end = fight.game.time + 100;
    for (int frame = 0; fight.game.time < end; ++frame) {
        fight.game.step();
        for (size_t i = 0; i < peers.size(); ++i)
            note(*peers[i], fight.game.time, journals[i]);
        const BossSuperChickA& boss = *BossFight::bossOf(fight.game.host());
        if (boss.state == BossState::STATE_ROAM) {
            ASSERT_EQ(boss.volleyCount, 0);
        }
        // A light, steady damage feed, as the players' guns give.
        if (frame % 30 == 0)
            fight.hit(*BossFight::bossOf(fight.game.host()), 10);
    }
    const Journal& host = journals[0];
    ASSERT_GE(host.states.size(), 4u);
    EXPECT_EQ(std::vector<int32_t>(host.states.begin(), host.states.begin() + 3),
              (std::vector<int32_t>{BossState::STATE_ENTRY, BossState::STATE_WARN, BossState::STATE_BEAM}))
        << "the first attack is always the beam";
    EXPECT_NEAR(host.entered[2] - host.entered[1], 1.0, 2 * FRAME);
    EXPECT_NEAR(host.entered[3] - host.entered[2], 3.0, 2 * FRAME);

    std::vector<int> runsSeen(RUNS.size());
    size_t at = 3;
    while (at < host.states.size()) {
        bool matched = false;
        for (size_t r = 0; r < RUNS.size() && !matched; ++r) {
            const std::vector<int32_t>& run = RUNS[r];
            const size_t n = std::min(run.size(), host.states.size() - at);
            if (!std::equal(run.begin(), run.begin() + long(n), host.states.begin() + long(at)))
                continue;
            matched = true;
            // A complete run fired all its shots: one beam, seven eggs, or
            // three rings of four bolts.
            if (n == run.size() && at + n < host.states.size()) {
                ++runsSeen[r];
                int shots = 0;
                for (size_t v = at; v < at + n; ++v)
                    shots += host.shotsPerVisit[v];
                EXPECT_EQ(shots, (std::vector<int>{1, 7, 12})[r]) << "run at state visit " << at;
            }
            at += n;
        }
        ASSERT_TRUE(matched) << "state visit " << at << " is state " << host.states[at] << " of "
                             << ::testing::PrintToString(host.states);
    }
    EXPECT_GT(runsSeen[0] + runsSeen[1] + runsSeen[2], 3);
    EXPECT_GT(runsSeen[1], 0) << "a fight of this length rains eggs";
    EXPECT_GT(runsSeen[2], 0) << "a fight of this length fires rings of bolts";

    for (size_t i = 1; i < journals.size(); ++i) {
        SCOPED_TRACE(i);
        const Journal& client = journals[i];
        const size_t n = std::min(client.states.size(), host.states.size()) - 1;
        EXPECT_GT(n, 20u);
        EXPECT_EQ(std::vector<int32_t>(client.states.begin(), client.states.begin() + long(n)),
                  std::vector<int32_t>(host.states.begin(), host.states.begin() + long(n)));
        for (const auto& [id, launch] : client.launches) {
            const auto there = host.launches.find(id);
            ASSERT_NE(there, host.launches.end()) << "shot " << id;
            EXPECT_EQ(launch, there->second) << "shot " << id;
        }
        EXPECT_GT(client.launches.size(), host.launches.size() / 2);
    }
}

TEST(BossSuperChickATest, AFlightEndingInTheUpperHalfLeadsToTheBeamOrTheEggs)
{
    const struct {
        float y;
        int draw;
        int32_t next;
    } cases[] = {
        {100, 0, BossState::STATE_WARN},  {100, 1, BossState::STATE_EGGS},    {100, 2, BossState::STATE_EGGS},
        {100, 3, BossState::STATE_WARN},  {0.001f, 4, BossState::STATE_EGGS}, {0, 0, BossState::STATE_CHARGE},
        {-50, 1, BossState::STATE_CHARGE}};
    for (const auto& c : cases)
        EXPECT_EQ(BossSuperChickA::nextAfterRoaming(c.y, c.draw), c.next) << c.y << " " << c.draw;
}

TEST(BossSuperChickATest, ItsDeathClearsEveryEnemyShotOnEveryPeer)
{
    BossFight fight;
    fight.runToBoss();
    const auto shotsEverywhere = [&] {
        for (const NetRole* peer : fight.game.peers()) {
            if (!BossFight::controllerOf(*peer).enemyShots->firstChild)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(fight.runUntil(shotsEverywhere, 60));
    fight.kill(*BossFight::bossOf(fight.game.host()));
    fight.game.step(8);
    for (const NetRole* peer : fight.game.peers()) {
        EXPECT_EQ(BossFight::controllerOf(*peer).enemyShots->firstChild, nullptr);
        EXPECT_EQ(BossFight::bossOf(*peer), nullptr);
    }
}

// The body breathes about its navigator alike on every peer. A hit shakes
// its scale where the fight is shown, while the host's follows the breath
// alone: their scales differ and the peers agree all the same, yet a split
// in the breath, which every peer keeps in step, shows.
TEST(BossSuperChickTest, AHitShakesTheBodyOnlyWhereTheFightIsShown)
{
    BossFight fight;
    fight.runToBoss();
    fight.game.step(30);
    const auto breathesOnly = [](const BossSuperChickA& boss) {
        const float breath = std::cos(2 * std::numbers::pi_v<float> * boss.bobPhase);
        return std::fabs(boss.position.y - boss.navigator->position.y + BossSuperChick::BOB * breath) < 1e-3f &&
               std::fabs(boss.scale.x - boss.bodyScale * (1 + breath / 32)) < 1e-4f;
    };
    for (const NetRole* peer : fight.game.peers())
        EXPECT_TRUE(breathesOnly(*BossFight::bossOf(*peer))) << "before the hit";

    BossSuperChickA& hostBoss = *BossFight::bossOf(fight.game.host());
    BossSuperChickA& shownBoss = *BossFight::bossOf(fight.game.client(0));
    fight.hit(hostBoss, 10);
    ASSERT_TRUE(fight.runUntil([&] { return shownBoss.hitShake > 0.9f; }, 1)) << "the wobble right after the hit";
    bool bShook = false;
    for (int frame = 0; frame < int(0.5 / FRAME) + 8; ++frame) {
        ASSERT_EQ(fight.game.stepAndCompare(), "") << "frame " << frame;
        EXPECT_EQ(hostBoss.hitShake, 0);
        EXPECT_TRUE(breathesOnly(hostBoss)) << "frame " << frame;
        EXPECT_NEAR(shownBoss.scale.x * shownBoss.scale.y, shownBoss.bodyScale * shownBoss.bodyScale, 1e-3)
            << "the wobble keeps the area";
        bShook = bShook || !breathesOnly(shownBoss);
    }
    EXPECT_TRUE(bShook) << "the shown body wobbles";
    for (const NetRole* peer : fight.game.peers())
        EXPECT_EQ(BossFight::bossOf(*peer)->hitShake, 0) << "it dies away within half a second";

    shownBoss.bobPhase = std::fmod(shownBoss.bobPhase + 0.25f, 1.0f);
    const std::string split = fight.game.runInAgreement(3);
    EXPECT_NE(split.find("BossSuperChickA"), std::string::npos) << split;
}

}  // namespace
