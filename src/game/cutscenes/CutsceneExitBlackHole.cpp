/*
 * Plays the hero's ejection from the black hole and the passing of a satellite. Steps and spoken
 * lines fire once as the clock passes their marks, while ship and satellite are placed from the
 * current time in each tick. Both are created early and wait at x = -1600 until their windows in
 * moveProps open. Sounds and camera moves in the step table are timed to those windows.
 */
#include "game/cutscenes/CutsceneExitBlackHole.h"

#include "engine/base/Angles.h"
#include "engine/base/InterpolationCurve.h"
#include "engine/media/Renderable.h"
#include "game/cutscenes/CutsceneDialogue.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/Starfield.h"


using cutscene::setThrust;
using cutscene::text;

namespace {

using Step = TimedAction<CutsceneExitBlackHole>;

const Vec3 HOLE_EXIT{0, 0, 0};
const Vec3 HERO_AT{1200, 0, 0};
const Vec3 SATELLITE_FROM{1800, -240, 0};
const Vec3 SATELLITE_TO{1200, 288, 0};

constexpr Speaker HERO = Speaker::FIRST_RIGHT;

// Texts 6 and 7 are shown as subtitles by the timeline instead.
constexpr std::array LINES = {
    SpokenLine{9.1, HERO, TextId::CUTSCENEEXITBLACKHOLE1, 2},  SpokenLine{15.1, HERO, TextId::CUTSCENEEXITBLACKHOLE2, 2},
    SpokenLine{18.1, HERO, TextId::CUTSCENEEXITBLACKHOLE3, 2}, SpokenLine{21.1, HERO, TextId::CUTSCENEEXITBLACKHOLE4, 3},
    SpokenLine{26.1, HERO, TextId::CUTSCENEEXITBLACKHOLE5, 2},
};

// The whistles at 12.1 and 13.1 go with the two turns of the ship in moveProps and have to move
// with them.
constexpr std::array TIMELINE = {
    Step{0.1, [](CutsceneExitBlackHole& s) { cutscene::startHum(s.rumble, u"rumble", {0, 0, 0}, 1.0f, 1.0f, 1.0); }},
    Step{4.1,
         [](CutsceneExitBlackHole& s) {
             setThrust(s.firstActor, 0.25f);
             s.addCameraMove({1200, 0, 0}, CURVE_SINE_IN_OUT, 3.0);
             // The hum dies away over the same 3 s in which the camera leaves the hole.
             s.rumble.stop(3.0);
         }},
    Step{12.1, [](CutsceneExitBlackHole&) { cutscene::play(u"whistle", 1.0f); }},
    Step{13.1, [](CutsceneExitBlackHole&) { cutscene::play(u"whistle", 1.0f); }},
    Step{28.1, [](CutsceneExitBlackHole& s) { s.addCameraMove({1400, 0, 0}, CURVE_SINE_IN_OUT, 3.0); }},
    Step{36.1, [](CutsceneExitBlackHole& s) { s.showSubtitle(text(TextId::CUTSCENEEXITBLACKHOLE6), 2.0); }},
    Step{39.1, [](CutsceneExitBlackHole& s) { s.showSubtitle(text(TextId::CUTSCENEEXITBLACKHOLE7), 4.0); }},
    Step{45.1,
         [](CutsceneExitBlackHole&) {
             // The fade starts two seconds before bFinished, and the music takes one of them to
             // reach zero.
             CutsceneScene::fadeOut();
             cutscene::slideMusic(0, 1.0, true);
         }},
    Step{47.1, [](CutsceneExitBlackHole& s) { s.bFinished = true; }},
};

}  // namespace

CutsceneExitBlackHole::CutsceneExitBlackHole()
{
    auto* stars = new Starfield(false);
    stars->setStyle(Starfield::STYLE_GREEN);
    stage->addChild(stars);
    cutscene::addEnergyPull(*stage, HOLE_EXIT, 6.0f, 2, 1.0, 10.0);
    firstActor = cutscene::addShip(*stage, new CutsceneHeroShip, {-1600, 0, 0}, 0, 1.0f, 0.5f);
    satellite = cutscene::addSprite(*stage, u"sputnik:0", {-1600, 0, 0});
    jumpCamera(400, 0);
}

void CutsceneExitBlackHole::moveProps(double t)
{
    CutsceneShip& hero = *firstActor;
    // Thrown out of the hole, ten turns ending at 0.
    if (t >= 3.1 && t < 8.1) {
        // Runs from 0 to 1 over the five seconds and drives position, size and spin together.
        const auto f = float((t - 3.1) / 5);
        hero.position = Vec3::interpolate(HOLE_EXIT, HERO_AT, f, CURVE_QUADRATIC_OUT);
        // Quick at first, then slowing: f = 0.5 gives k = 0.75, so the ship has three quarters of
        // its size and a heading of -5 * PI, two and a half turns short of the end.
        const float k = 1 - (1 - f) * (1 - f);
        hero.scale = {k, k, hero.scale.z};
        // The subtraction makes the spin end at 0 rather than start there. As k flattens out near
        // 1, the last frame before 8.1 leaves the heading close to 0.
        hero.heading = 62.83185577392578f * k - 62.83185577392578f;
    }
    if (t >= 12.1 && t < 12.6)
        hero.heading = 2 * PI * float(t - 12.1);
    // Undoes the turn above: that one goes from 0 to PI in half a second, this one from PI back to
    // 0.
    if (t >= 13.1 && t < 13.6)
        hero.heading = PI - 2 * PI * float(t - 13.1);
    // Lasts 15 s and ends before the fade. Halfway, at 35.6, the satellite is at {1500, 24, 0}
    // with a size of 0.75 and a quarter turn done.
    if (auto f = progressBetween(t, 28.1, 43.1)) {
        satellite->position = Vec3::interpolate(SATELLITE_FROM, SATELLITE_TO, *f, CURVE_LINEAR);
        const float size = 1 - 0.5f * *f;
        satellite->scale = {size, size, satellite->scale.z};
        satellite->rotation.z = PI * *f;
        satellite->updateVisuals();
    }
}

void CutsceneExitBlackHole::tickContents(double time, double dt)
{
    // Steps and lines are given the same markedUntil, so both cover the same stretch of the clock.
    runTimeline(*this, TIMELINE, markedUntil, time);
    speakLines(*this, LINES, markedUntil, time);
    moveProps(time);
    CutsceneScene::tickContents(time, dt);
}
