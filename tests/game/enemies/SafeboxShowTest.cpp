/*
 * Breaks a safebox in a running solo game and checks what the presenting client gets to see and
 * hear of it. The box is made and struck in the server's role scope, and the game is then stepped
 * so that the blow can reach the client. Bursts are counted in the effects lists of the client's
 * and the host's controllers, while a sound counts as played once its last play time has left a
 * sentinel value.
 */
#include "EnemyScene.h"

#include "engine/media/Sound.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/ShardBurst.h"
#include "game/enemies/Safebox.h"
#include "game/frontend/GlScreenFixture.h"
#include "game/frontend/SoloGameFixture.h"

namespace {

constexpr double NEVER = -1000;

// A safebox in the middle of the solo game, dented and broken by the host.
class SafeboxShowTest : public SoloGameTest {
protected:
    Safebox* spawnBox()
    {
        RoleScope scope(*solo->server);
        auto* box = createRegistered<Safebox>();
        box->rpc_local_construct();
        box->rpc_local_netPostReplicate();
        box->rpc_local_netPostInitialState();
        hostController().enemies->rpc_local_addChild(box);
        box->navigator->rpc_local_jumpTo(0.0f, 100.0f, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
        return box;
    }
    // The damage goes in through the box's first collision circle and not the box itself, so the
    // box must already have one.
    void strike(Safebox& box, int32_t amount)
    {
        RoleScope scope(*solo->server);
        auto* circle = static_cast<CollisionCircle*>(box.circles.firstChild);
        circle->rpc_local_takeDamage(nullptr, amount, DAMAGE_SHOT, box.position.x, box.position.y,
                                     Unsent(box.position.z));
    }
    // Counts what the list holds now, subclasses of T included; each link in it must be an OxaBase
    // for the static cast to hold.
    template <class T>
    int countIn(const OxaBase* list)
    {
        int found = 0;
        for (const BasicLink* link = list->firstChild; link; link = link->next)
            found += dynamic_cast<const T*>(static_cast<const OxaBase*>(link)) ? 1 : 0;
        return found;
    }
    GameController& shown() { return *HeadlessGame::rootOf(*solo->client)->gameController; }
    Sound& sound(const char16_t* name) { return *dynamic_cast<Sound*>(engine->resourceManager->find(true, name)); }
};

// A dent throws sparks and debris with a clank; the break throws shards
// and fireballs (these above the shots, below the ships) with a blast; the
// host shows none.
TEST_F(SafeboxShowTest, DentsAndTheBreakSparkAndSoundOnlyWhereShown)
{
    Safebox* box = spawnBox();
    step(10);
    Sound& clank = sound(u"impactMetal1");
    Sound& blast = sound(u"explosionMetalLarge");
    // Reset only after the first ten frames, so that nothing played while the box arrived can pass
    // for the clank or the blast.
    clank.lastPlayTime = blast.lastPlayTime = NEVER;
    strike(*box, box->maxHealth / 4);
    step(2);
    EXPECT_NE(clank.lastPlayTime, NEVER);
    EXPECT_EQ(countIn<DebrisBurst>(shown().upperEffects), 1);
    EXPECT_EQ(countIn<ShardBurst>(shown().upperEffects), 1);
    EXPECT_EQ(countIn<DebrisBurst>(hostController().upperEffects), 0);

    // A quarter of the health is already gone, so a blow of the full maximum is more than enough
    // to break the box.
    strike(*box, box->maxHealth);
    step(2);
    EXPECT_NE(blast.lastPlayTime, NEVER);
    EXPECT_EQ(countIn<FireballBurst>(shown().middleEffects), 1);
    EXPECT_EQ(countIn<FireballBurst>(shown().lowerEffects), 0) << "not under the shots";
    // A running total: the one burst counted after the dent and one more from the break.
    EXPECT_EQ(countIn<ShardBurst>(shown().upperEffects), 2);
    EXPECT_EQ(countIn<FireballBurst>(hostController().middleEffects), 0);
}

class SafeboxGlTest : public GlScreenTest<SafeboxShowTest> {};

TEST_F(SafeboxGlTest, TheBreakIsDrawn)
{
    Safebox* box = spawnBox();
    step(30);
    strike(*box, box->maxHealth);
    // Few enough frames that fireballs are still in the list when the picture is drawn, as the
    // last check confirms.
    step(8);
    const std::vector<uint32_t> pixels = draw(screens());
    keep(pixels, "safebox-break");
    EXPECT_GT(countIn<FireballBurst>(shown().middleEffects), 0);
}

}  // namespace
