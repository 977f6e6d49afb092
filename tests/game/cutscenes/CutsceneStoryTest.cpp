/*
 * Plays the story cutscenes one at a time and checks, at chosen seconds, where the actors and the
 * camera are, which line is said, what music plays and when the scene ends. Each test starts its
 * scene through play, carries it forward to rising marks with runTo or step, and closes with
 * expectFinishesAt, after which the scene is not read again. Expected positions on a curve are
 * worked out from scene.time as it stands after runTo, so both sides of a comparison belong to the
 * same frame. The current track lives in the audio engine, outside the scene, so tests that need
 * one playing beforehand set it ahead of play.
 */
#include "engine/app/Oxa.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/Skin.h"
#include "engine/media/SoundStream.h"
#include "game/cutscenes/CutsceneBurgerHQ.h"
#include "game/cutscenes/CutsceneDialogue.h"
#include "game/cutscenes/CutsceneEggCity.h"
#include "game/cutscenes/CutsceneEnterBlackHole.h"
#include "game/cutscenes/CutsceneExitBlackHole.h"
#include "game/cutscenes/CutsceneMilkyWay.h"
#include "game/cutscenes/CutscenePortal.h"
#include "game/cutscenes/CutscenePortalRun.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneReturnToGromletGalaxy.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneSolarSystem.h"
#include "game/cutscenes/CutsceneSpaceBurger.h"
#include "game/cutscenes/CutsceneSplitUp.h"
#include "game/cutscenes/CutsceneSupernova.h"
#include "game/cutscenes/CutsceneStoryFixture.h"
#include "game/cutscenes/CutsceneWingman.h"
#include "game/cutscenes/CutsceneZadIzavLeaves.h"
#include "game/effects/EnergyPull.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/SpriteEffects.h"
#include "game/effects/Starfield.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace storytest;

constexpr float PI = 3.14159265f;
// The text colour expected on the companion's bubbles in the wingman scene. The first farewell
// bubble there is checked not to have it, which tells the two speakers apart.
constexpr uint32_t ALTERNATE_TEXT = 0xFFFF8000;

// The scenes between the star systems: each is checked at the moments its
// story turns on, stepped at 60 frames a second.
class CutsceneStoryScenesTest : public CutsceneStoryTest {
protected:
    // The bubble stands on that side of its speaker.
    static ::testing::AssertionResult saysOnSide(const CutsceneShip* actor, TextId id, bool bLeft)
    {
        // Null when there is no actor, or when its bubble link holds nothing or something other
        // than a SpeechBubble.
        const SpeechBubble* bubble = bubbleOf(actor);
        // Returning early passes on the precise reason from says, and also guards the next check:
        // says fails on a null bubble, so the scale is read only from one that exists.
        if (::testing::AssertionResult said = says(bubble, id); !said)
            return said;
        // A negative x scale mirrors the bubble, which counts as the left side. A scale of -1
        // passes with bLeft true and fails with it false.
        if ((bubble->scale.x < 0) != bLeft)
            return ::testing::AssertionFailure() << "the bubble stands on the other side";
        return ::testing::AssertionSuccess();
    }

    // How far a heading lies from another, the short way round.
    static float turnBetween(float heading, float other) { return std::fabs(std::remainder(heading - other, 2 * PI)); }

    // Looked up by name on each call. The cast is unchecked, so the resource under this name has
    // to be a SoundStream.
    static SoundStream* theme() { return static_cast<SoundStream*>(cutscene::findResource(u"musicTheme")); }
    // Null stands for silence, which is how the tests recognise a finished fade. The base pointer
    // type lets the result be compared both with theme() and with a plain findResource result.
    OxaBase* currentMusic() { return engine->audio->currentMusic; }
};

// Follows the companion's approach, the long talk and the joint departure. The flights are checked
// at their ends, and the approach also halfway, where an eased flight and a linear one differ
// clearly.
TEST_F(CutsceneStoryScenesTest, TheWingmanCatchesUpTalksAndFliesOffWithTheHero)
{
    auto& scene = play(new CutsceneWingman);
    EXPECT_EQ(scene.music, nullptr) << "the map's theme plays on";
    EXPECT_EQ(propsOf<Starfield>(*scene.stage).size(), 1u);
    EXPECT_EQ(propsOf<CutsceneSun>(*scene.stage).size(), 2u);
    CutsceneShip& hero = *scene.firstActor;
    CutsceneShip& companion = *scene.secondActor;
    ASSERT_NE(dynamic_cast<CutsceneZadIzavShip*>(&companion), nullptr);
    EXPECT_EQ(hero.thrust.value, 0.25f);
    EXPECT_EQ(hero.thrust.rate, 0.5f);
    EXPECT_EQ(companion.position, Vec3(-1200, 0, 0));
    EXPECT_EQ(cameraOf(scene), Vec3(0, 0, -400));

    runTo(scene, 2.05);
    EXPECT_TRUE(saysOnSide(&hero, TextId::CUTSCENEWINGMAN1, false));
    runTo(scene, 4.5);
    // Progress through the five-second approach that begins at 2. At 4.5 it is 0.5, the eased
    // share is 1 - 0.25 = 0.75 and x is about -450; a linear flight would be at -700.
    const double f = (scene.time - 2) / 5;
    EXPECT_NEAR(companion.position.x, -1200 + 1000 * (1 - (1 - f) * (1 - f)), 0.5) << "eased out";
    runTo(scene, 7.05);
    EXPECT_NEAR(companion.position.x, -200, 0.5);
    EXPECT_EQ(companion.thrust.to, 0.25f);
    EXPECT_TRUE(saysOnSide(&companion, TextId::CUTSCENEWINGMAN2, true));
    EXPECT_EQ(bubbleOf(&companion)->textColour, ALTERNATE_TEXT);
    runTo(scene, 9.6);
    // The tolerance of 0.03 radians is about 1.7 degrees either way. Because turnBetween measures
    // the short way round, a heading of -PI passes as well as PI.
    EXPECT_LT(turnBetween(hero.heading, PI), 0.03) << "turned about";
    runTo(scene, 17.1);
    // Halfway between the hero at 0 and the companion at -200, so that both are framed.
    EXPECT_NEAR(cameraOf(scene).x, -100, 0.5);
    runTo(scene, 128.05);
    EXPECT_TRUE(saysOnSide(&companion, TextId::CUTSCENEWINGMAN32, true));
    // This mark and the next close in on 130 from both sides: the hero has to be exactly at rest
    // just before it, and turned and at full thrust just after.
    runTo(scene, 129.98);
    EXPECT_EQ(hero.position, Vec3(0, 0, 0)) << "still before setting off";
    runTo(scene, 130.05);
    EXPECT_LT(turnBetween(hero.heading, 0), 0.03) << "turned back to +x";
    EXPECT_EQ(hero.thrust.to, 1.0f);
    runTo(scene, 134.05);
    EXPECT_NEAR(hero.position.x, 1000, 0.5);
    EXPECT_NEAR(companion.position.x, 1000, 0.5);
    // This bubble is looked up as the last one on the stage instead of through an actor's link, so
    // its place and its mirroring are checked directly. The ASSERT that follows also stops the
    // test on a null bubble before it is dereferenced.
    const SpeechBubble* farewell = lastBubble(scene);
    ASSERT_TRUE(says(farewell, TextId::CUTSCENEWINGMAN33));
    EXPECT_EQ(farewell->position, Vec3(280, 70, 0));
    EXPECT_EQ(farewell->scale.x, -1);
    EXPECT_NE(farewell->textColour, ALTERNATE_TEXT);
    runTo(scene, 137.05);
    ASSERT_TRUE(says(lastBubble(scene), TextId::CUTSCENEWINGMAN34));
    EXPECT_EQ(lastBubble(scene)->textColour, ALTERNATE_TEXT);
    // The helper runs to 141.97, where the scene must still be on top with the fade target at 1,
    // and then steps four frames, to about 142.04, by which time it must be gone.
    expectFinishesAt(scene, 142);
}


// The wreck hangs over the stage and keeps turning after its drift ends.
TEST_F(CutsceneStoryScenesTest, TheCrabWreckDriftsByWhileTheTwoDecideToSplitUp)
{
    auto& scene = play(new CutsceneSplitUp);
    EXPECT_EQ(scene.music, nullptr);
    EXPECT_EQ(after(scene.textLayer), scene.wreck) << "over the stage, under nothing";
    ASSERT_NE(scene.wreck->pSkin, nullptr);
    CutsceneShip& hero = *scene.firstActor;
    CutsceneShip& companion = *scene.secondActor;
    EXPECT_EQ(hero.position, Vec3(0, -120, 0));
    EXPECT_FLOAT_EQ(hero.heading, PI / 8);
    runTo(scene, 6.05);
    EXPECT_TRUE(saysOnSide(&hero, TextId::CUTSCENESPLITUP1, false));
    runTo(scene, 22.05);
    EXPECT_NEAR(companion.position.x, -200, 0.5);
    EXPECT_EQ(companion.thrust.to, 0.25f);
    EXPECT_TRUE(saysOnSide(&companion, TextId::CUTSCENESPLITUP5, false));
    runTo(scene, 29.6);
    EXPECT_LT(turnBetween(hero.heading, PI), 0.03);
    runTo(scene, 32);
    // Progress of the wreck's sixty-second drift, which starts at 2. At 32 it is 0.5: x is 440 -
    // 320 = 120 and y is 144, both linear, while the scale is eased out to 1.25 - 0.75 * 0.75 =
    // 0.6875.
    const auto f = float((scene.time - 2) / 60);
    EXPECT_NEAR(scene.wreck->position.x, 440 - 640 * f, 0.1);
    EXPECT_NEAR(scene.wreck->position.y, 288 * f, 0.1);
    EXPECT_NEAR(scene.wreck->scale.x, 1.25f - 0.75f * (1 - (1 - f) * (1 - f)), 1e-3);
    // The wreck turns by one radian a second counted from the start of the scene, not from the
    // start of the drift, so the angle equals the scene clock.
    EXPECT_NEAR(scene.wreck->rotation.z, scene.time, 1e-3);
    runTo(scene, 64.05);
    EXPECT_TRUE(saysOnSide(&hero, TextId::CUTSCENESPLITUP15, false));
    // The drift is over at 62, so its progress has to stay at 1: x rests at 440 - 640 = -200 and
    // the scale at 1.25 - 0.75 = 0.5. The rotation is not tied to that progress and goes on.
    EXPECT_NEAR(scene.wreck->position.x, -200, 0.1) << "drifted to its end";
    EXPECT_NEAR(scene.wreck->scale.x, 0.5f, 1e-3);
    EXPECT_NEAR(scene.wreck->rotation.z, scene.time, 1e-3) << "still turning";
    runTo(scene, 70.05);
    EXPECT_LT(turnBetween(companion.heading, PI), 0.03);
    EXPECT_LT(turnBetween(hero.heading, PI / 8), 0.03);
    EXPECT_EQ(hero.thrust.to, 1.0f);
    runTo(scene, 72.5);
    // Progress of the hero's five-second departure from 70, squared below because the flight eases
    // in. At 72.5 the square is 0.25, giving x of about 185 and y of about -43.5.
    const auto g = float((scene.time - 70) / 5);
    // The two factors are 800 times the cosine and the sine of PI / 8, so the hero covers 800
    // units along the heading he had at the start.
    EXPECT_NEAR(hero.position.x, 739.1 * g * g, 0.5) << "off along his first heading";
    EXPECT_NEAR(hero.position.y, -120 + 306.1 * g * g, 0.5);
    // Just short of the end, so the companion's flight and the music fade must both be complete
    // while the scene still plays.
    runTo(scene, 74.98);
    EXPECT_NEAR(companion.position.x, -480, 0.5);
    EXPECT_EQ(currentMusic(), nullptr) << "the theme faded out with the picture";
    expectFinishesAt(scene, 75);
}

// Checks the slow opening, the quick run of directions and the long goodbye. Unlike the scenes
// that fade to silence, this one has to leave its theme playing after it ends.
TEST_F(CutsceneStoryScenesTest, TheCompanionRattlesOffTheWayFasterAndFasterAndLeaves)
{
    auto& scene = play(new CutsceneZadIzavLeaves);
    EXPECT_EQ(scene.music, theme());
    EXPECT_EQ(currentMusic(), theme());
    EXPECT_EQ(cameraOf(scene).x, -1200);
    ASSERT_EQ(propsOf<CutsceneSun>(*scene.stage).size(), 1u);
    CutsceneShip& hero = *scene.firstActor;
    CutsceneShip& companion = *scene.secondActor;
    EXPECT_EQ(companion.position, Vec3(1200, -120, 0));
    EXPECT_FLOAT_EQ(companion.heading, PI);
    runTo(scene, 10.2);
    EXPECT_NEAR(hero.position.x, 0, 0.5);
    EXPECT_NEAR(cameraOf(scene).x, 0, 0.5);
    EXPECT_EQ(hero.thrust.to, 0.25f);
    runTo(scene, 17.15);
    EXPECT_NEAR(companion.position.x, 200, 0.5);
    EXPECT_EQ(companion.position.y, 0);
    // Midway between the hero at 0 and the companion at 200, the same framing rule as in the
    // wingman scene.
    EXPECT_NEAR(cameraOf(scene).x, 100, 0.5);
    EXPECT_TRUE(saysOnSide(&companion, TextId::CUTSCENEZADIZAVLEAVES2, false));
    runTo(scene, 93.65);
    EXPECT_TRUE(saysOnSide(&companion, TextId::CUTSCENEZADIZAVLEAVES26, false));

    runTo(scene, 94.4);
    EXPECT_TRUE(saysOnSide(&companion, TextId::CUTSCENEZADIZAVLEAVES27, false)) << "the directions rattled off";
    runTo(scene, 94.9);
    EXPECT_TRUE(saysOnSide(&companion, TextId::CUTSCENEZADIZAVLEAVES28, false));
    runTo(scene, 100.4);
    EXPECT_TRUE(saysOnSide(&companion, TextId::CUTSCENEZADIZAVLEAVES39, false)) << "the last of the run";
    runTo(scene, 121.9);
    EXPECT_LT(turnBetween(companion.heading, 0), 0.03) << "turned away";
    runTo(scene, 141.4);
    EXPECT_NEAR(companion.position.x, 600, 0.5);
    runTo(scene, 144.4);
    EXPECT_LT(turnBetween(hero.heading, PI), 0.03);
    runTo(scene, 146.4);
    EXPECT_LT(turnBetween(hero.heading, 0), 0.03);
    runTo(scene, 151.4);
    EXPECT_TRUE(saysOnSide(&hero, TextId::CUTSCENEZADIZAVLEAVES52, false));
    expectFinishesAt(scene, 156.35);
    EXPECT_EQ(currentMusic(), theme()) << "the theme plays on into the map";
}

// The glows are on the stage from the first frame with a scale of zero, so the test follows their
// size, not their presence: growing, full, and back to nothing.
TEST_F(CutsceneStoryScenesTest, TheBurgerGlowsInGloryUntilTheHeroIsTalkedOutOfEating)
{
    auto& scene = play(new CutsceneSpaceBurger);
    EXPECT_EQ(scene.music, nullptr);
    ASSERT_NE(scene.glowA, nullptr);
    ASSERT_NE(scene.glowB, nullptr);
    EXPECT_EQ(scene.glowA->scale.x, 0);
    // Siblings draw in list order, later ones on top. A glow whose next sibling is the first
    // burger sprite therefore lies directly beneath it.
    EXPECT_EQ(after(scene.glowB), propsOf<SpaceBurgerSprite>(*scene.stage).front()) << "glowing behind the burger";
    EXPECT_EQ(cameraOf(scene).x, -1600);
    CutsceneShip& hero = *scene.firstActor;
    runTo(scene, 10.15);
    EXPECT_NEAR(hero.position.x, -200, 0.5);
    EXPECT_NEAR(hero.position.y, -50, 0.5);
    EXPECT_NEAR(cameraOf(scene).x, -100, 0.5);
    EXPECT_TRUE(saysOnSide(&hero, TextId::CUTSCENESPACEBURGER1, true));
    runTo(scene, 18.35);
    // Progress of a half-second growth from 18.1; the factor 2 is one divided by that half second.
    // At 18.35 it is 0.5, so glowA stands at 1.25 and glowB at 0.75.
    const auto g = float(2 * (scene.time - 18.1));
    EXPECT_NEAR(scene.glowA->scale.x, 2.5f * g, 1e-3);
    EXPECT_NEAR(scene.glowB->scale.y, 1.5f * g, 1e-3);
    runTo(scene, 21.15);
    EXPECT_NEAR(scene.glowA->scale.x, 2.5f, 0.1f) << "in full glory";
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENESPACEBURGER4));
    runTo(scene, 22.7);
    EXPECT_NEAR(scene.glowA->scale.x, 0, 0.1f) << "put out";
    EXPECT_NEAR(scene.glowB->scale.x, 0, 0.1f);
    runTo(scene, 49.15);
    EXPECT_TRUE(saysOnSide(&hero, TextId::CUTSCENESPACEBURGER12, true));
    EXPECT_EQ(hero.thrust.to, 1.0f);
    runTo(scene, 52.1);
    // Progress of a six-second flight from 49.1, eased in by the square. At 52.1 it is 0.5 and the
    // square 0.25, so the hero is at about x 0 and y -97.5, a quarter of the way along.
    const auto f = float((scene.time - 49.1) / 6);
    EXPECT_NEAR(hero.position.x, -200 + 800 * f * f, 0.5) << "speeding off";
    EXPECT_NEAR(hero.position.y, -50 - 190 * f * f, 0.5);
    expectFinishesAt(scene, 57.1);
}

// The swarm pours out of the city only in its last fifteen seconds, three
// puppets at a time, and every puppet keeps flying at the hero.
TEST_F(CutsceneStoryScenesTest, TheEggCityLooksDownOnTheHeroAndItsSwarmPoursOut)
{
    auto& scene = play(new CutsceneEggCity);
    EXPECT_EQ(scene.music, theme());
    // These two checks fix the drawing order from the text layer up: first the city, then the
    // swarm over it.
    EXPECT_EQ(after(scene.textLayer), scene.city);
    EXPECT_EQ(after(scene.city), scene.swarm);
    ASSERT_NE(scene.city->pSkin, nullptr);
    EXPECT_FLOAT_EQ(scene.city->rotation.z, PI / 8);
    EXPECT_EQ(propsOf<EnergyPull>(*scene.stage).size(), 1u);
    CutsceneShip& hero = *scene.firstActor;
    EXPECT_EQ(hero.position, Vec3(-2000, 0, 0));
    runTo(scene, 5);
    // The height swings by 4 around 120 with the cosine of the scene time. At 5 seconds the cosine
    // is about 0.28, so y is about 121.1; a clock started later would give another phase.
    EXPECT_FLOAT_EQ(scene.city->position.y, 120 + 4 * std::cos(float(scene.time))) << "bobbing on the scene clock";
    runTo(scene, 10.15);
    EXPECT_NEAR(cameraOf(scene).x, -1200, 0.5);
    runTo(scene, 25.15);
    EXPECT_NEAR(hero.position.x, 1600, 0.5);
    EXPECT_EQ(hero.thrust.to, 0.25f);
    runTo(scene, 26.65);
    EXPECT_LT(turnBetween(hero.heading, PI), 0.03) << "looks back";
    runTo(scene, 27.65);
    EXPECT_LT(turnBetween(hero.heading, 0), 0.03);
    runTo(scene, 33.15);
    EXPECT_TRUE(saysOnSide(&hero, TextId::CUTSCENEEGGCITY6, false));
    // An exact comparison, so even the first frame of the slide would fail it. The city has to
    // wait here until the line at 33.15 has begun.
    EXPECT_EQ(scene.cityBase.x, 3200) << "still out of sight";
    runTo(scene, 37.2);
    EXPECT_FLOAT_EQ(scene.cityBase.x, 2000) << "slid in";
    runTo(scene, 46.05);
    EXPECT_EQ(scene.swarm->firstChild, nullptr);

    // How far a puppet's home may lie from the city's centre at (2000, 120), as a share of half
    // the skin's size. A skin 400 wide gives 400 / 2 * 0.5 * 0.75 = 75 to either side.
    const float reachX = scene.city->pSkin->width / 2 * 0.5f * 0.75f;
    const float reachY = scene.city->pSkin->height / 2 * 0.5f * 0.75f;
    std::vector<CutscenePuppet*> seen;
    // Stepping one frame at a time lets each new batch be seen on its own; a longer jump could
    // take in several and break the count of three. The loop ends before 61.07, where
    // expectFinishesAt wants the scene still playing.
    while (scene.time < 61.0) {
        step();
        for (CutscenePuppet* puppet : propsOf<CutscenePuppet>(*scene.swarm)) {
            EXPECT_LE(std::fabs(puppet->home.x - 2000), reachX + 1e-3);
            EXPECT_LE(std::fabs(puppet->home.y - 120), reachY + 1e-3);
            // Recomputed from the hero's present position, so a puppet that aimed at where he once
            // stood would fail. With progress 0.5 the eased share is 0.25: the puppet is a quarter
            // of the way from its home and a quarter of full size.
            const Vec3 towards = Vec3::interpolate(puppet->home, hero.position, puppet->approachProgress, CURVE_QUADRATIC_IN);
            EXPECT_NEAR((puppet->basePosition - towards).length(), 0, 1e-3) << "following the hero";
            EXPECT_FLOAT_EQ(puppet->scale.x, puppet->approachProgress * puppet->approachProgress);
        }
        const std::vector<CutscenePuppet*> swarm = propsOf<CutscenePuppet>(*scene.swarm);
        // An empty swarm passes too, as before the first batch. Later on, a puppet that vanished
        // by itself would break the multiple of three.
        ASSERT_EQ(swarm.size() % 3, 0u);
        if (swarm.size() > seen.size()) {
            EXPECT_EQ(swarm.size(), seen.size() + 3) << "three at a time";
            // The older puppets must form the tail of the list in unchanged order, with the new
            // ones in front. With 3 seen and 6 present, the old three are compared with entries 3
            // to 5. Only the pointers are compared, nothing is read through them.
            EXPECT_TRUE(std::equal(seen.begin(), seen.end(), swarm.end() - ptrdiff_t(seen.size())))
                << "the newest behind the older";
        }
        // Kept on every frame, grown or not, so that the next comparison is with the frame just
        // before.
        seen = swarm;
    }
    // 300 to 450 puppets over some fifteen seconds in batches of three, which means a batch every
    // 0.1 to 0.15 seconds on average.
    EXPECT_GE(seen.size(), 3u * 100);
    EXPECT_LE(seen.size(), 3u * 150);
    expectFinishesAt(scene, 61.1);
}

TEST_F(CutsceneStoryScenesTest, AmongTheCityFragmentsTheCompanionSendsTheHeroIntoTheBlackHole)
{
    auto& scene = play(new CutsceneEnterBlackHole);
    EXPECT_EQ(scene.music, theme());
    const std::vector<CutsceneEggCityFragments*> fragments = propsOf<CutsceneEggCityFragments>(*scene.stage);
    ASSERT_EQ(fragments.size(), 16u);
    for (size_t i = 0; i < fragments.size(); ++i) {
        // Runs from 0 for the first fragment to 1 for the sixteenth, so size and speed rise evenly
        // with the index. Fragment 3 has u = 0.2, a scale of 0.6 and a speed of 26.
        const float u = float(i) / 15;
        // The distance of 1 leaves room for drift that has already begun: the fastest fragment
        // moves 50 units a second, or about 0.83 in one frame.
        EXPECT_NEAR((fragments[i]->position - Vec3(1400, 0, 0)).length(), 0, 1) << "drifting from the city";
        EXPECT_FLOAT_EQ(fragments[i]->scale.x, 0.5f + 0.5f * u);
        EXPECT_NEAR(fragments[i]->velocity.length(), 20 + 30 * u, 1e-3);
        // Keeps each direction within 45 degrees of straight left. For the slowest fragment, at
        // speed 20, the x velocity must be about -14.1 or less.
        EXPECT_LE(fragments[i]->velocity.x, -std::cos(PI / 4) * (20 + 30 * u) + 1e-3) << "drifting off to the left";
    }
    CutsceneShip& hero = *scene.firstActor;
    CutsceneShip& companion = *scene.secondActor;
    EXPECT_EQ(hero.position, Vec3(800, 0, 0));
    EXPECT_EQ(companion.position, Vec3(3200, 0, 0));
    EXPECT_EQ(cameraOf(scene).x, 800);
    runTo(scene, 3.15);
    EXPECT_TRUE(saysOnSide(&hero, TextId::CUTSCENEENTERBLACKHOLE1, false));
    runTo(scene, 11.15);
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENEENTERBLACKHOLE3));
    runTo(scene, 25.15);
    EXPECT_NEAR(companion.position.x, 1000, 0.5);
    EXPECT_NEAR(cameraOf(scene).x, 900, 0.5);
    EXPECT_TRUE(saysOnSide(&companion, TextId::CUTSCENEENTERBLACKHOLE6, false));
    runTo(scene, 63.15);
    EXPECT_NEAR(cameraOf(scene).x, 0, 0.5) << "a look at the black hole";
    runTo(scene, 67.15);
    EXPECT_NEAR(cameraOf(scene).x, 900, 0.5);
    runTo(scene, 104.2);
    // PI / 60 is one frame's share of a half turn spread over a second, so the heading may be one
    // such step short of PI.
    EXPECT_LT(turnBetween(hero.heading, PI), PI / 60 + 1e-3) << "turned on the last frame before the mark";
    runTo(scene, 111.15);
    EXPECT_TRUE(saysOnSide(&companion, TextId::CUTSCENEENTERBLACKHOLE28, false));
    EXPECT_EQ(hero.thrust.to, 1.0f);
    // The hero has left his place at 800 and is nearly shrunk away at x 0, where the camera took
    // its look at the black hole. About two seconds remain until the scene ends.
    runTo(scene, 116.05);
    EXPECT_NEAR(hero.position.x, 0, 1);
    EXPECT_NEAR(hero.position.y, 180, 1);
    EXPECT_LT(hero.scale.x, 0.05f) << "sucked in";
    expectFinishesAt(scene, 118.1);
}

TEST_F(CutsceneStoryScenesTest, TheHeroTumblesOutOfTheBlackHoleBesideADriftingSatellite)
{
    // The scene brings no music of its own, so a track is started before play. It has to be still
    // current at 39.15 and gone at 45.15, which shows that the scene itself fades what it found
    // playing.
    engine->audio->setMusic(theme());
    auto& scene = play(new CutsceneExitBlackHole);
    EXPECT_EQ(scene.music, nullptr);
    EXPECT_EQ(propsOf<Starfield>(*scene.stage).front()->style, Starfield::STYLE_GREEN);
    ASSERT_NE(scene.satellite->pSkin, nullptr);
    EXPECT_EQ(scene.satellite->position, Vec3(-1600, 0, 0));
    CutsceneShip& hero = *scene.firstActor;
    EXPECT_EQ(hero.thrust.value, 1.0f);
    EXPECT_EQ(cameraOf(scene).x, 400);
    runTo(scene, 5.6);
    // Progress of the five-second tumble from 3.1. At 5.6 it is 0.5 and the eased k is 0.75, so
    // the hero is at x 900 and at three quarters of his size.
    const auto f = float((scene.time - 3.1) / 5);
    const float k = 1 - (1 - f) * (1 - f);
    EXPECT_NEAR(hero.position.x, 1200 * k, 0.5);
    EXPECT_NEAR(hero.scale.x, k, 1e-3);
    // Ten full turns in all, eased like the flight, so he ends facing 0 again. At k = 0.75 the
    // angle is 15 PI, which turnBetween treats as PI whether or not the heading is kept wrapped.
    EXPECT_LT(turnBetween(hero.heading, 20 * PI * k), 0.01) << "tumbling";
    runTo(scene, 8.15);
    EXPECT_NEAR(hero.position.x, 1200, 0.5);
    EXPECT_NEAR(hero.scale.x, 1, 1e-3);
    EXPECT_LT(turnBetween(hero.heading, 0), 0.03);
    EXPECT_EQ(hero.thrust.to, 0.25f);
    EXPECT_NEAR(cameraOf(scene).x, 1200, 0.5);
    runTo(scene, 9.15);
    EXPECT_TRUE(saysOnSide(&hero, TextId::CUTSCENEEXITBLACKHOLE1, false));
    runTo(scene, 35.6);
    // Progress of the satellite's fifteen-second pass from 28.1, linear in every value. At 35.6 it
    // is 0.5: x 1500, y 24, scale 0.75 and a quarter turn.
    const auto g = float((scene.time - 28.1) / 15);
    EXPECT_NEAR(scene.satellite->position.x, 1800 - 600 * g, 0.1);
    EXPECT_NEAR(scene.satellite->position.y, -240 + 528 * g, 0.1);
    EXPECT_NEAR(scene.satellite->scale.x, 1 - 0.5f * g, 1e-3);
    EXPECT_NEAR(scene.satellite->rotation.z, PI * g, 1e-3);
    runTo(scene, 39.15);
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENEEXITBLACKHOLE7));
    EXPECT_EQ(currentMusic(), theme());
    runTo(scene, 45.15);
    EXPECT_EQ(currentMusic(), nullptr) << "the music fades with the picture";
    expectFinishesAt(scene, 47.1);
}

// A hero that leaves through a gate: the race, the six turns into it and
// what each scene says on the way.
struct PortalRun {
    // Goes into the trace of the loop, so a failed check tells which run it belongs to.
    const char* name;
    // Builds a new scene for each pass, handed straight to play. The lambdas return different
    // scene classes, which convert to the common base pointer.
    std::function<CutscenePortalRun*()> make;
    int style;
    // 0 for the dark energy pull.
    uint32_t portalColour;
    // Thrust at the start of the run. A value above 1 also turns on the check that it has come
    // down to 1 by 5.15.
    float thrust;
    // The second at which the opening line is due; the test looks 0.05 later, when the line must
    // be showing.
    double lineMark;
    // Decides where the line is looked for: the narrator's in the subtitle, the hero's in his
    // bubble.
    Speaker speaker;
    TextId line;
};

TEST_F(CutsceneStoryScenesTest, EachPortalRunRacesToItsGateAndSpinsIntoIt)
{
    // The supernova row alone has no portal colour and a thrust above 1, so it alone takes the
    // energy pull branch and the check of the falling thrust.
    const PortalRun runs[] = {
        {"vexling end", [] { return new CutsceneVexlingEnd; }, Starfield::STYLE_GREEN, 0xFF008000, 1, 2.1,
         Speaker::FIRST_RIGHT, TextId::CUTSCENEVEXLINGEND1},
        {"supernova end", [] { return new CutsceneSupernovaEnd; }, Starfield::STYLE_RED, 0, 10, 2.1,
         Speaker::FIRST_RIGHT, TextId::CUTSCENESUPERNOVAEND1},
        {"burger HQ intro", [] { return new CutsceneBurgerHQIntro; }, Starfield::STYLE_NORMAL, 0xFF8000FF, 1, 2.1,
         Speaker::NARRATOR, TextId::CUTSCENEBURGERHQ1INTRO},
        {"milky way intro", [] { return new CutsceneMilkyWayIntro; }, Starfield::STYLE_CYAN, 0xFF0080FF, 1, 1.1,
         Speaker::FIRST_RIGHT, TextId::CUTSCENEMILKYWAYINTRO1},
    };
    for (const PortalRun& run : runs) {
        SCOPED_TRACE(run.name);
        // Several scenes are played in one test, which works because each pass ends with
        // expectFinishesAt, so the previous scene has left the top before the next one starts.
        auto& scene = play(run.make());
        EXPECT_EQ(scene.music, theme());
        EXPECT_EQ(propsOf<Starfield>(*scene.stage).front()->style, run.style);
        if (run.portalColour) {
            ASSERT_NE(scene.portal, nullptr);
            EXPECT_EQ(scene.portal->color, run.portalColour);
            EXPECT_EQ(scene.portal->state, CutscenePortal::STATE_OPEN) << "open from the start";
            EXPECT_EQ(scene.portal->position, Vec3(3200, 0, 0));
        } else {
            EXPECT_EQ(scene.portal, nullptr);
            // Exactly one pull is required before front() is used, which needs a list that is not
            // empty. It has to stand at 3200, where the other runs have their portal.
            ASSERT_EQ(propsOf<EnergyPull>(*scene.stage).size(), 1u);
            EXPECT_EQ(propsOf<EnergyPull>(*scene.stage).front()->centre, Vec3(3200, 0, 0));
        }
        CutsceneShip* hero = scene.firstActor;
        EXPECT_EQ(hero->thrust.value, run.thrust);
        EXPECT_EQ(hero->position, Vec3(-1600, 0, 0));
        runTo(scene, run.lineMark + 0.05);
        if (run.speaker == Speaker::NARRATOR)
            EXPECT_TRUE(showsSubtitle(scene, run.line));
        else
            EXPECT_TRUE(saysOnSide(hero, run.line, false));
        runTo(scene, 4.1);
        // The race is timed from 0.1 and from x -400, not from the -1600 checked at the start. At
        // 4.1 it is half done with the hero at 1400, and it reaches the gate's 3200 at 8.1.
        EXPECT_NEAR(hero->position.x, -400 + 3600 * (scene.time - 0.1) / 8, 0.5) << "a straight race";
        if (run.thrust > 1) {
            runTo(scene, 5.15);
            EXPECT_FLOAT_EQ(hero->thrust.value, 1) << "down to one within two seconds";
        }
        runTo(scene, 7.6);
        // The square of the progress through the three-second spin from 6.1. At 7.6 it is 0.25, so
        // the scale is 0.75 and the angle -3 PI, out of six backward turns in all.
        const auto q = float((scene.time - 6.1) / 3) * float((scene.time - 6.1) / 3);
        EXPECT_NEAR(hero->scale.x, 1 - q, 1e-3);
        EXPECT_LT(turnBetween(hero->heading, -12 * PI * q), 1e-2) << "spinning into the gate";
        // The camera follows a cosine curve from 0 to 3200 over eight seconds of scene time, slow
        // at both ends. It passes 1600 at 4 and is at about 3180 at 7.6.
        EXPECT_NEAR(cameraOf(scene).x, 3200 * 0.5f * (1 - std::cos(PI * float(scene.time) / 8)), 1);
        runTo(scene, 9.15);
        // The scene gives up its actor here, so the hero pointer taken at the start of the pass is
        // not read from this point on.
        EXPECT_EQ(scene.firstActor, nullptr);
        EXPECT_TRUE(propsOf<CutsceneShip>(*scene.stage).empty()) << "the hero is gone";
        if (scene.portal) {
            EXPECT_EQ(scene.portal->state, CutscenePortal::STATE_CLOSING);
        }
        runTo(scene, 11.15);
        EXPECT_EQ(fadeTarget(), 1);
        expectFinishesAt(scene, 13.1);
    }
}

// Portal and hero are both missing when the scene opens and appear later, so each is fetched and
// asserted after its entrance. The second half follows the star from calm through ever faster
// bursts to the explosion.
TEST_F(CutsceneStoryScenesTest, TheHeroDropsOutBesideADyingStarThatRumblesFasterAndExplodes)
{
    engine->audio->setMusic(theme());
    auto& scene = play(new CutsceneSupernova);
    EXPECT_EQ(scene.music, nullptr) << "the map's music plays on";
    EXPECT_EQ(propsOf<Starfield>(*scene.stage).front()->style, Starfield::STYLE_RED);
    EXPECT_EQ(scene.star->position, Vec3(4000, 0, 0));
    EXPECT_EQ(scene.portal, nullptr);
    EXPECT_EQ(scene.firstActor, nullptr);
    runTo(scene, 1.15);
    ASSERT_NE(scene.portal, nullptr);
    EXPECT_TRUE(scene.portal->bMirrored);
    EXPECT_EQ(scene.portal->color, 0xFFCC0000);
    EXPECT_EQ(scene.portal->state, CutscenePortal::STATE_OPENING);
    runTo(scene, 4.6);
    CutsceneShip* hero = scene.firstActor;
    ASSERT_NE(hero, nullptr);
    // Progress of the three-second throw from 3.1, eased out into s. At 4.6 s is 0.75, so the hero
    // is at x 600 and at three quarters of his size.
    const auto p = float((scene.time - 3.1) / 3);
    const float s = 1 - (1 - p) * (1 - p);
    EXPECT_NEAR(hero->position.x, 800 * s, 0.5) << "thrown out of the portal";
    EXPECT_NEAR(hero->scale.x, s, 1e-3);
    // The angle starts six full turns back, at -12 PI, and unwinds to 0 as s reaches 1, so he
    // comes out of the spin facing along +x. At s = 0.75 it is -3 PI.
    EXPECT_LT(turnBetween(hero->heading, 12 * PI * (s - 1)), 1e-2);
    runTo(scene, 6.15);
    EXPECT_NEAR(hero->position.x, 800, 0.5);
    EXPECT_LT(turnBetween(hero->heading, 0), 0.03);
    EXPECT_EQ(scene.portal->state, CutscenePortal::STATE_CLOSING);
    EXPECT_NEAR(cameraOf(scene).x, 800, 0.5);
    runTo(scene, 8.15);
    EXPECT_TRUE(saysOnSide(hero, TextId::CUTSCENESUPERNOVA1, false));
    runTo(scene, 19.15);
    EXPECT_NEAR(cameraOf(scene).x, 4000, 0.5) << "a look at the star";
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENESUPERNOVA3));
    EXPECT_TRUE(propsOf<CutsceneLightShard>(*scene.star).empty()) << "calm until the rumble";
    runTo(scene, 23.15);
    EXPECT_EQ(propsOf<CutsceneLightShard>(*scene.star).size(), 1u) << "the first burst after a second";
    // The first gap between bursts may lie anywhere from 0.75 to 2 seconds, so the test checks a
    // range. By 111.5 the gap must have closed to 0.1.
    EXPECT_GE(scene.burstInterval, 0.75);
    EXPECT_LE(scene.burstInterval, 2.0);
    // The shake lasts exactly as long as the gap between bursts, so the two values have to change
    // together.
    EXPECT_EQ(scene.blendingCamera()->shakeDuration, scene.burstInterval);
    runTo(scene, 59.15);
    EXPECT_TRUE(saysOnSide(hero, TextId::CUTSCENESUPERNOVA11, false));
    runTo(scene, 104.15);
    EXPECT_NEAR(cameraOf(scene).x, 4000, 0.5);
    runTo(scene, 111.5);
    EXPECT_NEAR(scene.burstInterval, 0.1, 1e-9) << "bursts every tenth of a second at the end";
    EXPECT_NEAR(scene.blendingCamera()->shakeAmplitude, 0.1, 1e-3);
    // No ring at 111.5 and three at 112.15 pin the explosion between the two marks.
    EXPECT_TRUE(propsOf<ExpandingRing>(*scene.stage).empty());
    runTo(scene, 112.15);
    const std::vector<ExpandingRing*> rings = propsOf<ExpandingRing>(*scene.stage);
    ASSERT_EQ(rings.size(), 3u);
    // The mask drops the top byte, which changes while the ring fades, and compares the remaining
    // colour bytes.
    EXPECT_EQ(rings[0]->color & 0xFFFFFF, 0xFF8000u) << "fading as it grows";
    EXPECT_EQ(rings[2]->color & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(rings[1]->position, Vec3(4000, 0, 0));
    ASSERT_EQ(propsOf<FlashSprite>(*scene.stage).size(), 1u);
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENESUPERNOVA24));
    // Taken just after the explosion as an upper limit. Old shards may disappear by 113, but at a
    // burst every tenth of a second that span would add about eight if the bursts went on.
    const size_t shards = propsOf<CutsceneLightShard>(*scene.star).size();
    runTo(scene, 113);
    EXPECT_LE(propsOf<CutsceneLightShard>(*scene.star).size(), shards) << "no bursts after the explosion";
    runTo(scene, 115.15);
    EXPECT_EQ(currentMusic(), nullptr) << "the music fades with the picture";
    expectFinishesAt(scene, 116.1);
}

TEST_F(CutsceneStoryScenesTest, BackInTheGromletGalaxyASwarmOfPuppetsClosesInOnTheHero)
{
    engine->audio->setMusic(theme());
    auto& scene = play(new CutsceneReturnToGromletGalaxy);
    EXPECT_EQ(scene.music, nullptr);
    const std::vector<Renderable*> props = propsOf<Renderable>(*scene.stage);
    ASSERT_GE(props.size(), 2u);
    EXPECT_EQ(props[1]->position, Vec3(800, 0, 0)) << "the planet";
    EXPECT_NE(props[1]->pSkin, nullptr);
    // Fixes the drawing order by position among the stage's children: the swarm at 2 and the hero
    // at 3, so the puppets pass beneath him.
    EXPECT_EQ(indexOf(*scene.stage, scene.puppets), 2) << "over the planet";
    EXPECT_EQ(indexOf(*scene.stage, scene.firstActor), 3) << "under the hero";
    CutsceneShip& hero = *scene.firstActor;
    EXPECT_EQ(hero.thrust.value, 0.25f);
    runTo(scene, 3.6);
    // Progress of the three-second tumble from 2.1, eased out into s. At 3.6 s is 0.75, so x is
    // -440 + 630 = 190.
    const auto p = float((scene.time - 2.1) / 3);
    const float s = 1 - (1 - p) * (1 - p);
    EXPECT_NEAR(hero.position.x, -440 + 840 * s, 0.5) << "tumbling out";
    EXPECT_NEAR(hero.scale.x, s, 1e-3);
    runTo(scene, 5.15);
    EXPECT_NEAR(hero.position.x, 400, 0.5);
    EXPECT_TRUE(saysOnSide(&hero, TextId::CUTSCENERETURNTOGROMLETGALAXY1, false));
    runTo(scene, 19.15);
    EXPECT_NEAR(cameraOf(scene).x, 600, 0.5);
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENERETURNTOGROMLETGALAXY5));
    runTo(scene, 35.05);
    EXPECT_EQ(scene.puppets->firstChild, nullptr) << "no swarm yet";
    runTo(scene, 42);
    const std::vector<CutscenePuppet*> puppets = propsOf<CutscenePuppet>(*scene.puppets);
    // Also protects the indexing below, which reads the first two entries and the last.
    ASSERT_GE(puppets.size(), 100u);
    EXPECT_EQ(puppets.size() % 2, 0u) << "two at a time";
    // The puppets of a pair start from the same home, so a pair is recognised by equal homes at
    // the front of the list.
    EXPECT_EQ(puppets[0]->home, puppets[1]->home);
    for (const CutscenePuppet* puppet : puppets) {
        // Homes lie within 50 units of the planet's centre; the extra 0.01 is room for rounding.
        EXPECT_LE((puppet->home - Vec3(800, 0, 0)).length(), 50.01f) << "rising by the planet";
        EXPECT_NEAR(puppet->scale.x, puppet->approachProgress * puppet->approachProgress, 1e-5);
        EXPECT_LE(std::fabs(puppet->rotation.z), PI / 8 + 1e-5);
        EXPECT_GE(puppet->approachSpeed, 0.75 / 15);
        EXPECT_LE(puppet->approachSpeed, 1.0 / 15);
    }
    // The last entry has been under way longest, so it shows the approach most clearly; a newly
    // added puppet would still be close to its home.
    const CutscenePuppet& oldest = *puppets.back();
    EXPECT_GT(oldest.approachProgress, 0.3f);
    const Vec3 expected = Vec3::interpolate(oldest.home, hero.position, oldest.approachProgress, CURVE_QUADRATIC_IN);
    EXPECT_NEAR((oldest.basePosition - expected).length(), 0, 0.01) << "closing in on the hero";
    runTo(scene, 43.15);
    EXPECT_TRUE(saysOnSide(&hero, TextId::CUTSCENERETURNTOGROMLETGALAXY9, false));
    runTo(scene, 47.15);
    EXPECT_EQ(currentMusic(), nullptr);
    expectFinishesAt(scene, 48.1);
}

TEST_F(CutsceneStoryScenesTest, AtTheBurgerHeadquartersASupplyDroidWatchesTheFoodPopAndLeaves)
{
    auto& scene = play(new CutsceneBurgerHQ);
    EXPECT_EQ(scene.music, nullptr);
    EXPECT_EQ(propsOf<Starfield>(*scene.stage).front()->style, Starfield::STYLE_CYAN);
    EXPECT_EQ(propsOf<CutsceneSun>(*scene.stage).front()->position, Vec3(-2000, 0, 0));
    const std::vector<SpaceBurgerSprite*> burgers = propsOf<SpaceBurgerSprite>(*scene.stage);
    // The count has to hold before the entries up to index 6 are read.
    ASSERT_EQ(burgers.size(), 7u);
    EXPECT_EQ(burgers[2]->position, Vec3(1400, -240, 0));
    EXPECT_FLOAT_EQ(burgers[2]->scale.x, 1.5f);
    EXPECT_FLOAT_EQ(burgers[4]->rotation.z, PI / 16);
    EXPECT_EQ(burgers[6]->color, 0xFF808080);
    // A lower index draws first, so the food passes behind the burgers.
    EXPECT_LT(indexOf(*scene.stage, scene.foods), indexOf(*scene.stage, burgers[0]));
    EXPECT_EQ(cameraOf(scene).x, -1200);
    runTo(scene, 1.15);
    ASSERT_NE(scene.portal, nullptr);
    EXPECT_EQ(scene.portal->color, 0xFF0080FF);
    EXPECT_EQ(scene.portal->position, Vec3(-1200, 0, 0));
    runTo(scene, 6.15);
    CutsceneShip& hero = *scene.firstActor;
    EXPECT_NEAR(hero.position.x, -200, 0.5);
    EXPECT_NEAR(hero.position.y, -50, 0.5);
    EXPECT_NEAR(cameraOf(scene).x, -100, 0.5);
    runTo(scene, 8.15);
    EXPECT_TRUE(saysOnSide(&hero, TextId::CUTSCENEBURGERHQ1, true)) << "on the left, as all his lines here";
    runTo(scene, 19.15);
    EXPECT_NEAR(cameraOf(scene).x, 1000, 0.5) << "a look at the stores";
    runTo(scene, 27.15);
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENEBURGERHQ4));
    runTo(scene, 78.15);
    EXPECT_TRUE(saysOnSide(&hero, TextId::CUTSCENEBURGERHQ15, true));
    EXPECT_EQ(scene.droid, nullptr);
    runTo(scene, 107.15);
    ASSERT_NE(scene.droid, nullptr);
    EXPECT_EQ(after(scene.droid), scene.foods) << "the food draws over the droid";
    EXPECT_EQ(scene.droid->basePosition, Vec3(1600, 0, 0));
    runTo(scene, 112.15);
    const std::vector<CutsceneFoodBubble*> foods = propsOf<CutsceneFoodBubble>(*scene.foods);
    // The foods are picked out by index below, so all 32 must be there before the first one pops.
    ASSERT_EQ(foods.size(), 32u);
    // The foods start 50 apart from x 640 and slide left at 150 a second. Just after 112.1 the
    // last one is near 640 + 1550 = 2190. The 2.5 in the tolerance is one frame of sliding, 150 /
    // 60.
    EXPECT_NEAR(foods[31]->basePosition.x, 640 + 50 * 31 - 150 * (scene.time - 112.1), 2.5 + 0.1)
        << "sliding from their first frame";
    runTo(scene, 115.15);
    EXPECT_NEAR(scene.droid->basePosition.x, 200, 0.5);
    EXPECT_EQ(scene.droid->pSkin, cutscene::findSkin(u"droidCutscene:1"));
    runTo(scene, 120);
    const double sliding = scene.time - 112.1;
    // Counts the foods that have slid past x 0. At 120 they have moved 1185, and (1185 - 640) / 50
    // is 10.9, so 11 have popped and 21 remain. The formula needs more than about 4.3 seconds of
    // sliding, since before that the result is negative and does not fit size_t.
    const auto popped = size_t(std::ceil((150 * sliding - 640) / 50));
    EXPECT_NEAR(double(propsOf<CutsceneFoodBubble>(*scene.foods).size()), double(32 - popped), 1)
        << "one pops every third of a second";
    runTo(scene, 127.15);
    EXPECT_EQ(scene.droid->pSkin, cutscene::findSkin(u"droidCutscene:2"));
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENEBURGERHQ21));
    // The last food starts at 2190 and needs 14.6 seconds to reach 0, which is about 126.7, so the
    // list has to be empty here.
    EXPECT_EQ(scene.foods->firstChild, nullptr) << "all popped";
    runTo(scene, 130.15);
    EXPECT_NEAR(scene.droid->basePosition.x, 640, 3) << "off again, within a frame of the end";
    EXPECT_NEAR(scene.droid->basePosition.y, 50, 0.5);
    expectFinishesAt(scene, 133.1);
}

TEST_F(CutsceneStoryScenesTest, HomeInTheMilkyWayTheHeroLooksAroundTalksAndWhistles)
{
    engine->audio->setMusic(theme());
    auto& scene = play(new CutsceneMilkyWay);
    EXPECT_EQ(scene.music, nullptr);
    EXPECT_EQ(propsOf<CutsceneSun>(*scene.stage).front()->position, Vec3(-400, 240, 0));
    EXPECT_EQ(cameraOf(scene).x, -1200);
    runTo(scene, 1.15);
    EXPECT_EQ(scene.portal->color, 0xFF8000FF);
    runTo(scene, 6.15);
    CutsceneShip& hero = *scene.firstActor;
    EXPECT_NEAR(hero.position.x, 0, 0.5);
    EXPECT_NEAR(cameraOf(scene).x, 0, 0.5);
    runTo(scene, 8.35);
    // Half a turn in half a second: at 8.35 the heading should be about PI / 2.
    EXPECT_LT(turnBetween(hero.heading, 2 * PI * float(scene.time - 8.1)), 1e-3) << "looking back";
    runTo(scene, 9.05);
    // At that speed one frame turns 2 PI / 60, or about 0.105, so 0.11 accepts a turn that stops
    // one frame short.
    EXPECT_LT(turnBetween(hero.heading, PI), 0.11) << "kept between the turns";
    runTo(scene, 10.15);
    EXPECT_LT(turnBetween(hero.heading, 0), 0.11);
    EXPECT_TRUE(saysOnSide(&hero, TextId::CUTSCENEMILKYWAY1, false));
    runTo(scene, 18.15);
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENEMILKYWAY3));
    runTo(scene, 52.6);
    EXPECT_LT(turnBetween(hero.heading, PI), 0.11) << "facing back between the last whistles";
    runTo(scene, 55.15);
    EXPECT_LT(turnBetween(hero.heading, 0), 0.11);
    EXPECT_TRUE(saysOnSide(&hero, TextId::CUTSCENEMILKYWAY11, false));
    runTo(scene, 62.15);
    EXPECT_EQ(currentMusic(), nullptr);
    expectFinishesAt(scene, 64.1);
}

TEST_F(CutsceneStoryScenesTest, TheHeroReachesTheSolarSystemAsTheEggCannonDriftsCloserToItsOwnMusic)
{
    engine->audio->setMusic(theme());
    auto& scene = play(new CutsceneSolarSystem);
    EXPECT_EQ(scene.music, nullptr);
    EXPECT_EQ(scene.cannonBack->layer, 0);
    EXPECT_EQ(scene.cannonFront->layer, 1);
    EXPECT_EQ(after(scene.cannonBack), scene.cannonFront);
    // The planet is found by its place in the list, right after the cannon's front part. The cast
    // gives null if that place is empty or holds something else, and the ASSERT stops there.
    const auto* planet = dynamic_cast<Renderable*>(after(scene.cannonFront));
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->position, Vec3(800, 120, 0)) << "drawn over the cannon";
    EXPECT_FLOAT_EQ(scene.cannonBack->scale.x, 0.5f);
    EXPECT_EQ(cameraOf(scene).x, -800);
    CutsceneShip& hero = *scene.firstActor;
    runTo(scene, 4.15);
    EXPECT_EQ(hero.thrust.to, 0.25f);
    runTo(scene, 6.15);
    EXPECT_NEAR(hero.position.x, 200, 0.5);
    EXPECT_NEAR(hero.position.y, -120, 0.5);
    // Midway between the hero at 200 and the planet at 800.
    EXPECT_NEAR(cameraOf(scene).x, 500, 0.5);
    runTo(scene, 7.15);
    EXPECT_TRUE(saysOnSide(&hero, TextId::CUTSCENESOLARSYSTEM1, false));
    runTo(scene, 15.15);
    // The change of music goes through silence: nothing is current here, and two seconds later the
    // cannon's own track is.
    EXPECT_EQ(currentMusic(), nullptr) << "the theme fades";
    runTo(scene, 17.15);
    EXPECT_EQ(currentMusic(), cutscene::findResource(u"musicEggCannon"));
    EXPECT_EQ(hero.thrust.to, 1.0f);
    runTo(scene, 23.15);
    EXPECT_NEAR(hero.position.x, 900, 0.5);
    EXPECT_EQ(hero.thrust.to, 0.25f);
    EXPECT_NEAR(cameraOf(scene).x, 1100, 0.5);
    runTo(scene, 40.15);
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENESOLARSYSTEM7));
    runTo(scene, 54.15);
    EXPECT_EQ(currentMusic(), nullptr) << "the cannon's music fades with the picture";
    runTo(scene, 56.05);
    // A sixty-second linear drift from 1800 towards 1100, cut off by the end of the scene at 56.1.
    // At 56.05 x is 1800 - 654 = 1146, so the last 46 units are not covered.
    EXPECT_NEAR(scene.cannonFront->position.x, 1800 - 700 * scene.time / 60, 0.5);
    EXPECT_NEAR(scene.cannonFront->position.x, 1146, 1) << "never all the way";
    // Back and front are separate parts on layers 0 and 1, and have to share one position or the
    // cannon would come apart as it drifts.
    EXPECT_EQ(scene.cannonBack->position, scene.cannonFront->position);
    expectFinishesAt(scene, 56.1);
}

}  // namespace
