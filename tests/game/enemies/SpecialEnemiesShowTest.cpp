#include "EnemyScene.h"

#include "engine/media/Sound.h"
#include "engine/object/ResourceManager.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/FloatingText.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/SoundGroup.h"
#include "game/enemies/Droid.h"
#include "game/enemies/Eggshell.h"
#include "game/enemies/Feather.h"
#include "game/enemies/Football.h"
#include "game/enemies/FoodBubble.h"
#include "game/enemies/Vexling.h"
#include "game/frontend/SoloGameFixture.h"
#include "game/weapons/BulletBolt.h"

#include <functional>
#include <limits>
#include <typeinfo>
#include <string>
#include <vector>

namespace {

constexpr double NEVER = -1000;

// Special enemies in the middle of the solo game, struck and killed by the
// host; the client presents them, the host shows and sounds nothing.
class SpecialEnemiesShowTest : public SoloGameTest {
protected:
    template <class T>
    T* spawn(const std::function<void(T&)>& construct, float x = 0, float y = 100)
    {
        RoleScope scope(*solo->server);
        T* enemy = createRegistered<T>();
        construct(*enemy);
        enemy->rpc_local_netPostReplicate();
        enemy->rpc_local_netPostInitialState();
        hostController().enemies->rpc_local_addChild(enemy);
        if (enemy->navigator)
            enemy->navigator->rpc_local_jumpTo(x, y, Unsent(0), 0.0f, static_cast<GameObject*>(nullptr));
        return enemy;
    }
    // Damage that takes that much health off at the game's difficulty: no
    // special enemy is weak to crashes or resists them.
    void strike(GameObject& target, int32_t amount, int32_t kind = DAMAGE_CRASH)
    {
        RoleScope scope(*solo->server);
        auto* circle = static_cast<CollisionCircle*>(target.circles.firstChild);
        circle->rpc_local_takeDamage(nullptr, amount * (hostController().difficulty + 1), kind, target.position.x,
                                     target.position.y, Unsent(target.position.z));
    }
    void onHost(const std::function<void()>& script)
    {
        RoleScope scope(*solo->server);
        script();
    }
    // The effects of the class or its subclasses in the list.
    template <class T>
    static std::vector<const T*> allIn(const OxaBase* list)
    {
        std::vector<const T*> found;
        for (const BasicLink* link = list->firstChild; link; link = link->next)
            if (const auto* effect = dynamic_cast<const T*>(static_cast<const OxaBase*>(link)))
                found.push_back(effect);
        return found;
    }
    template <class T>
    static int countIn(const OxaBase* list)
    {
        return int(allIn<T>(list).size());
    }
    GameController& shown() { return *HeadlessGame::rootOf(*solo->client)->gameController; }

    // A sound or a sound group by name, forgotten as played.
    void forget(const std::vector<std::u16string>& names)
    {
        for (const std::u16string& name : names) {
            OxaBase* found = engine->resourceManager->find(true, name);
            if (auto* sound = dynamic_cast<Sound*>(found))
                sound->lastPlayTime = NEVER;
            else if (auto* group = dynamic_cast<SoundGroup*>(found))
                group->lastPickTime = NEVER;
            else
                ADD_FAILURE() << "no sound " << std::string(name.begin(), name.end());
        }
    }
    // The names among these that played since they were forgotten.
    std::vector<std::u16string> played(const std::vector<std::u16string>& names)
    {
        std::vector<std::u16string> result;
        for (const std::u16string& name : names) {
            OxaBase* found = engine->resourceManager->find(true, name);
            const auto* sound = dynamic_cast<Sound*>(found);
            const auto* group = dynamic_cast<SoundGroup*>(found);
            if ((sound && sound->lastPlayTime != NEVER) || (group && group->lastPickTime != NEVER))
                result.push_back(name);
        }
        return result;
    }
    // Runs the action and returns which of the sounds it played.
    std::vector<std::u16string> soundsOf(const std::vector<std::u16string>& names, const std::function<void()>& act,
                                         int frames = 2)
    {
        forget(names);
        act();
        step(frames);
        return played(names);
    }
    // The effects lists of the presenting client and of the host.
    int shownAbove() { return shown().upperEffects->countChildren(); }
    int hostAbove() { return hostController().upperEffects->countChildren(); }
};

using Names = std::vector<std::u16string>;

// A droid's first hit past half health throws debris with a clank; later
// hits only ricochet; its death vents green and explodes.
TEST_F(SpecialEnemiesShowTest, DroidsShowHitsStagesAndDeath)
{
    auto* droid = spawn<DroidA>([](DroidA& d) { d.rpc_local_construct(); });
    step(10);
    const Names all = {u"ricochets", u"impactMetal2s", u"explosionMetals"};
    EXPECT_EQ(soundsOf(all, [&] { strike(*droid, 500); }), (Names{u"ricochets"}));
    EXPECT_EQ(countIn<DebrisBurst>(shown().upperEffects), 0);
    EXPECT_EQ(soundsOf(all, [&] { strike(*droid, 600); }), (Names{u"ricochets", u"impactMetal2s"}));
    EXPECT_EQ(countIn<DebrisBurst>(shown().upperEffects), 1);
    EXPECT_EQ(soundsOf(all, [&] { strike(*droid, 2000); }), (Names{u"explosionMetals"}));
    EXPECT_EQ(countIn<VentBurst>(shown().upperEffects), 1);
    EXPECT_EQ(countIn<DebrisBurst>(shown().upperEffects), 2) << "High detail adds debris to the death";
    EXPECT_EQ(hostAbove(), 0);
}

// With the damage numbers unlocked a hit shows its damage as a red "-N";
// a hit that does no damage shows nothing, nor does the host.
TEST_F(SpecialEnemiesShowTest, HitsShowTheirDamageInRedWhenUnlocked)
{
    constexpr int DAMAGE_NUMBERS = 1;
    for (const bool bUnlocked : {false, true}) {
        SCOPED_TRACE(bUnlocked);
        shown().unlockables[DAMAGE_NUMBERS] = bUnlocked;
        hostController().unlockables[DAMAGE_NUMBERS] = true;
        auto* droid = spawn<DroidA>([](DroidA& d) { d.rpc_local_construct(); });
        auto* bubble = spawn<FoodBubble>([](FoodBubble& b) { b.rpc_local_construct(1); }, 200, 100);
        step(10);
        const int before = countIn<FloatingText>(shown().upperEffects);
        strike(*bubble, 100);
        strike(*droid, 500);
        step(2);
        EXPECT_EQ(countIn<FloatingText>(hostController().upperEffects), 0);
        if (!bUnlocked) {
            EXPECT_EQ(countIn<FloatingText>(shown().upperEffects), before);
            continue;
        }
        ASSERT_EQ(countIn<FloatingText>(shown().upperEffects), before + 1);
        const FloatingText* text = nullptr;
        for (const FloatingText* each : allIn<FloatingText>(shown().upperEffects))
            text = each->text == u"-500" ? each : text;
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->color, 0xFFFF0000u);
        EXPECT_NEAR(text->position.x, droid->position.x, 1.0f);
    }
}

TEST_F(SpecialEnemiesShowTest, ADroidBZapsAsItFires)
{
    spawn<DroidB>([](DroidB& d) { d.rpc_local_construct(); });
    step(10);
    // Looked for in every frame: a ship flying in below may take a bolt
    // within moments of its firing.
    bool bBoltSeen = false;
    EXPECT_EQ(soundsOf({u"zap3"},
                       [&] {
                           for (int frame = 0; frame < 200 && !bBoltSeen; ++frame) {
                               step(1);
                               bBoltSeen = countIn<BulletBolt>(shown().enemyShots) > 0;
                           }
                       },
                       0),
              (Names{u"zap3"}));
    EXPECT_TRUE(bBoltSeen);
}

// Each crack sounds lower than the one before it.
TEST(EggshellCrackTest, TheFirstCrackSoundsHighestAndTheLastLowest)
{
    const struct {
        int32_t stage, stages;
        float offset;
    } cases[] = {{1, 4, 0.15f}, {2, 4, -0.05f}, {3, 4, -0.25f}, {1, 2, 0.15f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Eggshell::crackPitchOffset(c.stage, c.stages), c.offset, 1e-6f) << c.stage << "/" << c.stages;
}

TEST_F(SpecialEnemiesShowTest, AnEggshellCracksAndBreaks)
{
    auto* shell = spawn<Eggshell>([](Eggshell& e) { e.rpc_local_construct(1.0f, 0); });
    step(10);
    ASSERT_GT(shell->numDamageStages, 2);
    const Names all = {u"yolkCracks", u"eggShellCrack", u"eggShellBreak"};
    const int32_t stageHealth = shell->maxHealth / shell->numDamageStages;
    EXPECT_EQ(soundsOf(all, [&] { strike(*shell, stageHealth + 1); }), (Names{u"yolkCracks", u"eggShellCrack"}));
    EXPECT_EQ(soundsOf(all, [&] { strike(*shell, shell->maxHealth); }), (Names{u"eggShellBreak"}));
    EXPECT_EQ(countIn<DebrisBurst>(shown().upperEffects), 1);
    EXPECT_EQ(hostAbove(), 0);
}

// Weapon fire knocks a feather with a thud; damage of no weapon kind (a
// super weapon's) kills it in a white flare.
TEST_F(SpecialEnemiesShowTest, AFeatherThudsWhenKnockedAndFlaresWhenKilled)
{
    auto* feather = spawn<Feather>([](Feather& f) { f.rpc_local_construct(0, 100, Unsent(0), 10, 0, 1.0f, 0); });
    step(10);
    EXPECT_EQ(soundsOf({u"featherImpact"}, [&] { strike(*feather, 100); }), (Names{u"featherImpact"}));
    const int before = shownAbove();
    strike(*feather, 100, DAMAGE_ENEMY_SHOT);
    step(2);
    EXPECT_EQ(countIn<FlareSprite>(shown().upperEffects), 1);
    EXPECT_GT(shownAbove(), before);
    EXPECT_EQ(hostAbove(), 0);
}

TEST_F(SpecialEnemiesShowTest, AFoodBubbleGlopsAtEveryHit)
{
    auto* bubble = spawn<FoodBubble>([](FoodBubble& b) { b.rpc_local_construct(4); });
    step(10);
    for (int hit = 0; hit < 2; ++hit)
        EXPECT_EQ(soundsOf({u"bubbleGlop"}, [&] { strike(*bubble, 100); }), (Names{u"bubbleGlop"})) << hit;
}

// Kicked between two droids, the ball thumps; when its holder goes it pops
// in smoke.
TEST_F(SpecialEnemiesShowTest, AFootballThumpsAtEachKickAndPopsInSmoke)
{
    auto* first = spawn<DroidA>([](DroidA& d) { d.rpc_local_construct(); }, -100, 100);
    auto* second = spawn<DroidA>([](DroidA& d) { d.rpc_local_construct(); }, 100, 100);
    auto* ball = spawn<Football>([](Football& f) { f.rpc_local_construct(0.25f, 0.25f, 0.5f, 0, 20, Unsent(0)); });
    onHost([&] {
        ball->rpc_local_addTeammate(static_cast<Enemy*>(first));
        ball->rpc_local_addTeammate(static_cast<Enemy*>(second));
    });
    EXPECT_EQ(soundsOf({u"footballKick"}, [] {}, 30), (Names{u"footballKick"}));
    const int smokeBefore = countIn<SmokeBurst>(shown().upperEffects);
    EXPECT_EQ(soundsOf({u"pop"}, [&] { strike(*second, 1 << 20); strike(*first, 1 << 20); }, 4), (Names{u"pop"}));
    EXPECT_EQ(countIn<SmokeBurst>(shown().upperEffects), smokeBefore + 1);
    EXPECT_EQ(countIn<SmokeBurst>(hostController().upperEffects), 0);
}

// An alien zaps as it drops its shot and bursts into squares.
TEST_F(SpecialEnemiesShowTest, AVexlingZapsAndBurstsIntoSquares)
{
    auto* alien = spawn<Vexling>([](Vexling& v) { v.rpc_local_construct(1); });
    step(10);
    EXPECT_EQ(soundsOf({u"zapVexling"},
                       [&] {
                           onHost([&] {
                               alien->rpc_local_attack(alien->position.x, alien->position.y, Unsent(0), 0);
                           });
                       }),
              (Names{u"zapVexling"}));
    EXPECT_EQ(soundsOf({u"explosionVexling"}, [&] { strike(*alien, 1 << 20); }), (Names{u"explosionVexling"}));
    std::vector<const ParticleBurst*> squares;
    for (const ParticleBurst* burst : allIn<ParticleBurst>(shown().upperEffects))
        if (typeid(*burst) == typeid(ParticleBurst))
            squares.push_back(burst);
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(squares.front()->countChildren(), 16);
    EXPECT_EQ(hostAbove(), 0);
}

}  // namespace
