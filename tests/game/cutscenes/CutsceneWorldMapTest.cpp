/*
 * Checks the world map scene in two ways. Some tests build a map on the stack and read what its
 * constructor set up: the child lists, the camera and the route distances. The others hand a new
 * map to the fixture's play and advance it with runTo, reading the ship, route strip and state at
 * chosen times. Distances along the route tie the checks together, since evaluating the route at
 * one gives the expected position.
 */
#include "game/cutscenes/CutsceneWorldMap.h"

#include "engine/app/Oxa.h"
#include "engine/app/ScreenFader.h"
#include "engine/base/Language.h"
#include "engine/base/TextId.h"
#include "engine/media/BlendingCamera.h"
#include "game/cutscenes/CutsceneFixture.h"
#include "game/cutscenes/CutsceneLadder.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/effects/EffectSkin.h"
#include "game/effects/TextLabel.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float TWO_PI = 6.2831855f;

using CutsceneWorldMapTest = CutsceneTest;

// Counts only direct children of the stage with the exact marker colour; a child that is not a
// Renderable adds nothing.
int countMarkers(const CutsceneWorldMap& map)
{
    int markers = 0;
    for (BasicLink* link = map.stage->firstChild; link; link = link->next) {
        const auto* item = dynamic_cast<const Renderable*>(static_cast<OxaBase*>(link));
        markers += item && item->color == 0xFFFFCC00 ? 1 : 0;
    }
    return markers;
}

// Labels hang on the map itself, not on its stage, and come back in child order, so comparing the
// result also checks their order.
std::vector<std::u16string> labels(const CutsceneWorldMap& map)
{
    std::vector<std::u16string> texts;
    for (BasicLink* link = map.firstChild; link; link = link->next) {
        if (const auto* label = dynamic_cast<const TextLabel*>(static_cast<OxaBase*>(link)))
            texts.push_back(label->text);
    }
    return texts;
}

// Relies on the planet name ids being consecutive: stop 4 reads the id four after PLANETNAME0.
std::u16string planetName(int stop)
{
    return OXA->language->getText(TextId(int(TextId::PLANETNAME0) + stop));
}

TEST_F(CutsceneWorldMapTest, MarksTheStopsVisitedTheDestinationAndTheEndAndNamesTheVisited)
{
    const std::u16string solarSystem = OXA->language->getText(TextId::SOLARSYSTEM);
    // The count is stop + 3: from stop 4, five visited stops, the destination and the end make 7.
    // From stop 10 the destination is the end itself, so one marker serves both and the count
    // stays 12.
    const struct {
        int stop;
        int markers;
    } cases[] = {{0, 3}, {4, 7}, {9, 12}, {10, 12}};
    for (const auto& c : cases) {
        CutsceneWorldMap map(c.stop, false, nullptr);
        EXPECT_EQ(countMarkers(map), c.markers) << c.stop;
        std::vector<std::u16string> expected;
        for (int stop = 0; stop <= c.stop; ++stop)
            expected.push_back(planetName(stop));
        expected.push_back(solarSystem);
        EXPECT_EQ(labels(map), expected) << c.stop;
    }
}

// The camera never looks further out than one screen width either side.
TEST_F(CutsceneWorldMapTest, TheCameraStartsOverTheStopWithinTheMap)
{
    bool bClamped = false;
    for (int stop = 0; stop < CutsceneWorldMap::STOPS; ++stop) {
        CutsceneWorldMap map(stop, false, nullptr);
        const float x = map.route.evaluate(map.stopDistances[size_t(stop)], nullptr, false, false).x;
        const float camera = map.blendingCamera()->position.x;
        if (std::fabs(x) > 800) {
            bClamped = true;
            EXPECT_EQ(camera, x > 0 ? 800 : -800) << stop;
        } else {
            // Truncation goes toward zero, so -312.7 gives -312.
            EXPECT_EQ(camera, std::trunc(x)) << stop;
        }
    }
    EXPECT_TRUE(bClamped) << "some stop lies beyond the clamp";
}

TEST_F(CutsceneWorldMapTest, TheLastLegFliesToTheEndOfTheRoute)
{
    CutsceneWorldMap map(10, false, nullptr);
    EXPECT_EQ(map.travel.to, map.route.length);
    EXPECT_EQ(map.stopDistances[CutsceneWorldMap::STOPS], map.route.length);
    EXPECT_LT(map.stopDistances[10], map.route.length);
}

// Before the flight the route is drawn up to the starting stop; a tumbling
// ship spins the whole leg long, a flying one faces along the route.
TEST_F(CutsceneWorldMapTest, TheShipWaitsAtItsStopAndATumblingOneSpinsThroughout)
{
    for (const bool bTumbling : {false, true}) {
        auto& map = play(new CutsceneWorldMap(5, bTumbling, nullptr));
        runTo(map, 2.0);
        const Vec3 start = map.route.evaluate(map.stopDistances[5], nullptr, false, false);
        EXPECT_EQ(map.firstActor->position.x, start.x);
        VertexBuffer& strip = map.routeStrip->strip->vertexBuffer;
        // The strip's last two vertices lie on either side of the route, so their mean is its
        // drawn end.
        EXPECT_NEAR((strip[strip.vertices - 1].x + strip[strip.vertices - 2].x) / 2, start.x, 0.01);
        float heading = 0;
        map.route.evaluate(map.travel.value, &heading, false, false);
        if (!bTumbling) {
            // Adding a turn before the remainder brings a negative heading into range: -1 becomes
            // about 5.28.
            EXPECT_NEAR(map.firstActor->heading, std::fmod(heading + TWO_PI, TWO_PI), 1e-4);
        }
        for (const double t : {2.0, 13.0}) {
            runTo(map, t);
            if (bTumbling) {
                // At 8 radians a second, 2 s gives about 3.43 and 13 s about 3.47, both far from
                // the wrap, where a slight lag would read as a whole turn. The tolerance of 0.2
                // equals 0.025 s of spin.
                EXPECT_NEAR(map.firstActor->heading, std::fmod(float(map.time) * 8, TWO_PI), 0.2) << t;
            }
        }
        map.bFinished = true;
        step(2);
    }
}

// The engine burns weakly at the stops and strongest halfway.
TEST_F(CutsceneWorldMapTest, TheFlightTakesEightSecondsAndTheLegSixteen)
{
    auto& map = play(new CutsceneWorldMap(0, false, nullptr));
    runTo(map, 3.9);
    EXPECT_EQ(map.travel.value, map.stopDistances[0]);
    EXPECT_FLOAT_EQ(map.firstActor->thrust.value, 0.25f);
    // The flight runs from 4 s to 12 s, so its middle is at 8 s.
    runTo(map, 8.05);
    EXPECT_NEAR(map.firstActor->thrust.value, 1.0f, 0.01);
    runTo(map, 12.1);
    EXPECT_EQ(map.travel.value, map.stopDistances[1]);
    EXPECT_EQ(map.state, CutsceneWorldMap::STATE_TRAVEL);
    runTo(map, 14.1);
    EXPECT_EQ(map.state, CutsceneWorldMap::STATE_FADE);
    EXPECT_EQ(screens().screenFader->fadeTarget, 1);
    EXPECT_FALSE(map.bFinished);
    // The frame limit makes a scene that never ends fail the test instead of hanging it.
    for (int frame = 0; frame < 150 && screens().getTop() == &map; ++frame)
        step();
    EXPECT_NE(screens().getTop(), &map) << "finished and gone at 16 s";
}

}  // namespace
