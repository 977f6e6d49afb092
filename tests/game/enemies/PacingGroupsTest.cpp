/*
 * Checks how four kinds of enemy group pace their members: by delays between entries, by a cap on
 * how many are in play, by a death limit that takes the rest along, and by replacing the dead with
 * smaller enemies. Helpers make the group and its members on the host; the tests then kill members
 * there, step the scene and watch members pass from waiting, with collisions off, into the group's
 * own child list. A group expected to vanish is looked up by an id taken while it still existed,
 * never through its old pointer.
 */
#include "EnemyScene.h"

#include "game/core/GroupDelay.h"
#include "game/core/GroupFirstN.h"
#include "game/core/GroupLinked.h"
#include "game/core/GroupMultiplicity.h"
#include "game/core/NavTargets.h"
#include "game/effects/BezierPath.h"
#include "game/enemies/Astronaut.h"
#include "game/enemies/Chick.h"
#include "game/enemies/Gromlet.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

// A kind of gromlet that only this test makes: it multiplies as a gromlet.
class MarkedGromlet : public Gromlet {
public:
    OXA_DECLARE_CLASS()
};
OXA_REGISTER_CLASS(MarkedGromlet, Gromlet);

// A group made as a wave script makes one: created, constructed through its
// own call, and placed in the enemy list.
template <class Group>
Group* spawnPacingGroup(EnemyScene& scene, const std::function<void(Group&)>& construct)
{
    // Filled in by the lambda through its reference capture. The construct call comes before the
    // two replication calls, and the group joins the enemy list last, once it is fully set up.
    Group* group = nullptr;
    scene.onHost([&] {
        group = createRegistered<Group>();
        construct(*group);
        group->rpc_local_netPostReplicate();
        group->rpc_local_netPostInitialState();
        scene.hostController().enemies->rpc_local_addChild(group);
    });
    return group;
}

// Members come back in the order they were added, 40 units apart, so a test can tell from the
// index who enters first: with two places, members[0] and members[1] go in and members[2] waits.
std::vector<ProbeEnemy*> fill(EnemyScene& scene, EnemyGroup* group, int count)
{
    std::vector<ProbeEnemy*> members;
    for (int i = 0; i < count; ++i)
        members.push_back(scene.spawnProbe(100, float(40 * i), 0, nullptr, group));
    return members;
}

// Walks only the group's own child list, so members still waiting do not count and an empty group
// gives 0.
int liveMembers(const EnemyGroup& group)
{
    int count = 0;
    for (const BasicLink* link = group.firstChild; link; link = link->next)
        ++count;
    return count;
}

// Frames after the group's creation at which each member is let in.
std::vector<int> releaseFrames(EnemyScene& scene, const EnemyGroup& group, int frames)
{
    // Each frame's growth of the child list adds that many entries, so four members let in
    // together in frame 1 give 1, 1, 1, 1. The count works only while no member leaves, since a
    // loss would hide an entry in the same frame.
    std::vector<int> released;
    for (int frame = 1; frame <= frames; ++frame) {
        const int before = liveMembers(group);
        scene.game.step(1);
        for (int i = before; i < liveMembers(group); ++i)
            released.push_back(frame);
    }
    return released;
}

TEST(PacingGroupsTest, ADelayGroupLetsItsMembersInOneByOne)
{
    // Delays are in seconds and the expected values in frames, at 60 frames a second: 1.0 gives
    // frame 60, and each further 0.25 adds 15 frames, so 75, 90 and 105.
    const struct {
        const char* name;
        double first;
        double delay;
        std::vector<int> expected;
    } cases[] = {
        {"first after a second, then every quarter", 1.0, 0.25, {60, 75, 90, 105}},
        {"no delays let everyone in at once", 0, 0, {1, 1, 1, 1}},
    };
    EnemyScene scene;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* group = spawnPacingGroup<GroupDelay>(
            scene, [&c](GroupDelay& g) { g.rpc_local_construct(c.first, c.delay, c.delay); });
        const std::vector<ProbeEnemy*> members = fill(scene, group, 4);
        for (const ProbeEnemy* member : members)
            EXPECT_TRUE(member->bCollisionsOff) << "a waiting member cannot be hit";
        // 120 frames reach past the last expected entry at 105, so a late member is still recorded
        // and fails on its frame, not on the count.
        const std::vector<int> released = releaseFrames(scene, *group, 120);
        ASSERT_EQ(released.size(), c.expected.size());
        for (size_t i = 0; i < released.size(); ++i)
            EXPECT_NEAR(released[i], c.expected[i], 1) << i;
        for (const ProbeEnemy* member : members)
            EXPECT_FALSE(member->bCollisionsOff);
        // Both cases share one scene, so the group goes before the next case makes its own.
        scene.onHost([&] { group->destroy(); });
    }
}

TEST(PacingGroupsTest, AFirstNGroupKeepsAtMostNInPlay)
{
    EnemyScene scene;
    scene.runToFight();
    auto* group = spawnPacingGroup<GroupFirstN>(scene, [](GroupFirstN& g) { g.rpc_local_construct(2); });
    const std::vector<ProbeEnemy*> members = fill(scene, group, 4);
    scene.game.step(2);
    EXPECT_EQ(liveMembers(*group), 2);
    EXPECT_TRUE(members[2]->bCollisionsOff) << "a waiting member cannot be hit";
    // The death frees one of the two places. A count of 2 afterwards, with members[2] among the
    // children, shows both that the dead member left the list and that just one waiting member
    // took its place.
    scene.onHost([&] { members[0]->rpc_local_onDeath(static_cast<OxaBase*>(nullptr)); });
    scene.game.step(2);
    EXPECT_EQ(liveMembers(*group), 2);
    EXPECT_EQ(members[2]->getParent(), group);
    EXPECT_FALSE(members[2]->bCollisionsOff);
    ASSERT_EQ(scene.game.runInAgreement(2), "");

    auto* closed = spawnPacingGroup<GroupFirstN>(scene, [](GroupFirstN& g) { g.rpc_local_construct(0); });
    fill(scene, closed, 1);
    // Sixty frames give a wrongly admitted member a full second to show up.
    scene.game.step(60);
    EXPECT_EQ(liveMembers(*closed), 0) << "N = 0 lets nobody in";
    EXPECT_GE(scene.hostController().primaryEnemyCount, 1);
    EXPECT_EQ(scene.hostController().state, GameController::STATE_WAVE_RUNNING);
    EXPECT_FALSE(closed->bGiveBonus);
}

// A player who joins while members wait lets them in as the others do.
TEST(PacingGroupsTest, AFirstNGroupLetsMembersInOnAPeerThatJoinedLate)
{
    EnemyScene scene;
    scene.runToFight();
    auto* group = spawnPacingGroup<GroupFirstN>(scene, [](GroupFirstN& g) { g.rpc_local_construct(1); });
    const std::vector<ProbeEnemy*> members = fill(scene, group, 3);
    ASSERT_EQ(scene.game.joinLatePlayerInAgreement(), "");
    // With one place, the members are killed in the order they enter: each death has two frames to
    // bring in the next member, which is the one the following round kills.
    for (ProbeEnemy* member : members) {
        scene.onHost([&] { member->rpc_local_onDeath(static_cast<OxaBase*>(nullptr)); });
        ASSERT_EQ(scene.game.runInAgreement(2), "");
    }
}

TEST(PacingGroupsTest, ALinkedGroupKillsTheRestAtItsLimit)
{
    const struct {
        const char* name;
        int32_t limit;
        int killed;
    } cases[] = {
        {"reached by deaths", 2, 2},
        {"limit 0", 0, 0},
    };
    EnemyScene scene;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal is shared by all probes, so deaths left over from the previous case would be
        // added to this one's count.
        ProbeEnemy::journal.clear();
        auto* group = spawnPacingGroup<GroupLinked>(
            scene, [&c](GroupLinked& g) { g.rpc_local_construct(c.limit); });
        const int groupId = group->objectUID;
        EXPECT_FALSE(group->bGiveBonus);
        const std::vector<ProbeEnemy*> members = fill(scene, group, 4);
        if (c.killed == 0)
            scene.game.step(1);
        for (int i = 0; i < c.killed; ++i) {
            scene.game.step(1);
            scene.onHost([&] { members[size_t(i)]->rpc_local_onDeath(static_cast<OxaBase*>(nullptr)); });
        }
        scene.game.step(20);
        const std::vector<NetRole*> peers = scene.game.peers();
        // Four deaths on each peer in both cases: with limit 2, two come from the test and two
        // from the group, while with limit 0 the group causes all four. A death reported twice
        // would give 5.
        EXPECT_EQ(ProbeEnemy::countPerPeer(peers, "death"), std::vector<int>(peers.size(), 4));
        for (const NetRole* peer : peers)
            EXPECT_EQ(peer->findObject(groupId), nullptr);
    }
}

// A member of the group made as a wave script makes one, standing at (x, y).
template <class T>
T* spawnMember(EnemyScene& scene, EnemyGroup* group, float x, float y)
{
    // Unlike a group, a member is not put in the enemy list here: it is handed to its group after
    // the replication calls, and only then moved to its place.
    T* enemy = nullptr;
    scene.onHost([&] {
        enemy = createRegistered<T>();
        enemy->rpc_local_construct();
        enemy->rpc_local_netPostReplicate();
        enemy->rpc_local_netPostInitialState();
        group->rpc_local_addMember(static_cast<Enemy*>(enemy));
        enemy->navigator->rpc_local_jumpTo(x, y, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
    });
    return enemy;
}

// Matches by dynamic cast, so kinds derived from T count too. List order is kept, which lets the
// caller tie the k-th spawn to its direction.
template <class T>
std::vector<T*> waitingIn(const HoldingGroup& group)
{
    std::vector<T*> found;
    for (BasicLink* link = group.pendingMembers->firstChild; link; link = link->next)
        if (auto* enemy = dynamic_cast<T*>(link))
            found.push_back(enemy);
    return found;
}

// The burst out of the dead member: the navigator's own two-point curve.
const NavTargetBezier* burstOf(const Enemy& enemy)
{
    // The second cast keeps a roaming path from being taken for the burst. Null means the
    // navigator holds no such curve.
    for (BasicLink* link = enemy.navigator->firstChild; link; link = link->next) {
        auto* curve = dynamic_cast<const NavTargetBezier*>(link);
        if (curve && !dynamic_cast<const NavTargetRandomPath*>(link))
            return curve;
    }
    return nullptr;
}

void killOnHost(EnemyScene& scene, Enemy* enemy)
{
    scene.onHost([&] { enemy->rpc_local_onDeath(static_cast<OxaBase*>(nullptr)); });
}

// An astronaut bursts into four gromlets, a gromlet (also of a kind made
// here) into four chicks, a chick into nothing. The spawns wait, unhittable,
// until the group's next tick, then join together; every peer agrees, and
// the group goes with its last member.
TEST(PacingGroupsTest, AMultiplyingGroupReplacesEachDeadMemberBySmallerOnes)
{
    constexpr float PI = std::numbers::pi_v<float>;
    // The curve's points travel, and are kept, as 16-bit floats.
    constexpr float HALF_FLOAT = 0.5f;
    EnemyScene scene;
    scene.runToFight();
    auto* group =
        spawnPacingGroup<GroupMultiplicity>(scene, [](GroupMultiplicity& g) { g.rpc_local_construct(); });
    const int groupId = group->objectUID;
    Astronaut* astronaut = spawnMember<Astronaut>(scene, group, 100, 50);
    MarkedGromlet* marked = spawnMember<MarkedGromlet>(scene, group, -100, 50);
    scene.game.step(2);
    ASSERT_EQ(astronaut->getParent(), group);
    EXPECT_TRUE(group->bGiveBonus);

    // Copied before the kill, because the spawns' curves are compared with where the astronaut
    // stood at its death.
    const Vec3 place = astronaut->position;
    killOnHost(scene, astronaut);
    // Read without a step in between: the spawns must already be waiting when the death call
    // returns, as the next step lets them in.
    const std::vector<Gromlet*> gromlets = waitingIn<Gromlet>(*group);
    ASSERT_EQ(gromlets.size(), 4u);
    const auto rect = scene.hostController().getPlayRect();
    const float halfWidth = (rect[2] - rect[0]) / 2;
    const float halfHeight = (rect[1] - rect[3]) / 2;
    for (size_t k = 0; k < gromlets.size(); ++k) {
        SCOPED_TRACE(k);
        const Gromlet& gromlet = *gromlets[k];
        EXPECT_TRUE(gromlet.bCollisionsOff) << "a waiting spawn cannot be hit";
        EXPECT_EQ(gromlet.getGroup(), group);
        EXPECT_LT(gromlet.skinFrame, 48);
        EXPECT_EQ(gromlet.navigator->angleMode, 1);
        EXPECT_EQ(gromlet.navigator->loopFrom, 2);
        const NavTargetBezier* burst = burstOf(gromlet);
        ASSERT_NE(burst, nullptr);
        EXPECT_FLOAT_EQ(burst->speed, 200);
        const BezierSegment& segment = *static_cast<const BezierSegment*>(burst->path.segments.firstChild);
        // The four spawns leave along the diagonals, at 45, 135, 225 and 315 degrees for k = 0 to
        // 3. With a start tangent of length 400, the first has about (283, 283).
        const float angle = PI / 4 + float(k) * PI / 2;
        EXPECT_NEAR(segment.p0.x, place.x, HALF_FLOAT);
        EXPECT_NEAR(segment.p0.y, place.y, HALF_FLOAT);
        EXPECT_NEAR(segment.t0.x, 400 * std::cos(angle), HALF_FLOAT);
        EXPECT_NEAR(segment.t0.y, 400 * std::sin(angle), HALF_FLOAT);
        // The end point varies, so only its range is checked: 80 percent of the half width to
        // either side, and from 50 percent of the half height below the middle to 80 percent above
        // it.
        EXPECT_GE(segment.p1.x, -0.8f * halfWidth);
        EXPECT_LT(segment.p1.x, 0.8f * halfWidth);
        EXPECT_GE(segment.p1.y, -0.5f * halfHeight);
        EXPECT_LT(segment.p1.y, 0.8f * halfHeight);
        EXPECT_NEAR(std::hypot(segment.t1.x, segment.t1.y), 200, HALF_FLOAT);
        EXPECT_NE(dynamic_cast<const NavTargetRandomPath*>(burst->next), nullptr) << "then it roams";
    }
    scene.game.step(1);
    for (const Gromlet* gromlet : gromlets) {
        EXPECT_EQ(gromlet->getParent(), group);
        EXPECT_FALSE(gromlet->bCollisionsOff);
    }

    killOnHost(scene, marked);
    EXPECT_EQ(waitingIn<Chick>(*group).size(), 4u) << "a gromlet's kind multiplies as a gromlet";
    scene.game.step(1);
    // The chicks have just joined behind the older members, so the last child is one of them.
    Chick* chick = dynamic_cast<Chick*>(group->lastChild);
    ASSERT_NE(chick, nullptr);
    killOnHost(scene, chick);
    EXPECT_EQ(group->pendingMembers->firstChild, nullptr) << "a chick spawns nothing";
    ASSERT_EQ(scene.game.runInAgreement(2), "");

    int chicks = 0;
    // Each round kills everyone in play and the step lets their spawns in: first the four gromlets
    // and three chicks, then the sixteen chicks those gromlets left. The cap of ten ends the loop
    // if the group never goes.
    for (int round = 0; round < 10 && scene.game.host().findObject(groupId); ++round) {
        scene.onHost([&] {
            for (OxaBase* member : group->listChildren()) {
                // A dead member can still be in the list, and killing it again would count its
                // chick twice.
                if (member->bDead)
                    continue;
                chicks += dynamic_cast<Chick*>(member) ? 1 : 0;
                static_cast<Enemy*>(member)->rpc_local_onDeath(static_cast<OxaBase*>(nullptr));
            }
        });
        scene.game.step(1);
    }
    // One of the marked gromlet's four chicks was killed before counting began, which leaves 3 +
    // 16 = 19.
    EXPECT_EQ(chicks, 3 + 4 * 4) << "the marked gromlet's other three, and four from each astronaut's gromlet";
    ASSERT_EQ(scene.game.runInAgreement(2), "");
    for (const NetRole* peer : scene.game.peers())
        EXPECT_EQ(peer->findObject(groupId), nullptr);
}

}  // namespace
