#include "engine/media/OxaAudio.h"
#include "engine/app/Oxa.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStoryFixture.h"
#include "game/cutscenes/CutsceneWingman.h"
#include "game/effects/Starfield.h"

#include <cmath>

namespace {

using namespace storytest;

constexpr float PI = 3.14159265f;
constexpr uint32_t ALTERNATE_TEXT = 0xFFFF8000;

// The scenes between the star systems: each is checked at the moments its
// story turns on, stepped at 60 frames a second.
class CutsceneStoryScenesTest : public CutsceneStoryTest {
protected:
    // The bubble stands on that side of its speaker.
    static ::testing::AssertionResult saysOnSide(const CutsceneShip* actor, TextId id, bool bLeft)
    {
        const SpeechBubble* bubble = bubbleOf(actor);
        if (::testing::AssertionResult said = says(bubble, id); !said)
            return said;
        if ((bubble->scale.x < 0) != bLeft)
            return ::testing::AssertionFailure() << "the bubble stands on the other side";
        return ::testing::AssertionSuccess();
    }

    static float headingOf(const CutsceneShip& ship) { return std::fmod(ship.heading, 2 * PI); }
};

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
    const double f = (scene.time - 2) / 5;
    EXPECT_NEAR(companion.position.x, -1200 + 1000 * (1 - (1 - f) * (1 - f)), 0.5) << "eased out";
    runTo(scene, 7.05);
    EXPECT_NEAR(companion.position.x, -200, 0.5);
    EXPECT_EQ(companion.thrust.to, 0.25f);
    EXPECT_TRUE(saysOnSide(&companion, TextId::CUTSCENEWINGMAN2, true));
    EXPECT_EQ(bubbleOf(&companion)->textColour, ALTERNATE_TEXT);
    runTo(scene, 9.6);
    EXPECT_NEAR(hero.heading, PI, 0.03) << "turned about";
    runTo(scene, 17.1);
    EXPECT_NEAR(cameraOf(scene).x, -100, 0.5);
    runTo(scene, 128.05);
    EXPECT_TRUE(saysOnSide(&companion, TextId::CUTSCENEWINGMAN32, true));
    runTo(scene, 129.98);
    EXPECT_EQ(hero.position, Vec3(0, 0, 0)) << "still before setting off";
    runTo(scene, 130.05);
    EXPECT_LT(std::fabs(std::remainder(hero.heading, 2 * PI)), 0.03) << "turned back to +x";
    EXPECT_EQ(hero.thrust.to, 1.0f);
    runTo(scene, 134.05);
    EXPECT_NEAR(hero.position.x, 1000, 0.5);
    EXPECT_NEAR(companion.position.x, 1000, 0.5);
    const SpeechBubble* farewell = lastBubble(scene);
    ASSERT_TRUE(says(farewell, TextId::CUTSCENEWINGMAN33));
    EXPECT_EQ(farewell->position, Vec3(280, 70, 0));
    EXPECT_EQ(farewell->scale.x, -1);
    EXPECT_NE(farewell->textColour, ALTERNATE_TEXT);
    runTo(scene, 137.05);
    ASSERT_TRUE(says(lastBubble(scene), TextId::CUTSCENEWINGMAN34));
    EXPECT_EQ(lastBubble(scene)->textColour, ALTERNATE_TEXT);
    expectFinishesAt(scene, 142);
}

}  // namespace
