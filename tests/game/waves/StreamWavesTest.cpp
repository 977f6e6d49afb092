/*
 * Runs waves whose enemies cross the field on the host, alone or with networked clients, and
 * compares rosters, positions, view angles and end times with expected values. A table drives one
 * roster test over five waves, and separate tests follow single waves at chosen moments. The
 * single-wave tests collect objects right after the wave starts, since creation order tells which
 * school, convoy or chain place an enemy has. They then advance the run with runTo or step and
 * look again. Ids are saved while an enemy lives, because after its removal only a lookup by id
 * can be asked about it.
 */
#include "WaveRun.h"

#include "engine/media/EngineMedia.h"
#include "game/core/GroupDelay.h"
#include "game/core/NavTargets.h"
#include "game/core/Navigator.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Gromlet.h"
#include "game/enemies/UfoSaucer.h"
#include "game/records/GameUtil.h"
#include "game/waves/WaveBulletSpray.h"
#include "harness/ShootDown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Waves whose enemies stream across the field, each started as the
// campaign starts its slot, or by its class where no slot plays it.
struct StreamCase {
    const char* testName;
    // Used only when waveClass is null; a case started by its class carries -1 here.
    int index;
    // When set, it decides how the wave starts and the index is used only for printing.
    const char16_t* waveClass;
    // The fewest and the most the script creates of each class.
    std::map<std::string, std::pair<int, int>> created;
    double limit;
};

// Equal bounds demand an exact count. In EnemyCrossing each of the 15 saucers may lead 1 to 9
// chicks, which gives 15 to 135 chicks, and with the saucers themselves 30 to 150 kill targets.
// BubbleChain has 4 + 4 + 4 = 12 members but 11 bubbles, because the last member has none.
const StreamCase STREAMS[] = {
    {"Swimming",
     12,
     nullptr,
     {{"Gromlet", {32, 80}}, {"GroupDelay", {17, 17}}, {"NavTargetBezierWobble", {32, 80}}, {"NavTargetKill", {32, 80}}},
     60},
    {"GyroscopeMalfunction",
     22,
     nullptr,
     {{"Gromlet", {32, 32}}, {"GroupFirstN", {1, 1}}, {"NavTargetRandomPath", {32, 32}}},
     60},
    {"EnemyCrossing",
     27,
     nullptr,
     {{"UfoSaucerGromlet", {15, 15}}, {"Chick", {15, 135}}, {"GroupDelay", {16, 16}}, {"NavTargetKill", {30, 150}}},
     60},
    {"BulletSpray", 41, nullptr, {{"Gromlet", {64, 64}}, {"GroupDelay", {1, 1}}, {"NavTargetVelocity", {64, 64}}}, 40},
    {"BubbleChain",
     -1,
     u"WaveBubbleChain",
     {{"UfoSaucerGromlet", {4, 4}},
      {"Gromlet", {4, 4}},
      {"Chick", {4, 4}},
      {"BubbleShield", {11, 11}},
      {"NavTargetRandomPath", {12, 12}}},
     40},
};

// GoogleTest finds this by argument-dependent lookup and prints the case with it; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const StreamCase& c, std::ostream* out)
{
    *out << c.testName << " (wave " << c.index << ")";
}

WaveRun startOf(const StreamCase& c, GameSetup setup)
{
    // Both arms are temporaries of the same type, so the run is built directly in the caller's
    // variable and is neither copied nor moved.
    return c.waveClass ? WaveRun(c.waveClass, setup) : WaveRun(c.index, setup);
}

class StreamWavesTest : public ::testing::TestWithParam<StreamCase> {};

// Four peers build the same roster with the same ids and agree hash for
// hash while the host shoots everything down, until the wave is over.
TEST_P(StreamWavesTest, BuildsItsRosterAndEndsWhenEverythingIsShot)
{
    const StreamCase& c = GetParam();
    WaveRun run = startOf(c, {.kind = GameSetup::Kind::NETWORK, .players = 4});
    expectCreated(run, c.created);
    shootDownInAgreement(run, {.limit = c.limit, .bSameIds = true});
    EXPECT_GT(run.kills, 0);
}

// The test name becomes part of the GoogleTest name, so it has to be unique in the table and hold
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Streams, StreamWavesTest, ::testing::ValuesIn(STREAMS),
                         [](const ::testing::TestParamInfo<StreamCase>& info) { return info.param.testName; });

Vec3 placeOf(const Enemy& enemy)
{
    return enemy.navigator->position;
}

// Where the object's navigator put it before its first step.
Vec3 jumpPoint(const Enemy& enemy)
{
    // The tests read this before their first runTo, while the anchor still holds the starting
    // place.
    return enemy.navigator->anchorTarget()->localPosition;
}

bool exists(WaveRun& run, const OxaBase& object, int id)
{
    // Only the address of the object is compared and nothing is read through it, so the answer
    // rests on what the host has registered under the id.
    return run.game.host().findObject(id) == &object;
}

// The host's gromlets and chicks that have flown in, in creation order.
template <class T>
std::vector<const T*> inFieldOf(WaveRun& run)
{
    std::vector<const T*> found;
    for (const Enemy* enemy : targetsInField(run.game.host())) {
        // The cast also accepts classes derived from T. The list is a snapshot, so the tests
        // collect it anew after each advance.
        if (const auto* member = dynamic_cast<const T*>(enemy))
            found.push_back(member);
    }
    return found;
}

// Streams that nobody shoots leave the field by themselves, each at the
// end of its crossing, and the wave ends with no enemy shot.
TEST(StreamShapesTest, StreamsEndWhenTheirEnemiesHaveCrossed)
{
    // The sums are bounds on the fight time in seconds. For wave 12, the second to sixteenth
    // schools follow at gaps of 1 to 3 s, so the last starts after 15 to 45 s, and a crossing
    // takes 10 s: the wave can't end before 25 s and must end by 57.5 s.
    const struct {
        int index;
        double earliest;
        double latest;
    } cases[] = {{12, 15 + 10, 45 + 2 + 10.5}, {27, 42 + 8, 42 + 4.5 + 8.5}, {41, 25.2 + 4, 25.2 + 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        WaveRun run(c.index);
        // The wait runs a second past the latest end, so a wave that is slightly late still clears
        // and the check below reports its actual time.
        EXPECT_TRUE(run.waitUntilClear(c.latest + 1));
        EXPECT_GE(run.fightTime(), c.earliest);
        EXPECT_LE(run.fightTime(), c.latest);
        EXPECT_EQ(run.host().waveStats.enemiesKilled, 0);
    }
}

// The signed distance of the swimmer from the straight line of its swim.
float offLine(const Gromlet& swimmer, const NavTargetBezierWobble& swim)
{
    // The cross product of the line and the swimmer's offset, divided by the line's length, is the
    // distance, positive to the left of the swim direction. For a line along (800, 0) and an
    // offset of (400, 10) it is 8000 / 800 = 10.
    const auto* segment = static_cast<const BezierSegment*>(swim.path.segments.firstChild);
    const Vec3 along = segment->p1 - segment->p0;
    const Vec3 p = placeOf(swimmer) - segment->p0;
    return (along.x * p.y - along.y * p.x) / std::hypot(along.x, along.y);
}

TEST(StreamShapesTest, SchoolsSwimInTurnFromEitherSideWeavingAcrossTheField)
{
    WaveRun run(12);
    const std::vector<Gromlet*> gromlets = objectsOf<Gromlet>(run);
    const std::vector<GroupDelay*> groups = objectsOf<GroupDelay>(run);
    ASSERT_GE(gromlets.size(), 32u);
    // The group at index 2 belongs to the second school, so the one at index 0 is no school of its
    // own and 17 groups make 16 schools.
    ASSERT_EQ(groups.size(), 17u);
    EXPECT_EQ(gromlets[0]->skinFrame, 0);
    EXPECT_EQ(gromlets[1]->skinFrame, 1);
    const Gromlet& leader = *gromlets[0];
    const int leaderId = leader.objectUID;
    const auto& swim = *objectsOf<NavTargetBezierWobble>(run)[0];
    // The first swimmer of the second school: the first made after its group.
    const Gromlet* second = *std::find_if(gromlets.begin(), gromlets.end(),
                                          [&](const Gromlet* g) { return g->objectUID > groups[2]->objectUID; });
    EXPECT_EQ(second->skinFrame, 3);
    run.runTo(0.2);
    ASSERT_EQ(inFieldOf<Gromlet>(run).size(), 1u) << "one swimmer of the first school at a time";
    EXPECT_LT(placeOf(leader).x, -400) << "the first school comes from the left";
    // Released 1 to 3 s after the first, a tenth of the way across a second.
    run.runTo(4.2);
    const std::vector<const Gromlet*> swimming = inFieldOf<Gromlet>(run);
    EXPECT_NE(std::find(swimming.begin(), swimming.end(), second), swimming.end());
    // At 4.2 s it has swum for 1.2 to 3.2 s of a ten-second crossing, a third of the way at most,
    // so it must still be well inside the right half.
    EXPECT_GT(placeOf(*second).x, 100) << "the second school comes from the right";
    run.runTo(5);
    EXPECT_LE(std::fabs(placeOf(leader).x), 11) << "halfway across after 5 s";
    const float weave = offLine(leader, swim);
    run.runTo(6);
    EXPECT_GT(std::fabs(weave), 5);
    EXPECT_LE(std::fabs(weave), 10.5f);
    // Offsets on opposite sides of the line have opposite signs, so their product is negative: 8
    // and -7 give -56.
    EXPECT_LT(weave * offLine(leader, swim), 0) << "a second later the weave pushes the other way";
    run.runTo(9.9);
    EXPECT_TRUE(exists(run, leader, leaderId));
    run.runTo(10.2);
    EXPECT_EQ(run.game.host().findObject(leaderId), nullptr) << "gone at the far side";
}

TEST(StreamShapesTest, ConvoysFollowTheirSaucerUpOrDownAColumnAndOut)
{
    WaveRun run(27);
    // Every convoy is its saucer and then its chicks, in creation order.
    std::vector<const Enemy*> members;
    // Ids grow in creation order, so walking them keeps saucers and chicks interleaved, which two
    // lists by class would lose. An id without an object gives null, which both casts turn into
    // null and the walk skips.
    for (int32_t id = 1; id < run.game.host().nextObjectUID; ++id) {
        auto* object = run.game.host().findObject(id);
        if (dynamic_cast<UfoSaucerGromlet*>(object) || dynamic_cast<Chick*>(object))
            members.push_back(static_cast<const Enemy*>(object));
    }
    ASSERT_FALSE(members.empty());
    EXPECT_NE(dynamic_cast<const UfoSaucerGromlet*>(members[0]), nullptr);
    int saucers = 0;
    int longest = 0;
    int length = 0;
    // A saucer resets the length before it is counted, so it is the first of its own convoy.
    // Saucer, chick, chick, saucer, chick gives lengths 1, 2, 3, 1, 2 and a longest of 3; the
    // limit of 10 is a saucer with nine chicks.
    for (const Enemy* member : members) {
        if (dynamic_cast<const UfoSaucerGromlet*>(member)) {
            ++saucers;
            length = 0;
        }
        longest = std::max(longest, ++length);
    }
    EXPECT_EQ(saucers, 15);
    EXPECT_LE(longest, 10);
    const Enemy& saucer = *members[0];
    const int saucerId = saucer.objectUID;
    run.runTo(0.1);
    EXPECT_GT(placeOf(saucer).x, 400) << "the first convoy comes from the right";
    EXPECT_EQ(saucer.navigator->angleMode, Navigator::ANGLE_NONE);
    EXPECT_EQ(members[1]->navigator->angleMode, Navigator::ANGLE_BANK_HALF);
    run.runTo(7.9);
    EXPECT_TRUE(exists(run, saucer, saucerId));
    EXPECT_LT(placeOf(saucer).x, -400);
    run.runTo(8.2);
    EXPECT_EQ(run.game.host().findObject(saucerId), nullptr) << "gone at the far side";
}

// d(u) of the spray, where the hose points.
float sprayAngle(float u)
{
    // The swing is centred on straight up and widens from pi/8 at u = 0 to pi/2 at u = 1, while
    // the cosine goes through two full cycles. At u = 0 the angle is 5 pi/8, or 112.5 degrees, a
    // little left of up; at u = 0.25 it is 9 pi/32, about 51 degrees, to the right.
    return (PI_F / 8 + 3 * PI_F / 8 * u) * std::cos(4 * PI_F * u) + PI_F / 2;
}

TEST(StreamShapesTest, TheSprayComesFromASwingingSideAndTheViewSwingsWithIt)
{
    WaveRun run(41, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    const std::vector<Gromlet*> gromlets = objectsOf<Gromlet>(run);
    ASSERT_EQ(gromlets.size(), 64u);
    EXPECT_EQ(gromlets[0]->skinFrame, 48);
    EXPECT_EQ(gromlets[1]->skinFrame, 47);
    EXPECT_EQ(gromlets[63]->skinFrame, 0);
    // Up and a little to the left, within the jitter: the top edge of the
    // field widened by 50.
    EXPECT_FLOAT_EQ(jumpPoint(*gromlets[0]).y, 290);
    EXPECT_LT(jumpPoint(*gromlets[0]).x, 0);
    run.runTo(1);
    const Vec3 before = placeOf(*gromlets[0]);
    run.runTo(2);
    EXPECT_NEAR(std::hypot(placeOf(*gromlets[0]).x - before.x, placeOf(*gromlets[0]).y - before.y), 100, 0.01f)
        << "straight on at 100 units a second";
}

// The view turns every half second of the wave's own time to where the
// hose points then, and every client turns to the host's angle.
TEST(StreamShapesTest, TheViewSwingsWithTheSpray)
{
    WaveRun run(41, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    // A cast to a reference throws if another wave is running, so the test fails here instead of
    // reading a wrong object's clock.
    const auto& spray = dynamic_cast<const WaveBulletSpray&>(*run.host().currentWave);
    std::vector<double> turns;
    float angle = run.host().viewAngleTarget;
    EXPECT_FLOAT_EQ(angle, 1.5707964f);
    // A turn is noticed as a change of the target between two steps. Twenty-two turns at half a
    // second cover about 11 s, most of one full swing of the cosine.
    while (turns.size() < 22) {
        run.game.step();
        if (run.host().viewAngleTarget == angle)
            continue;
        angle = run.host().viewAngleTarget;
        turns.push_back(spray.elapsed);
        // The first turn, at 0.5 s, has u = 0.0195, a swing of 0.416 and a cosine of 0.970, so the
        // angle is about 1.974.
        EXPECT_NEAR(angle, sprayAngle(float(spray.elapsed) / 25.6f), 0.002f) << spray.elapsed;
    }
    EXPECT_NEAR(turns[0], 0.5, 0.02) << "the first turn after half a second";
    for (size_t i = 1; i < turns.size(); ++i)
        EXPECT_NEAR(turns[i] - turns[i - 1], 0.5, 0.02);
    // The steps give the angle time to reach the client but must end before the next turn arrives
    // there, since angle holds the last one seen on the host.
    run.game.step(10);
    EXPECT_EQ(run.controllerOf(run.game.client(0)).viewAngleTarget, angle) << "the client turns to the host's angle";
}

TEST(StreamShapesTest, GyroscopeGromletsWanderFourAtATimeWhileTheViewSwingsAtRandom)
{
    WaveRun run(22, {.kind = GameSetup::Kind::NETWORK, .players = 2});
    for (const Gromlet* gromlet : objectsOf<Gromlet>(run)) {
        const Vec3 start = jumpPoint(*gromlet);
        EXPECT_TRUE(std::fabs(std::fabs(start.x) - 450) < 0.01f || std::fabs(std::fabs(start.y) - 290) < 0.01f)
            << start.x << ", " << start.y << ": on the field widened by 50";
    }
    // The peak over five samples, from 0.5 to 2.5 s, is compared, so a sample taken while a
    // gromlet is still flying in does no harm. The samples stop short of the first swing at 3 s.
    size_t most = 0;
    for (double t = 0.5; t < 2.9; t += 0.5) {
        run.runTo(t);
        most = std::max(most, inFieldOf<Gromlet>(run).size());
        EXPECT_FLOAT_EQ(run.host().viewAngleTarget, 1.5707964f) << "no swing before 3 s";
    }
    EXPECT_EQ(most, 4u);
    run.runTo(3.2);
    const float angle = run.host().viewAngleTarget;
    EXPECT_NE(angle, 1.5707964f);
    EXPECT_GE(angle, 0);
    EXPECT_LT(angle, TWO_PI_F);
    run.game.step(6);
    EXPECT_EQ(run.controllerOf(run.game.client(0)).viewAngleTarget, angle) << "the client swings to the host's angle";
    // Just short of 6 s, when the second swing is due, so the first angle must still hold.
    run.runTo(5.9);
    EXPECT_EQ(run.host().viewAngleTarget, angle) << "one swing every 3 s";
    EXPECT_EQ(inFieldOf<Gromlet>(run).size(), 4u) << "nobody shoots, nobody leaves";
}

// Kills one enemy on the host as a player's shot would.
void shootDown(WaveRun& run, Enemy& enemy)
{
    RoleScope scope(run.game.host());
    // The current context is global, so it is set to the host's for the death call and put back
    // afterwards; otherwise later steps would start with the wrong one.
    OxaBase* saved = OXA_MEDIA->currentContext;
    OXA_MEDIA->currentContext = run.host().blenderContext;
    enemy.rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
    OXA_MEDIA->currentContext = saved;
}

// The bubbles that sit on each member of the chain, by the member's place.
std::vector<int> bubblesOn(WaveRun& run, const std::vector<int>& chainIds)
{
    std::vector<int> bubbles(chainIds.size(), 0);
    for (BubbleShield* bubble : objectsOf<BubbleShield>(run)) {
        const GameObject* on = bubble->navigator->anchorTarget()->attached();
        // Bubbles that are dead but still listed, and those attached to nothing, must not count as
        // protection.
        if (bubble->bDead || !on)
            continue;
        const auto place = std::find(chainIds.begin(), chainIds.end(), on->objectUID);
        if (place != chainIds.end())
            ++bubbles[size_t(place - chainIds.begin())];
    }
    return bubbles;
}

TEST(StreamShapesTest, TheBubbleChainFallsFromItsEnd)
{
    WaveRun run(u"WaveBubbleChain");
    std::vector<Enemy*> chain;
    // The chain mixes three classes, and walking the ids puts its members in creation order:
    // saucers at 0 to 3, gromlets at 4 to 7, chicks at 8 to 11.
    for (int32_t id = 1; id < run.game.host().nextObjectUID; ++id) {
        auto* object = run.game.host().findObject(id);
        if (dynamic_cast<UfoSaucerGromlet*>(object) || dynamic_cast<Gromlet*>(object) || dynamic_cast<Chick*>(object))
            chain.push_back(static_cast<Enemy*>(object));
    }
    ASSERT_EQ(chain.size(), 12u);
    std::vector<int> ids;
    for (const Enemy* member : chain)
        ids.push_back(member->objectUID);
    EXPECT_NE(dynamic_cast<UfoSaucerGromlet*>(chain[3]), nullptr);
    EXPECT_NE(dynamic_cast<Gromlet*>(chain[4]), nullptr);
    EXPECT_NE(dynamic_cast<Chick*>(chain[11]), nullptr);
    for (const Enemy* member : chain)
        EXPECT_FLOAT_EQ(jumpPoint(*member).y, 288) << "over the top edge";
    // The bubble on each member depends on the next member in the chain, so the last chick has
    // none and is the one to shoot first.
    EXPECT_EQ(bubblesOn(run, ids), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
    const std::vector<BubbleShield*> bubbles = objectsOf<BubbleShield>(run);
    ASSERT_EQ(bubbles.size(), 11u);
    EXPECT_GT(bubbles[3]->bubbleScale, bubbles[4]->bubbleScale) << "a saucer's bubble is wider than a gromlet's";
    EXPECT_GT(bubbles[7]->bubbleScale, bubbles[8]->bubbleScale) << "a gromlet's bubble is wider than a chick's";
    run.runTo(1);
    shootDown(run, *chain[11]);
    run.runTo(1.5);
    EXPECT_EQ(bubblesOn(run, ids), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}))
        << "the last chick frees the one before it";
    // Member 5 loses its own bubble and frees member 4. The bubble on member 6 stays because it
    // depends on member 7, which is still alive.
    shootDown(run, *chain[5]);
    run.runTo(2);
    EXPECT_EQ(bubblesOn(run, ids), (std::vector<int>{1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0}))
        << "a member shot in the middle pops its own bubble and the one it held on the member before it";
    run.runTo(20);
    EXPECT_EQ(bubblesOn(run, ids), (std::vector<int>{1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0}))
        << "the bubbles never pop by themselves";
}

}  // namespace
