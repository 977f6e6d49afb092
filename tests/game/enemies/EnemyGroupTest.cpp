/*
 * Checks how a group of enemies counts its kills, pays its bonus and passes its collision switch
 * to its members, on the host and on the clients. The host creates an empty group, probes join it
 * one by one, and kills go straight to the death call. A group that has lost its members removes
 * itself, so its id is noted beforehand. The last test asks remote calls whether they would accept
 * their arguments, without running them.
 */
#include "EnemyScene.h"

#include "game/core/PlayerInfo.h"

#include <gtest/gtest.h>

namespace {

// The group starts empty, and members join later through spawnProbe. The pointer is the host's
// object and must not be used once the group has removed itself.
EnemyGroup* spawnGroup(EnemyScene& scene)
{
    EnemyGroup* group = nullptr;
    scene.onHost([&] {
        group = createRegistered<EnemyGroup>();
        EnemyScene::construct(*group);
        scene.hostController().enemies->rpc_local_addChild(group);
    });
    return group;
}

// Starts the death directly, with no damage dealt and no killer named.
void kill(EnemyScene& scene, Enemy* enemy)
{
    scene.onHost([&] { enemy->rpc_local_onDeath(static_cast<OxaBase*>(nullptr)); });
}

// The front member is the first child at the moment of the kill; one kill
// out of order spoils the order for good. More than three kills front to
// back pay every player "Pecking order": 500 points a kill.
TEST(EnemyGroupTest, CountsKillsInFrontToBackOrderAndPaysThePeckingOrder)
{
    // The kill order holds indexes in order of joining. In {1, 0, 2, 3} the first kill takes the
    // second member and is not counted; then 0, 2 and 3 are each in front when they die, which
    // gives 3. Four ordered kills pay 4 x 500 = 2000, while three are too few to pay.
    const struct {
        const char* name;
        std::vector<int> killOrder;
        bool bGiveBonus;
        int32_t killCount;
        bool bInOrder;
        int32_t points;
    } cases[] = {
        {"front to back", {0, 1, 2, 3}, true, 4, true, 2000},
        {"five front to back", {0, 1, 2, 3, 4}, true, 5, true, 2500},
        {"three front to back", {0, 1, 2}, true, 3, true, 0},
        {"one out of order", {1, 0, 2, 3}, true, 3, false, 0},
        {"last first", {3, 0, 1, 2}, true, 3, false, 0},
        {"no bonus", {0, 1, 2, 3}, false, 4, true, 0},
    };
    EnemyScene scene;
    scene.runToFight();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyGroup* group = spawnGroup(scene);
        group->bGiveBonus = c.bGiveBonus;
        const int groupId = group->objectUID;
        std::vector<ProbeEnemy*> members;
        for (size_t i = 0; i < c.killOrder.size(); ++i)
            members.push_back(scene.spawnProbe(100, float(40 * i), 0, nullptr, group));
        scene.game.step(1);
        // Scores add up over the cases, so each case is measured by its difference from here.
        const std::vector<int32_t> before = {scene.player(0)->score, scene.player(1)->score};
        for (int index : c.killOrder) {
            // The group's tick removes the dead member, and then itself
            // once the last is gone.
            if (index != c.killOrder.front())
                scene.game.step(1);
            kill(scene, members[size_t(index)]);
        }
        // No frame has run since the last kill, so the group still exists and can be read.
        EXPECT_EQ(group->killCount, c.killCount);
        EXPECT_EQ(group->bInOrder, c.bInOrder);
        ASSERT_EQ(scene.game.runInAgreement(4), "");
        for (const NetRole* peer : scene.game.peers()) {
            EXPECT_EQ(peer->findObject(groupId), nullptr) << "an empty group goes";
            const std::vector<PlayerInfo*> players = HeadlessGame::rootOf(*peer)->listPlayers();
            ASSERT_EQ(players.size(), 2u);
            for (size_t p = 0; p < players.size(); ++p)
                EXPECT_EQ(players[p]->score - before[p], c.points) << p;
        }
    }
}

TEST(EnemyGroupTest, MembersTakeTheGroupsCollisionSwitchAndOnlyMembersCount)
{
    EnemyScene scene;
    EnemyGroup* group = spawnGroup(scene);
    ProbeEnemy* early = scene.spawnProbe(100, 0, 0, nullptr, group);
    // Set between the two joins, so the switch must reach a present member and also be handed to a
    // later one.
    scene.onHost([&] { group->rpc_local_setCollisionsOff(true); });
    ProbeEnemy* late = scene.spawnProbe(100, 40, 0, nullptr, group);
    ASSERT_EQ(scene.game.runInAgreement(2), "");
    for (const NetRole* peer : scene.game.peers()) {
        for (const ProbeEnemy* member : {early, late}) {
            const auto* copy = static_cast<const GameObject*>(peer->findObject(member->objectUID));
            ASSERT_NE(copy, nullptr);
            EXPECT_TRUE(copy->bCollisionsOff);
        }
        EXPECT_EQ(scene.controllerOf(*peer).waveStats.enemiesSpawned, 2);
        EXPECT_EQ(scene.controllerOf(*peer).waveStats.totalEnemyHealth, 200);
    }
    EXPECT_EQ(early->getGroup(), group);
    EXPECT_EQ(scene.hostController().primaryEnemyCount, 2) << "the group itself is not primary";
}

// A member or a carried item named by a peer must be in no list yet: one
// already placed would be torn out of its list.
TEST(EnemyGroupTest, RefusesMembersAndCarriedItemsThatAreInAList)
{
    EnemyScene scene;
    EnemyGroup* group = spawnGroup(scene);
    ProbeEnemy* listed = scene.spawnProbe(100);
    RoleScope scope(scene.game.host());
    ProbeEnemy loose;
    EnemyGroup::RPC_local_addMember member;
    member.target = group;
    // The group stands in the enemy list too, like the listed probe.
    for (Enemy* candidate : {static_cast<Enemy*>(listed), static_cast<Enemy*>(nullptr), static_cast<Enemy*>(group)}) {
        member.arguments = {candidate};
        EXPECT_FALSE(member.isAcceptable());
    }
    // The accepted candidate shows that the refusals above come from the candidates and not from
    // how the call was set up.
    member.arguments = {&loose};
    EXPECT_TRUE(member.isAcceptable());

    Enemy::RPC_local_addCarried item;
    item.target = listed;
    item.arguments = {static_cast<Collectible*>(nullptr)};
    EXPECT_FALSE(item.isAcceptable());
}

}  // namespace
