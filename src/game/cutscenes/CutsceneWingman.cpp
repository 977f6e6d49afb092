/*
 * Plays a long talk between two ships that then fly off together. The constructor sets the hero at
 * the origin and his companion far to the left. From then on each tick runs the due actions and
 * lines, sets the ships from the clock in moveActors, and passes on to the base scene. Thrust and
 * sounds are in the timeline but flights and turns are in moveActors, so a mark changed in one
 * place usually needs its partner changed in the other. The last two calls come from bubbles
 * without an owner, after both ships have left.
 */
#include "game/cutscenes/CutsceneWingman.h"

#include "engine/base/Angles.h"
#include "engine/base/InterpolationCurve.h"
#include "game/cutscenes/CutsceneDialogue.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/Starfield.h"


using cutscene::setThrust;
using cutscene::text;

namespace {

using Step = TimedAction<CutsceneWingman>;

const Vec3 COMPANION_FROM{-1200, 0, 0};
const Vec3 COMPANION_AT{-200, 0, 0};
// Both ships head for this same point, but the companion sets off and arrives one second after the
// hero.
const Vec3 DEPARTURE{1000, 0, 0};
const Vec3 FAREWELL_AT{280, 70, 0};

constexpr Speaker HERO = Speaker::FIRST_RIGHT;
constexpr Speaker COMPANION = Speaker::SECOND_LEFT;

// Numbers 33 and 34 are missing here, as callsFromAfar shows them once the ships are gone. The
// last line comes at 128 and lasts no longer than the hero's turn at 129 allows.
constexpr std::array LINES = {
    SpokenLine{2, HERO, TextId::CUTSCENEWINGMAN1, 3},
    SpokenLine{7, COMPANION, TextId::CUTSCENEWINGMAN2, 2},
    SpokenLine{9, HERO, TextId::CUTSCENEWINGMAN3, 2},
    SpokenLine{12, HERO, TextId::CUTSCENEWINGMAN4, 2},
    SpokenLine{15, HERO, TextId::CUTSCENEWINGMAN5, 3},
    SpokenLine{19, COMPANION, TextId::CUTSCENEWINGMAN6, 3},
    SpokenLine{23, COMPANION, TextId::CUTSCENEWINGMAN7, 3},
    SpokenLine{27, COMPANION, TextId::CUTSCENEWINGMAN8, 4},
    SpokenLine{32, HERO, TextId::CUTSCENEWINGMAN9, 2},
    SpokenLine{35, COMPANION, TextId::CUTSCENEWINGMAN10, 4},
    SpokenLine{40, HERO, TextId::CUTSCENEWINGMAN11, 2},
    SpokenLine{43, COMPANION, TextId::CUTSCENEWINGMAN12, 4},
    SpokenLine{48, HERO, TextId::CUTSCENEWINGMAN13, 4},
    SpokenLine{53, HERO, TextId::CUTSCENEWINGMAN14, 4},
    SpokenLine{58, HERO, TextId::CUTSCENEWINGMAN15, 3},
    SpokenLine{62, COMPANION, TextId::CUTSCENEWINGMAN16, 3},
    SpokenLine{66, COMPANION, TextId::CUTSCENEWINGMAN17, 4},
    SpokenLine{71, HERO, TextId::CUTSCENEWINGMAN18, 4},
    SpokenLine{76, HERO, TextId::CUTSCENEWINGMAN19, 4},
    SpokenLine{80, COMPANION, TextId::CUTSCENEWINGMAN20, 3},
    SpokenLine{84, COMPANION, TextId::CUTSCENEWINGMAN21, 3},
    SpokenLine{88, COMPANION, TextId::CUTSCENEWINGMAN22, 4},
    SpokenLine{93, COMPANION, TextId::CUTSCENEWINGMAN23, 3},
    SpokenLine{97, COMPANION, TextId::CUTSCENEWINGMAN24, 3},
    SpokenLine{101, HERO, TextId::CUTSCENEWINGMAN25, 1},
    SpokenLine{103, HERO, TextId::CUTSCENEWINGMAN26, 2},
    SpokenLine{106, COMPANION, TextId::CUTSCENEWINGMAN27, 2},
    SpokenLine{109, COMPANION, TextId::CUTSCENEWINGMAN28, 4},
    SpokenLine{114, COMPANION, TextId::CUTSCENEWINGMAN29, 5},
    SpokenLine{120, COMPANION, TextId::CUTSCENEWINGMAN30, 3},
    SpokenLine{124, COMPANION, TextId::CUTSCENEWINGMAN31, 3},
    SpokenLine{128, COMPANION, TextId::CUTSCENEWINGMAN32, 1},
};

// The two call out once they have flown out of the picture.
void callsFromAfar(CutsceneWingman& s, TextId id, bool bAlternate, const char16_t* beep)
{
    // Without an owner the bubble is tied to no ship and stands at FAREWELL_AT. The two calls
    // share that spot: the first lasts from 134 to 136 and the second starts at 137, so they do
    // not overlap.
    cutscene::addFreeBubble(*s.stage, nullptr, FAREWELL_AT, true, text(id), 2.0, bAlternate);
    // Does not depend on the bubble, whose pointer is not used: the beep is asked for even when no
    // bubble could be made.
    cutscene::play(beep, 1.0f);
}

// The camera move at 12 goes to x -100, midway between the hero at 0 and the companion at -200.
// The thrust marks 130 and 131 are the starts of the two flights in moveActors. The actions must
// capture nothing, as the table holds plain function pointers.
constexpr std::array TIMELINE = {
    Step{5, [](CutsceneWingman& s) { setThrust(s.secondActor, 0.25f); }},
    Step{9,
         [](CutsceneWingman&) {
             cutscene::play(u"whistle", 1.0f);
             cutscene::play(u"droppingsSound", 1.0f);
         }},
    Step{12, [](CutsceneWingman& s) { s.addCameraMove({-100, 0, 0}, CURVE_SINE_IN_OUT, 5.0); }},
    Step{130, [](CutsceneWingman& s) { setThrust(s.firstActor, 1.0f); }},
    Step{131, [](CutsceneWingman& s) { setThrust(s.secondActor, 0.5f); }},
    Step{134, [](CutsceneWingman& s) { callsFromAfar(s, TextId::CUTSCENEWINGMAN33, false, u"speechBeep"); }},
    Step{137, [](CutsceneWingman& s) { callsFromAfar(s, TextId::CUTSCENEWINGMAN34, true, u"speechBeep2"); }},
    Step{140,
         [](CutsceneWingman&) {
             CutsceneScene::fadeOut();
             // The music is silent at 141 and the scene ends at 142. It is also forgotten, so a
             // later slide cannot bring it back.
             cutscene::slideMusic(0, 1.0, true);
         }},
    Step{142, [](CutsceneWingman& s) { s.bFinished = true; }},
};

}  // namespace

// Both actors must be set here, since moveActors follows their pointers without a null test.
// COMPANION_FROM is also the start of his first flight, so he does not jump when it begins at 2.
CutsceneWingman::CutsceneWingman()
{
    stage->addChild(new Starfield(false));
    stage->addChild(new CutsceneSun({150, 220, 0}, 1.0f, 0xFFFFFFFF, u"godcorona1:0", 1.5f, 0x80FF4000));
    stage->addChild(new CutsceneSun({290, 170, 0}, 1.5f, 0xFFFFFFFF, u"godcorona1:0", 2.0f, 0x80FF4000));
    firstActor = cutscene::addShip(*stage, new CutsceneHeroShip, {0, 0, 0}, 0, 0.25f, 0.5f);
    secondActor = cutscene::addShip(*stage, new CutsceneZadIzavShip, COMPANION_FROM, 0, 0.5f, 0.5f);
}

// Works from the clock alone, so the length of a frame does not change the paths. Between the
// windows nothing is written here: after 9.5, for instance, the hero keeps his heading until 129.
void CutsceneWingman::moveActors(double t)
{
    CutsceneShip& hero = *firstActor;
    CutsceneShip& companion = *secondActor;
    if (auto f = progressBetween(t, 2, 7))
        companion.position = Vec3::interpolate(COMPANION_FROM, COMPANION_AT, *f, CURVE_QUADRATIC_OUT);
    // He turns about to face his companion, and back to set off.
    if (auto f = progressBetween(t, 9, 9.5))
        hero.heading = PI * *f;
    // Undoes the first turn, from PI back to 0: halfway, at 129.5, the heading is PI / 2. It ends
    // at 130, where the flight to the right begins, so he sets off facing his way.
    if (auto f = progressBetween(t, 129, 130))
        hero.heading = PI - PI * *f;
    if (auto f = progressBetween(t, 130, 133))
        hero.position = Vec3::interpolate({0, 0, 0}, DEPARTURE, *f, CURVE_QUADRATIC_IN);
    // Starts from COMPANION_AT, where the approach ended at 7. He covers 1200 units in the three
    // seconds the hero takes for 1000.
    if (auto f = progressBetween(t, 131, 134))
        companion.position = Vec3::interpolate(COMPANION_AT, DEPARTURE, *f, CURVE_QUADRATIC_IN);
}

void CutsceneWingman::tickContents(double time, double dt)
{
    // Actions run before lines, so at the shared mark 9 the two sounds start ahead of the hero's
    // line. Both calls must get the same markedUntil, or a mark could be missed or run twice.
    runTimeline(*this, TIMELINE, markedUntil, time);
    speakLines(*this, LINES, markedUntil, time);
    moveActors(time);
    CutsceneScene::tickContents(time, dt);
}
