/*
 * Flies one ship along a fixed path and back while a short timeline handles subtitles, camera and
 * the end. The constructor turns the point table into flightPath and places the hero; after that
 * each tick computes his size, heading and place from the time alone, replacing the values set at
 * the start. The hero stays on the stage for the whole scene, which is why firstActor is used
 * without a null check.
 */
#include "game/cutscenes/CutsceneIntro3.h"

#include "engine/base/InterpolationCurve.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/InterpolatedValue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using cutscene::text;

namespace {

using Step = TimedAction<CutsceneIntro3>;

// A point of the flight and the end of its tangent, in map units.
struct FlightPoint {
    float ax;
    float ay;
    float bx;
    float by;
};

constexpr std::array<FlightPoint, 26> FLIGHT = {{
    {128, 44, 92, 0},       {8, -70, -24, -71},     {-13, 19, 1, 56},       {63, 64, 84, 51},
    {29, -11, 6, -28},      {-60, -32, -97, -10},   {-94, 52, -78, 82},     {-20, 68, -16, 51},
    {-68, 27, -102, 26},    {-156, 75, -178, 91},   {-219, 60, -208, 33},   {-150, 56, -198, 86},
    {-241, -17, -285, -23}, {-249, 50, -191, 58},   {-209, -21, -239, -32}, {-266, -43, -289, -12},
    {-356, 10, -370, 70},   {-310, 32, -349, -3},   {-267, 63, -218, 31},   {-318, -8, -328, 26},
    {-245, 13, -204, 2},    {-185, 18, -156, -3},   {-174, -57, -202, -24}, {-260, -68, -279, -25},
    {-306, -83, -267, -85}, {-335, -50, -367, -90},
}};
constexpr float MAP_SCALE = 3.125f;

constexpr std::array TIMELINE = {
    Step{6.0,
         [](CutsceneIntro3& s) {
             s.showSubtitle(text(TextId::CUTSCENEINTRO3X1), 4.0);
             // Lasts until 13 s, when the flight ends too.
             s.addCameraMove({400, 0, 0}, CURVE_SINE_IN_OUT, 7.0);
         }},
    Step{14.0, [](CutsceneIntro3& s) { s.showSubtitle(text(TextId::CUTSCENEINTRO3X2), 5.0); }},
    Step{20.0,
         [](CutsceneIntro3&) {
             CutsceneScene::fadeOut();
             cutscene::slideMusic(0, 1.0, true);
         }},
    Step{22.0, [](CutsceneIntro3& s) { s.bFinished = true; }},
};

}  // namespace

CutsceneIntro3::CutsceneIntro3()
{
    for (const FlightPoint& point : FLIGHT) {
        const Vec3 a(point.ax, point.ay, 0);
        const Vec3 b(point.bx, point.by, 0);
        // The table holds the tangent's end, so the start is taken off it: {128, 44, 92, 0}
        // becomes point (400, 137.5) with tangent (-112.5, -137.5).
        flightPath.addPoint(a * MAP_SCALE, (b - a) * MAP_SCALE);
    }
    auto* hero = new CutsceneHeroShip;
    hero->heading = std::numbers::pi_v<float>;
    hero->position = {200, 70, 0};
    hero->thrust.setValue(0.25f);
    hero->scale = {0.75f, 0.75f, 1};
    stage->addChild(hero);
    firstActor = hero;
    jumpCamera(-800, 0);
}

// The ship starts three quarters along the path, comes back to its start at
// full size halfway through the flight and returns while shrinking.
void CutsceneIntro3::tickContents(double time, double dt)
{
    runTimeline(*this, TIMELINE, markedUntil, time);
    // The flight runs from 3 to 13 s; before and after it the ship keeps its place and size but
    // goes on spinning.
    const float f = std::clamp(float((time - 3) / 10), 0.0f, 1.0f);
    const float g = InterpolatedValue::interpolate(CURVE_SINE_IN_OUT, 0, 1, f);
    const float s = 0.25f + 0.75f * std::sin(std::numbers::pi_v<float> * g);
    CutsceneShip& hero = *firstActor;
    hero.heading = 4 * float(time);
    hero.scale = {s, s, hero.scale.z};
    // s lies between 0.25 and 1, so the last quarter of the path is not flown: the distance is
    // 0.75 of the length at 3 s, 0 at 8 s and 0.75 again at 13 s.
    hero.position = flightPath.evaluate((1 - s) * flightPath.length, nullptr, false, false);
    CutsceneScene::tickContents(time, dt);
}
