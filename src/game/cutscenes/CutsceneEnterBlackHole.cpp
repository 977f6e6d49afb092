/*
 * Plays the meeting of two ships beside the wreckage and the first one's plunge into the black
 * hole. The constructor sets out wreckage, ships and camera; each tick then runs the steps and
 * lines whose marks have passed and places the ships from the current time. The rumble started at
 * 60.1 is shared by later steps, which only slide its volume. The marks in the tables are tuned to
 * the time windows in moveActors, so moving one means moving the other.
 */
#include "game/cutscenes/CutsceneEnterBlackHole.h"

#include "engine/base/Angles.h"
#include "engine/base/InterpolationCurve.h"
#include "engine/media/SoundChannel.h"
#include "engine/media/SoundStream.h"
#include "game/cutscenes/CutsceneDialogue.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/Starfield.h"

#include <cmath>

using cutscene::setThrust;
using cutscene::text;

namespace {

using Step = TimedAction<CutsceneEnterBlackHole>;

const Vec3 BLACK_HOLE_AT{0, 240, 0};
const Vec3 WRECKAGE_AT{1400, 0, 0};
// Must be at least 2, because addWreckage divides by FRAGMENTS - 1.
constexpr int FRAGMENTS = 16;
const Vec3 HERO_AT{800, 0, 0};
const Vec3 INTO_THE_HOLE{0, 180, 0};
// The companion is created at x = 3200 and is put here when its approach begins at 20.1.
const Vec3 COMPANION_FROM{1600, 0, 0};
const Vec3 COMPANION_AT{1000, 0, 0};

constexpr Speaker HERO = Speaker::FIRST_RIGHT;
constexpr Speaker COMPANION = Speaker::SECOND_RIGHT;

// Counts from 1 and needs consecutive text ids: line(28) is the first id plus 27.
constexpr TextId line(int n)
{
    return TextId(int(TextId::CUTSCENEENTERBLACKHOLE1) + n - 1);
}

constexpr std::array LINES = {
    SpokenLine{3.1, HERO, line(1), 3},       SpokenLine{7.1, HERO, line(2), 3},
    SpokenLine{18.1, HERO, line(5), 2},      SpokenLine{25.1, COMPANION, line(6), 2},
    SpokenLine{28.1, COMPANION, line(7), 3}, SpokenLine{31.1, HERO, line(8), 5},
    SpokenLine{37.1, HERO, line(9), 2},      SpokenLine{39.1, COMPANION, line(10), 2},
    SpokenLine{41.1, HERO, line(11), 2},     SpokenLine{43.1, COMPANION, line(12), 3},
    SpokenLine{47.1, HERO, line(13), 3},     SpokenLine{51.1, COMPANION, line(14), 3},
    SpokenLine{55.1, COMPANION, line(15), 2}, SpokenLine{58.1, HERO, line(16), 3},
    SpokenLine{66.1, HERO, line(17), 2},     SpokenLine{69.1, HERO, line(18), 2},
    SpokenLine{72.1, HERO, line(19), 5},     SpokenLine{78.1, COMPANION, line(20), 2},
    SpokenLine{81.1, COMPANION, line(21), 2}, SpokenLine{84.1, COMPANION, line(22), 3},
    SpokenLine{88.1, COMPANION, line(23), 2}, SpokenLine{91.1, COMPANION, line(24), 9},
    SpokenLine{101.1, HERO, line(25), 3},    SpokenLine{104.1, COMPANION, line(26), 2},
    SpokenLine{107.1, HERO, line(27), 2},    SpokenLine{111.1, COMPANION, line(28), 2},
};

// Does nothing while the rumble has no channel, as before the step at 60.1.
void slideRumble(CutsceneEnterBlackHole& s, float volume, double seconds)
{
    if (SoundChannel* channel = s.rumble.channel)
        channel->setVolume(volume, seconds);
}

constexpr std::array TIMELINE = {
    Step{11.1, [](CutsceneEnterBlackHole& s) { s.showSubtitle(text(line(3)), 2.0); }},
    Step{14.1, [](CutsceneEnterBlackHole& s) { s.showSubtitle(text(line(4)), 3.0); }},
    Step{23.1,
         [](CutsceneEnterBlackHole& s) {
             setThrust(s.secondActor, 0.25f);
             // Ends at 25.1, just as the companion halts and speaks; x = 900 is midway between the
             // two ships at 800 and 1000.
             s.addCameraMove({900, 0, 0}, CURVE_SINE_IN_OUT, 2.0);
         }},
    // A look at the black hole, and back.
    Step{60.1,
         [](CutsceneEnterBlackHole& s) {
             s.addCameraMove({0, 0, 0}, CURVE_SINE_IN_OUT, 3.0);
             cutscene::startHum(s.rumble, u"rumble", {0, 0, 0}, 1.0f, 1.0f, 3.0);
         }},
    Step{64.1,
         [](CutsceneEnterBlackHole& s) {
             s.addCameraMove({900, 0, 0}, CURVE_SINE_IN_OUT, 3.0);
             // Turned down almost to silence but not stopped, so that the step at 112.1 can bring
             // the same channel back up.
             slideRumble(s, 0.01f, 3.0);
         }},
    Step{109.1, [](CutsceneEnterBlackHole& s) { setThrust(s.firstActor, 1.0f); }},
    Step{112.1,
         [](CutsceneEnterBlackHole& s) {
             // The move ends at 117.1, after the hero has vanished at 116.1 and during the fade,
             // one second before the scene finishes.
             s.addCameraMove({0, 0, 0}, CURVE_SINE_IN_OUT, 5.0);
             slideRumble(s, 1.0f, 5.0);
         }},
    Step{116.1, [](CutsceneEnterBlackHole&) { CutsceneScene::fadeOut(); }},
    Step{118.1, [](CutsceneEnterBlackHole& s) { s.bFinished = true; }},
};

// What is left of the egg city drifts off up and down to the left, the
// larger pieces faster.
void addWreckage(OxaBase& stage)
{
    for (int i = 0; i < FRAGMENTS; ++i) {
        // Runs from 0 for the first piece to 1 for the last; the cast avoids an integer division.
        // Piece 5 has u = 1/3, a size of 0.67 and a speed of 30.
        const float u = float(i) / (FRAGMENTS - 1);
        auto* fragment = new CutsceneEggCityFragments;
        fragment->position = WRECKAGE_AT;
        const float size = 0.5f + 0.5f * u;
        fragment->scale = {size, size, fragment->scale.z};
        const float speed = 20 + 30 * u;
        // Draws from 0 to 1 give angles from 135 to 225 degrees, whose cosine is negative
        // throughout, so the pieces drift to the left.
        const float a = 3 * PI / 4 + PI / 2 * effects::randomUnit();
        fragment->velocity = {speed * std::cos(a), speed * std::sin(a), 0};
        fragment->updateVisuals();
        stage.addChild(fragment);
    }
}

}  // namespace

CutsceneEnterBlackHole::CutsceneEnterBlackHole()
{
    // A resource of another type leaves music null.
    music = dynamic_cast<SoundStream*>(cutscene::findResource(u"musicTheme"));
    stage->addChild(new Starfield(false));
    cutscene::addEnergyPull(*stage, BLACK_HOLE_AT, 6.0f, 2, 1.0, 10.0);
    addWreckage(*stage);
    firstActor = cutscene::addShip(*stage, new CutsceneHeroShip, HERO_AT, 0, 0.25f, 0.5f);
    secondActor = cutscene::addShip(*stage, new CutsceneZadIzavShip, {3200, 0, 0}, PI, 0.5f, 0.5f);
    jumpCamera(800, 0);
}

// Each window writes its values only while it lasts, so between windows the ships keep what was
// last set.
void CutsceneEnterBlackHole::moveActors(double t)
{
    // Neither actor is tested for null; the constructor has to set both before the first tick.
    CutsceneShip& hero = *firstActor;
    CutsceneShip& companion = *secondActor;
    if (auto f = progressBetween(t, 20.1, 25.1))
        companion.position = Vec3::interpolate(COMPANION_FROM, COMPANION_AT, *f, CURVE_QUADRATIC_OUT);
    // The hero turns from 0 to PI in one second, well before he leaves at 111.1. The spin below
    // starts from that PI, so the heading does not jump.
    if (t >= 103.1 && t < 104.1)
        hero.heading = PI * float(t - 103.1);
    if (auto f = progressBetween(t, 111.1, 116.1))
        hero.position = Vec3::interpolate(HERO_AT, INTO_THE_HOLE, *f, CURVE_SINE_IN_OUT);
    // Sucked in, he shrinks away spinning faster and faster.
    if (t >= 113.1 && t < 116.1) {
        // The shrinking starts two seconds into the flight and ends with it at 116.1.
        const auto f = float((t - 113.1) / 3);
        // Halfway, at f = 0.5, the ship still has 0.75 of its size; it nears 0 only at the end.
        hero.scale = {1 - f * f, 1 - f * f, hero.scale.z};
        // The factor is 13 * PI, so the spin adds up to six and a half turns. With f squared the
        // angle grows slowly at first: only a quarter of it is done at half time.
        hero.heading = PI - 40.840704679489136f * f * f;
    }
}

void CutsceneEnterBlackHole::tickContents(double time, double dt)
{
    // Steps go first, so where a step and a line fall due in the same tick the step acts before
    // the line is said.
    runTimeline(*this, TIMELINE, markedUntil, time);
    speakLines(*this, LINES, markedUntil, time);
    moveActors(time);
    CutsceneScene::tickContents(time, dt);
}
