#include "EnemyScene.h"

#include "game/core/GroupDelay.h"
#include "game/core/GroupFirstN.h"
#include "game/core/GroupLinked.h"

#include <gtest/gtest.h>

namespace {

// A group made as a wave script makes one: created, constructed through its
// own call, and placed in the enemy list.
template <class Group>
Group* spawnPacingGroup(EnemyScene& scene, const std::function<void(Group&)>& construct)
{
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

std::vector<ProbeEnemy*> fill(EnemyScene& scene, EnemyGroup* group, int count)
{
    std::vector<ProbeEnemy*> members;
    for (int i = 0; i < count; ++i)
        members.push_back(scene.spawnProbe(100, float(40 * i), 0, nullptr, group));
    return members;
}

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
        const std::vector<int> released = releaseFrames(scene, *group, 120);
        ASSERT_EQ(released.size(), c.expected.size());
        for (size_t i = 0; i < released.size(); ++i)
            EXPECT_NEAR(released[i], c.expected[i], 1) << i;
        for (const ProbeEnemy* member : members)
            EXPECT_FALSE(member->bCollisionsOff);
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
    scene.onHost([&] { members[0]->rpc_local_onDeath(static_cast<OxaBase*>(nullptr)); });
    scene.game.step(2);
    EXPECT_EQ(liveMembers(*group), 2);
    EXPECT_EQ(members[2]->getParent(), group);
    EXPECT_FALSE(members[2]->bCollisionsOff);
    ASSERT_EQ(scene.game.runInAgreement(2), "");

    auto* closed = spawnPacingGroup<GroupFirstN>(scene, [](GroupFirstN& g) { g.rpc_local_construct(0); });
    fill(scene, closed, 1);
    scene.game.step(60);
    EXPECT_EQ(liveMembers(*closed), 0) << "N = 0 lets nobody in";
    EXPECT_GE(scene.hostController().primaryEnemyCount, 1);
    EXPECT_EQ(scene.hostController().state, GameController::STATE_WAVE_RUNNING);
    EXPECT_FALSE(closed->bGiveBonus);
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
        EXPECT_EQ(ProbeEnemy::countPerPeer(peers, "death"), std::vector<int>(peers.size(), 4));
        for (const NetRole* peer : peers)
            EXPECT_EQ(peer->findObject(groupId), nullptr);
    }
}

}  // namespace
