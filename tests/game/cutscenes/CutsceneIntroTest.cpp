/*
 * Plays each of the six intro scenes from its start and checks, at chosen moments, what is on
 * stage and where: props and their order, actors, camera, bubbles, subtitles and music. A test
 * hands a new scene to play(), moves its clock on with runTo() or step(), and reads the scene's
 * fields in between. The times within a test only rise, since later checks build on cues that have
 * already fired. Each test ends with expectFinishesAt(), which pins the scene's length.
 */
#include "engine/app/Oxa.h"
#include "engine/app/ScreenFader.h"
#include "engine/base/Language.h"
#include "engine/media/BlendingCamera.h"
#include "engine/media/SoundStream.h"
#include "game/records/Global.h"
#include "game/cutscenes/CutsceneStoryFixture.h"
#include "game/cutscenes/CutsceneIntro1.h"
#include "game/cutscenes/CutsceneIntro2.h"
#include "game/cutscenes/CutsceneIntro3.h"
#include "game/cutscenes/CutsceneIntro4.h"
#include "game/cutscenes/CutsceneIntro5.h"
#include "game/cutscenes/CutsceneIntro6.h"
#include "game/cutscenes/CutscenePortal.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/effects/AnimatedText.h"
#include "game/effects/EnergyPull.h"
#include "game/effects/ProgressBar.h"
#include "game/effects/SpeechBubble.h"
#include "game/effects/Starfield.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float PI = 3.14159265f;

using namespace storytest;

// Adds nothing to the shared fixture; the name gives these tests a suite of their own.
class CutsceneIntroTest : public CutsceneStoryTest {};

TEST_F(CutsceneIntroTest, TheFirstSceneLooksAcrossTheGalaxyAndNamesTheSolarSystem)
{
    auto& scene = play(new CutsceneIntro1);
    EXPECT_EQ(scene.music, cutscene::findResource(u"musicTheme"));
    EXPECT_EQ(cameraOf(scene).x, -800);
    EXPECT_EQ(scene.firstActor, nullptr);
    runTo(scene, 4.55);
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENEINTRO1X1));
    runTo(scene, 8.55);
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENEINTRO1X2));
    EXPECT_EQ(lastBubble(scene), nullptr);
    runTo(scene, 9.55);
    // Fatal on purpose: the next lines read through the bubble pointer, so a missing bubble has to
    // end the test here.
    ASSERT_TRUE(says(lastBubble(scene), TextId::SOLARSYSTEM));
    EXPECT_EQ(lastBubble(scene)->position, Vec3(-1062, -97, 0));
    EXPECT_NE(lastBubble(scene)->owner, nullptr) << "drawn with a tail";
    runTo(scene, 14.4);
    // The fade already has its target 2.1 s before the scene finishes at 16.5.
    EXPECT_EQ(fadeTarget(), 0);
    expectFinishesAt(scene, 16.5);
}

TEST_F(CutsceneIntroTest, TheSecondSceneOrdersLunchUntilTheStrangerLeadsTheHeroThroughThePortal)
{
    auto& scene = play(new CutsceneIntro2);
    EXPECT_EQ(scene.music, nullptr) << "the theme plays on";
    EXPECT_EQ(propsOf<Starfield>(*scene.stage).size(), 1u);
    EXPECT_EQ(propsOf<CutsceneSun>(*scene.stage).size(), 1u);
    EXPECT_EQ(propsOf<SpaceBurgerSprite>(*scene.stage).front()->position, Vec3(900, 0, 0));
    ASSERT_NE(scene.firstActor, nullptr);
    EXPECT_EQ(scene.firstActor->thrust.rate, 0.5f);
    runTo(scene, 21.15);
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENEINTRO2X4));
    runTo(scene, 22.6);
    // The sample lies 22.5 s into a 45 s move. A sine ease has covered sin(PI / 4), about 0.707 of
    // the way, by then, so x is near 513, where a steady move would give 362.5. The camera on the
    // next line does move steadily and stands near 0. At its 35.6 units a second, the tolerance of
    // 2 allows about 0.06 s.
    EXPECT_NEAR(scene.firstActor->position.x, 725 * std::sin(PI / 4), 2) << "halfway, eased out";
    EXPECT_NEAR(cameraOf(scene).x, -800 + 1600 * 22.5 / 45, 2);
    runTo(scene, 45.05);
    EXPECT_TRUE(says(bubbleOf(scene.firstActor), TextId::CUTSCENEINTRO2X7));
    EXPECT_EQ(scene.firstActor->thrust.to, 0.25f);
    EXPECT_EQ(scene.portal, nullptr);
    runTo(scene, 67.55);
    ASSERT_NE(scene.portal, nullptr);
    // Later siblings are drawn over earlier ones, so the hero has to follow the portal in the
    // stage's child list.
    EXPECT_EQ(after(scene.portal), scene.firstActor) << "the hero passes in front of the portal";
    EXPECT_EQ(scene.secondActor, nullptr);
    runTo(scene, 70.55);
    ASSERT_NE(scene.secondActor, nullptr);
    runTo(scene, 80.55);
    EXPECT_NEAR(scene.secondActor->position.x, 1100, 1);
    EXPECT_NEAR(scene.secondActor->heading, PI, 1e-3);
    EXPECT_FLOAT_EQ(scene.secondActor->scale.x, 1);
    EXPECT_TRUE(says(bubbleOf(scene.secondActor), TextId::CUTSCENEINTRO2X15));
    runTo(scene, 133.55);
    EXPECT_TRUE(says(bubbleOf(scene.secondActor), TextId::CUTSCENEINTRO2X30));
    // Together with the sample at 159.55 this brackets the stranger's exit to about a tenth of a
    // second.
    runTo(scene, 159.45);
    EXPECT_NE(scene.secondActor, nullptr);
    runTo(scene, 159.55);
    EXPECT_EQ(scene.secondActor, nullptr) << "gone through the portal";
    EXPECT_EQ(scene.firstActor->thrust.to, 0.25f);
    runTo(scene, 161.55);
    EXPECT_EQ(scene.firstActor, nullptr);
    EXPECT_EQ(scene.portal->state, CutscenePortal::STATE_CLOSING);
    // A null firstActor shows only that the scene let go of the ship; the count shows that no ship
    // of either actor is left on the stage.
    EXPECT_EQ(propsOf<CutsceneShip>(*scene.stage).size(), 0u);
    EXPECT_NEAR(cameraOf(scene).x, 1800, 1);
    expectFinishesAt(scene, 165.5);
}

TEST_F(CutsceneIntroTest, TheThirdSceneSpinsTheHeroAlongTheFlightPathAndFadesTheMusic)
{
    auto& scene = play(new CutsceneIntro3);
    const BezierPath& path = scene.flightPath;
    EXPECT_GT(path.length, 0);
    runTo(scene, 1.0);
    CutsceneShip& hero = *scene.firstActor;
    // Computed from the scene's own path, so the expectation follows if the path is reshaped. The
    // hero starts here at a quarter of its size, is at the start of the path at 8 s, and is back
    // here at 15 s; 8 is the midpoint of 1 and 15.
    const Vec3 threeQuarters = path.evaluate(0.75f * path.length, nullptr, false, false);
    EXPECT_NEAR(hero.position.x, threeQuarters.x, 0.01);
    EXPECT_FLOAT_EQ(hero.scale.x, 0.25f);
    runTo(scene, 6.05);
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENEINTRO3X1));
    runTo(scene, 8.0);
    EXPECT_NEAR(hero.scale.x, 1, 1e-3) << "full size halfway";
    EXPECT_NEAR(hero.position.x, 400, 2) << "at the start of the path";
    EXPECT_NEAR(hero.position.y, 137.5, 2);
    // The hero turns 4 radians a second, wrapped to one turn: at 8 s that is 32 less five turns
    // (31.416), about 0.584. Reading scene.time instead of writing 8 keeps the tight tolerance
    // valid if the clock stops slightly past the mark.
    EXPECT_NEAR(hero.heading, std::fmod(4 * float(scene.time), 2 * PI), 1e-3);
    runTo(scene, 14.05);
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENEINTRO3X2));
    EXPECT_NEAR(cameraOf(scene).x, 400, 0.5);
    runTo(scene, 15.0);
    EXPECT_NEAR(hero.position.x, threeQuarters.x, 0.01) << "back and small";
    expectFinishesAt(scene, 22.0);
}

TEST_F(CutsceneIntroTest, TheFourthSceneGlidesToTheSwarmsAndTheCannonWhereThePortalOpens)
{
    auto& scene = play(new CutsceneIntro4);
    EXPECT_EQ(scene.music, cutscene::findResource(u"musicEggCannon"));
    // The same total as the 75 and 100 puppets of the two swarms in the sixth scene.
    EXPECT_EQ(propsOf<CutscenePuppet>(*scene.stage).size(), 175u);
    EXPECT_EQ(propsOf<CutsceneSun>(*scene.stage).size(), 2u);
    const std::vector<CutsceneLayerSprite*> cannon = propsOf<CutsceneLayerSprite>(*scene.stage);
    // Has to be fatal, as both elements are indexed below. Their order counts too: the second one
    // is expected to be layer 1.
    ASSERT_EQ(cannon.size(), 2u);
    EXPECT_EQ(cannon[0]->position, Vec3(1800, 0, 0));
    EXPECT_EQ(cannon[1]->layer, 1);
    EXPECT_EQ(cameraOf(scene).x, -800);
    runTo(scene, 1.15);
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENEINTRO4X1));
    runTo(scene, 17.15);
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENEINTRO4X2));
    runTo(scene, 20.2);
    EXPECT_NEAR(cameraOf(scene).x, 1600, 0.5);
    EXPECT_EQ(scene.portal, nullptr);
    runTo(scene, 25.15);
    ASSERT_NE(scene.portal, nullptr);
    EXPECT_EQ(scene.portal->centre, Vec3(1550, 0, 0));
    EXPECT_TRUE(scene.portal->bMirrored);
    EXPECT_EQ(scene.stage->lastChild, scene.portal) << "over everything";
    expectFinishesAt(scene, 31.1);
}

TEST_F(CutsceneIntroTest, TheFifthSceneDropsTheHeroIntoTheCannonThatShakesAndBlowsHimOut)
{
    auto& scene = play(new CutsceneIntro5);
    EXPECT_EQ(scene.music, nullptr);
    EXPECT_EQ(scene.portal->state, CutscenePortal::STATE_OPEN);
    EXPECT_EQ(scene.cannon.first->position, Vec3(290, 0, 0));
    EXPECT_EQ(scene.firstActor, nullptr);
    runTo(scene, 2.15);
    ASSERT_NE(scene.firstActor, nullptr);
    // With the second layer as its next sibling, the hero is covered by the cannon's front and
    // stands before its back.
    EXPECT_EQ(after(scene.firstActor), scene.cannon.second) << "between the cannon's layers";
    runTo(scene, 5.2);
    EXPECT_EQ(scene.portal->state, CutscenePortal::STATE_CLOSING);
    EXPECT_EQ(scene.firstActor->position, Vec3(400, 0, 0));
    EXPECT_NEAR(scene.firstActor->heading, PI, 1e-3);
    runTo(scene, 7.15);
    ASSERT_TRUE(says(lastBubble(scene), TextId::CUTSCENEINTRO5X1));
    EXPECT_EQ(lastBubble(scene)->position, Vec3(375, 70, 0));
    EXPECT_EQ(lastBubble(scene)->scale.x, -1);
    runTo(scene, 15.15);
    EXPECT_TRUE(says(lastBubble(scene), TextId::CUTSCENEINTRO5X3));
    // Exact equality gives the rest position from which the shaking is measured below.
    EXPECT_EQ(scene.cannon.first->position, Vec3(290, 0, 0)) << "still before it charges";
    runTo(scene, 20.15);
    EXPECT_NE(dynamic_cast<EnergyPull*>(after(scene.cannon.first)), nullptr) << "the charge glows inside";
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENEINTRO5X4));
    float furthest = 0;
    // Steps frame by frame because the shake changes all the time: a single runTo() would see just
    // the last offset, while this keeps the largest one on either axis.
    while (scene.time < 26.0) {
        step();
        const Vec3 at = scene.cannon.first->position;
        furthest = std::max({furthest, std::fabs(at.x - 290), std::fabs(at.y)});
        // Both layers need the same offset in every frame, or the cannon would come apart around
        // the hero.
        EXPECT_EQ(scene.cannon.second->position, at);
    }
    EXPECT_GT(furthest, 1) << "shaking";
    // The limit grows evenly to 3 units over 8 s from 20.1 s, so at 26.0 it is 3 * 5.9 / 8, about
    // 2.21. The extra 0.01 covers a last step that ends just past 26.0: 1/60 s more adds about
    // 0.006.
    EXPECT_LE(furthest, 3 * (26.0 - 20.1) / 8 + 0.01) << "no harder than the charge so far";
    EXPECT_EQ(scene.firstActor->position, Vec3(400, 0, 0)) << "the hero does not shake";
    runTo(scene, 26.6);
    // Half a second after the blast at 26.1 the hero is near 400 - 450 = -50. At 900 units a
    // second, the tolerance of 20 is worth about 0.02 s.
    EXPECT_NEAR(scene.firstActor->position.x, 400 - 900 * (scene.time - 26.1), 20) << "blown out to the left";
    EXPECT_EQ(scene.firstActor->thrust.value, 1);
    expectFinishesAt(scene, 28.1);
}

TEST_F(CutsceneIntroTest, TheSixthSceneFiresTheEggThroughTheStationAndTheSwarmsCloseIn)
{
    auto& scene = play(new CutsceneIntro6);
    EXPECT_EQ(scene.swarmA->countChildren(), 75);
    EXPECT_EQ(scene.swarmB->countChildren(), 100);
    ASSERT_NE(scene.station, nullptr);
    ASSERT_NE(scene.stationDamage, nullptr);
    EXPECT_EQ(scene.stationDamage->progress, 0);
    EXPECT_EQ(scene.firstActor->position, Vec3(1400, -75, 0));
    EXPECT_EQ(cameraOf(scene).x, 1600);
    EXPECT_EQ(scene.egg, nullptr);
    runTo(scene, 2.0);
    ASSERT_NE(scene.egg, nullptr);
    // Compared by index and not with after(), so other props may stand between the egg and the
    // cannon's layers.
    EXPECT_GT(indexOf(*scene.stage, scene.egg), indexOf(*scene.stage, scene.cannon.first));
    EXPECT_LT(indexOf(*scene.stage, scene.egg), indexOf(*scene.stage, scene.cannon.second))
        << "shot out of the cannon's mouth";
    EXPECT_EQ(scene.egg->progress, 1);
    // The egg covers 1280 units in the 2 s from 1 s on: at 2 s it is near 1160, and it arrives at
    // 520 at 3 s.
    EXPECT_NEAR(scene.egg->position.x, 1800 - 1280 * (scene.time - 1) / 2, 1);
    runTo(scene, 3.3);
    // Shortly after the egg arrives the two bars have swapped: the egg's has gone from 1 to 0 and
    // the damage from 0 to 1.
    EXPECT_EQ(scene.egg->progress, 0);
    EXPECT_EQ(scene.stationDamage->progress, 1);
    runTo(scene, 5.3);
    EXPECT_NEAR(cameraOf(scene).x, 400, 0.5);
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENEINTRO6X1));
    runTo(scene, 10.3);
    EXPECT_EQ(scene.station, nullptr);
    // The egg and the damage stay on stage at progress 0, so the count remains 2 although nothing
    // of them should show.
    EXPECT_EQ(propsOf<ProgressBar>(*scene.stage).size(), 2u) << "the egg and the damage are left";
    EXPECT_EQ(scene.stationDamage->progress, 0);
    EXPECT_TRUE(showsSubtitle(scene, TextId::CUTSCENEINTRO6X2));
    runTo(scene, 20.3);
    EXPECT_EQ(scene.firstActor->position, Vec3(1300, -75, 0));
    runTo(scene, 25.3);
    EXPECT_TRUE(says(bubbleOf(scene.firstActor), TextId::CUTSCENEINTRO6X5));
    runTo(scene, 34.2);
    const Vec3 hero = scene.firstActor->position;
    // Starts above any distance on the stage, so the first puppet replaces it.
    float nearest = 1e9f;
    for (OxaBase* swarm : {scene.swarmA, scene.swarmB}) {
        for (const CutscenePuppet* puppet : propsOf<CutscenePuppet>(*swarm)) {
            // A puppet that has moved this far from home is still at least whole - travelled from
            // the hero, whichever way it went. With at most 76 percent covered, 24 percent of the
            // way remains, for instance 240 units of 1000.
            const float travelled = (puppet->basePosition - puppet->home).length();
            const float whole = (hero - puppet->home).length();
            nearest = std::min(nearest, whole - travelled);
            EXPECT_LE(travelled, 0.76f * whole);
        }
    }
    EXPECT_GT(nearest, 0) << "none reaches the hero";
    // The strict bounds catch the cannon on the move: it has left 1800 but is short of 2400 about
    // a second before the end.
    EXPECT_GT(scene.cannon.first->position.x, 1800);
    EXPECT_LT(scene.cannon.first->position.x, 2400);
    expectFinishesAt(scene, 35.25);
}

}  // namespace
