/*
 * Plays a dialogue between two ships from fixed times: one table holds the spoken lines, another
 * the camera moves, thrust changes and sounds, and moveActors computes positions and headings from
 * the clock. The three are tied together by matching numbers alone, so a shift in one has to be
 * carried into the others. The constructor sets up the opening picture that the first moves start
 * from, and the last timeline step ends the scene.
 */
#include "game/cutscenes/CutsceneZadIzavLeaves.h"

#include "engine/base/Angles.h"
#include "engine/base/InterpolationCurve.h"
#include "engine/media/SoundStream.h"
#include "game/cutscenes/CutsceneDialogue.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/Starfield.h"


using cutscene::setThrust;

namespace {

using Step = TimedAction<CutsceneZadIzavLeaves>;

const Vec3 HERO_FROM{-2000, 0, 0};
const Vec3 COMPANION_FROM{1200, 0, 0};
// The approach ends here and the departure starts here, so the companion waits at x = 200 from
// 17.1 s to 138.35 s without a jump.
const Vec3 COMPANION_AT{200, 0, 0};
const Vec3 COMPANION_AWAY{600, 0, 0};

// Every line of the scene stands to the right of its speaker.
constexpr Speaker HERO = Speaker::FIRST_RIGHT;
constexpr Speaker COMPANION = Speaker::SECOND_RIGHT;

// The scene's lines in the order they are said, from the first.
constexpr TextId leaves(int line)
{
    // The text ids must be consecutive: leaves(1) is the base id itself and leaves(52) lies 51
    // after it.
    return TextId(int(TextId::CUTSCENEZADIZAVLEAVES1) + line - 1);
}

// Each entry starts with its time and ends with its length. Read as seconds, no line outlasts the
// start of the next: the one at 78.6 with length 2.5 is over at 81.1, before 81.6.
constexpr std::array LINES = {
    SpokenLine{11.1, HERO, leaves(1), 3},
    SpokenLine{17.1, COMPANION, leaves(2), 2},
    SpokenLine{20.1, COMPANION, leaves(3), 3},
    SpokenLine{24.1, HERO, leaves(4), 3},
    SpokenLine{28.1, HERO, leaves(5), 4},
    SpokenLine{33.1, HERO, leaves(6), 3},
    SpokenLine{36.1, COMPANION, leaves(7), 4},
    SpokenLine{41.1, COMPANION, leaves(8), 3},
    SpokenLine{45.1, HERO, leaves(9), 3},
    SpokenLine{49.1, COMPANION, leaves(10), 3},
    SpokenLine{53.1, COMPANION, leaves(11), 3},
    SpokenLine{57.1, COMPANION, leaves(12), 3},
    SpokenLine{61.1, COMPANION, leaves(13), 3},
    SpokenLine{65.1, COMPANION, leaves(14), 3},
    SpokenLine{69.1, HERO, leaves(15), 1},
    SpokenLine{71.1, COMPANION, leaves(16), 3},
    SpokenLine{75.1, COMPANION, leaves(17), 2.75},
    SpokenLine{78.6, COMPANION, leaves(18), 2.5},
    SpokenLine{81.6, COMPANION, leaves(19), 2},
    SpokenLine{84.1, COMPANION, leaves(20), 1.75},
    SpokenLine{86.1, COMPANION, leaves(21), 1.75},
    SpokenLine{88.1, COMPANION, leaves(22), 1.5},
    SpokenLine{89.85, COMPANION, leaves(23), 1.25},
    SpokenLine{91.35, COMPANION, leaves(24), 1},
    SpokenLine{92.6, COMPANION, leaves(25), 0.75},
    SpokenLine{93.6, COMPANION, leaves(26), 0.5},
    // The directions come faster and faster.
    SpokenLine{94.35, COMPANION, leaves(27), 0.25},
    SpokenLine{94.85, COMPANION, leaves(28), 0.25},
    SpokenLine{95.35, COMPANION, leaves(29), 0.25},
    SpokenLine{95.85, COMPANION, leaves(30), 0.25},
    SpokenLine{96.35, COMPANION, leaves(31), 0.25},
    SpokenLine{96.85, COMPANION, leaves(32), 0.25},
    SpokenLine{97.35, COMPANION, leaves(33), 0.25},
    SpokenLine{97.85, COMPANION, leaves(34), 0.25},
    SpokenLine{98.35, COMPANION, leaves(35), 0.25},
    SpokenLine{98.85, COMPANION, leaves(36), 0.25},
    SpokenLine{99.35, COMPANION, leaves(37), 0.25},
    SpokenLine{99.85, COMPANION, leaves(38), 0.25},
    SpokenLine{100.35, COMPANION, leaves(39), 0.25},
    SpokenLine{103.35, COMPANION, leaves(40), 3},
    SpokenLine{107.35, COMPANION, leaves(41), 4},
    SpokenLine{112.35, COMPANION, leaves(42), 2},
    SpokenLine{115.35, HERO, leaves(43), 2},
    SpokenLine{118.35, COMPANION, leaves(44), 2},
    SpokenLine{121.35, COMPANION, leaves(45), 2},
    SpokenLine{123.35, HERO, leaves(46), 1},
    SpokenLine{125.35, HERO, leaves(47), 2},
    SpokenLine{128.35, COMPANION, leaves(48), 3},
    SpokenLine{132.35, COMPANION, leaves(49), 3},
    SpokenLine{136.35, COMPANION, leaves(50), 3},
    SpokenLine{148.35, HERO, leaves(51), 2},
    SpokenLine{151.35, HERO, leaves(52), 2},};

// The actions capture nothing and are handed the scene, so one constant table serves every
// instance. The last spoken line is over at 153.35; the fade starts a second later and has 2 s
// before the scene finishes.
constexpr std::array TIMELINE = {
    Step{0.1, [](CutsceneZadIzavLeaves& s) { s.addCameraMove({0, 0, 0}, CURVE_QUADRATIC_OUT, 10.0); }},
    Step{8.1, [](CutsceneZadIzavLeaves& s) { setThrust(s.firstActor, 0.25f); }},
    Step{15.1,
         [](CutsceneZadIzavLeaves& s) {
             setThrust(s.secondActor, 0.25f);
             // Centres the view halfway between the hero at 0 and the companion's goal at 200, and
             // arrives with the companion at 17.1 s.
             s.addCameraMove({100, 0, 0}, CURVE_SINE_IN_OUT, 2.0);
         }},
    Step{121.35, [](CutsceneZadIzavLeaves&) { cutscene::play(u"whistle", 1.0f); }},
    Step{136.35, [](CutsceneZadIzavLeaves& s) { setThrust(s.secondActor, 0.5f); }},
    Step{143.35, [](CutsceneZadIzavLeaves&) { cutscene::play(u"whistle", 1.0f); }},
    Step{145.35, [](CutsceneZadIzavLeaves&) { cutscene::play(u"whistle", 1.0f); }},
    // The music plays on into the map, which has none of its own.
    Step{154.35, [](CutsceneZadIzavLeaves&) { CutsceneScene::fadeOut(); }},
    Step{156.35, [](CutsceneZadIzavLeaves& s) { s.bFinished = true; }},
};

}  // namespace

CutsceneZadIzavLeaves::CutsceneZadIzavLeaves()
{
    // The cast yields null if the resource is of another type than SoundStream.
    music = dynamic_cast<SoundStream*>(cutscene::findResource(u"musicTheme"));
    stage->addChild(new Starfield(false));
    stage->addChild(new CutsceneSun({-400, 170, 0}, 1.0f, 0xFFFFFFFF, u"godcorona2:0", 1.5f, 0x80FF8000));
    cutscene::addSprite(*stage, u"planets:0", {320, -144, 0});
    firstActor = cutscene::addShip(*stage, new CutsceneHeroShip, {0, 0, 0}, 0, 1.0f, 0.5f);
    // Heading PI faces left, towards the hero, and is the angle from which the later turn starts.
    secondActor = cutscene::addShip(*stage, new CutsceneZadIzavShip, {1200, -120, 0}, PI, 0.5f, 0.5f);
    // The camera starts 800 to the right of the hero's entry point. Both then follow the same
    // curve for the same 10 s, so the gap closes steadily: where the curve reaches 0.75, the hero
    // is at -500 and the camera at -300.
    jumpCamera(-1200, 0);
}

// Writes to an actor only while progressBetween yields a value for a window, and otherwise leaves
// it as it was. Windows that write the same field do not overlap, so the order of the blocks does
// not matter.
void CutsceneZadIzavLeaves::moveActors(double t)
{
    CutsceneShip& hero = *firstActor;
    CutsceneShip& companion = *secondActor;
    if (auto f = progressBetween(t, 0.1, 10.1))
        hero.position = Vec3::interpolate(HERO_FROM, {0, 0, 0}, *f, CURVE_QUADRATIC_OUT);
    if (auto f = progressBetween(t, 11.1, 17.1))
        companion.position = Vec3::interpolate(COMPANION_FROM, COMPANION_AT, *f, CURVE_QUADRATIC_OUT);
    // He turns away, and leaves.
    if (auto f = progressBetween(t, 121.35, 121.85))
        companion.heading = PI - PI * *f;
    // Starts 2 s after the timeline raises the thrust at 136.35, when the companion has faced
    // right since 121.85.
    if (auto f = progressBetween(t, 138.35, 141.35))
        companion.position = Vec3::interpolate(COMPANION_AT, COMPANION_AWAY, *f, CURVE_QUADRATIC_IN);
    // The hero looks back the way they came, and ahead again.
    if (auto f = progressBetween(t, 143.35, 144.35))
        hero.heading = PI * *f;
    // The hero holds the backward look for one second; each of the two turns starts together with
    // a whistle from the timeline.
    if (auto f = progressBetween(t, 145.35, 146.35))
        hero.heading = PI - PI * *f;
}

// The base tick comes last, so it runs with the actors already placed for this time.
void CutsceneZadIzavLeaves::tickContents(double time, double dt)
{
    runTimeline(*this, TIMELINE, markedUntil, time);
    speakLines(*this, LINES, markedUntil, time);
    moveActors(time);
    CutsceneScene::tickContents(time, dt);
}
