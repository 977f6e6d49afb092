#include "WeaponsFixture.h"

#include "game/core/Navigator.h"
#include "game/enemies/Bomb.h"
#include "game/weapons/Shockwave.h"

namespace {

constexpr Shockwave::Blast ROCKET_BLAST{1000.0f, 1000, 100, DAMAGE_SHOT, 0.5};

class ShockwaveTest : public WeaponsTest {
protected:
    Shockwave* blastAt(const Vec3& at, PlayerInfo* owner, const Shockwave::Blast& blast = ROCKET_BLAST)
    {
        RoleScope scope(game.host());
        return Shockwave::server_create(owner, at, blast);
    }
    // The frame, counted from the first, of the target's first hit; -1
    // without one.
    int firstHitFrame(const TestEnemy& target, int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            game.step();
            if (!target.hits.empty())
                return frame;
        }
        return -1;
    }
};

// The ring grows to 1000 units in 2 s while its damage falls from 1000 to
// 100: a target 500 units out meets it after about a second with about
// 550; one at the centre takes nearly the full start damage at once.
TEST_F(ShockwaveTest, TheRingGrowsOverItsTimeAndHitsEachTargetOnceWithFallingDamage)
{
    // Beside the ship's way in, so that the ship never rams the targets.
    const Vec3 centre = shipPosition() + Vec3(-150, 150, 0);
    TestEnemy* near = enemyAt(centre.x, centre.y, 10);
    TestEnemy* far = enemyAt(centre.x + 500, centre.y, 10);
    blastAt(centre, hostPlayer());
    const int32_t tallyBefore = hostPlayer()->damageDealt;

    game.step();
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_NEAR(near->hits[0].amount, 1000, 10);
    EXPECT_EQ(near->hits[0].kind, int32_t(DAMAGE_SHOT));
    const int frame = firstHitFrame(*far, 120);
    EXPECT_NEAR(frame, 58, 2) << "the ring reaches 490 units after 0.98 s";
    ASSERT_EQ(far->hits.size(), 1u);
    EXPECT_NEAR(far->hits[0].amount, 559, 10);
    EXPECT_GE(hostPlayer()->damageDealt - tallyBefore, near->hits[0].amount + far->hits[0].amount);

    game.step(90);
    EXPECT_EQ(near->hits.size(), 1u) << "each circle once";
    EXPECT_EQ(far->hits.size(), 1u);
    EXPECT_TRUE(shots().empty()) << "the wave ends after 1 / rate seconds";
    for (NetRole* peer : game.peers())
        EXPECT_EQ(on(*peer, far)->hits, far->hits) << "every peer applies the hits";
}

// The ring is the host's: a client keeps the progress it was sent while the
// host's grows, and the peers agree all the same.
TEST_F(ShockwaveTest, OnlyTheHostGrowsTheRing)
{
    Shockwave* wave = blastAt(shipPosition() + Vec3(-150, 150, 0), hostPlayer());
    ASSERT_EQ(game.runInAgreement(30), "");
    ASSERT_FALSE(wave->bDead);
    EXPECT_GT(wave->progress, 0.2f);
    Shockwave* copy = on(game.client(0), wave);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->progress, 0.0f);
}

TEST_F(ShockwaveTest, OnlyTheCirclesThereAtTheBlastCanBeHit)
{
    const Vec3 centre = shipPosition() + Vec3(0, 150, 0);
    blastAt(centre, hostPlayer());
    TestEnemy* late = enemyAt(centre.x + 100, centre.y, 10);
    game.step(150);
    EXPECT_TRUE(late->hits.empty());
}

// The targets are the circles in the play field at the blast; one that
// has left the field when the ring reaches it is hit all the same.
TEST_F(ShockwaveTest, ATargetThatLeavesTheFieldAfterTheBlastIsStillReached)
{
    const Vec3 centre = shipPosition() + Vec3(-150, 150, 0);
    TestEnemy* leaving = enemyAt(centre.x + 200, centre.y, 10);
    blastAt(centre, hostPlayer());
    {
        RoleScope scope(game.host());
        leaving->setPosition(hostField().play.right + 50, centre.y, 0);
    }
    ASSERT_FALSE(static_cast<CollisionCircle*>(leaving->circles.firstChild)->bInsideField);
    game.step(150);
    EXPECT_EQ(leaving->hits.size(), 1u);
}

TEST_F(ShockwaveTest, AWaveWithoutAPlayerHitsNothing)
{
    ASSERT_TRUE(settle());
    const Vec3 centre = shipPosition() + Vec3(0, 150, 0);
    TestEnemy* target = enemyAt(centre.x, centre.y, 10);
    blastAt(centre, nullptr);
    game.step(150);
    EXPECT_TRUE(target->hits.empty());
    EXPECT_TRUE(shots().empty());
}

// A bomb that a player's blast destroys goes off as a blast of the same
// player, reaching further.
TEST_F(ShockwaveTest, ABombSetOffByAPlayersBlastBlastsForThatPlayer)
{
    const Vec3 centre = shipPosition() + Vec3(0, 150, 0);
    {
        RoleScope scope(game.host());
        auto* bomb = new Bomb;
        GameController::registerNew(bomb);
        bomb->rpc_local_construct(200.0f);
        bomb->rpc_local_netPostReplicate();
        bomb->rpc_local_netPostInitialState();
        hostController().enemies->rpc_local_addChild(bomb);
        bomb->navigator->rpc_local_jumpTo(centre.x + 100, centre.y, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
    }
    TestEnemy* beyond = enemyAt(centre.x + 250, centre.y, 10);
    game.step(2);
    blastAt(centre, hostPlayer(), {120.0f, 1000, 1000, DAMAGE_SHOT, 2.0});
    game.step(90);
    ASSERT_EQ(beyond->hits.size(), 1u) << "out of the first blast's reach, inside the bomb's";
    EXPECT_EQ(beyond->hits[0].kind, 32);
}

}  // namespace
