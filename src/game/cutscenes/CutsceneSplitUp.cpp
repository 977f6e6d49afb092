/*
 * Plays the parting of two ships beside a drifting wreck. The constructor places the ships and the
 * wreck; each tick runs the due actions and lines, then works out positions, headings and the
 * wreck's size from the clock alone. Thrust is set by the timeline while the matching flights are
 * in moveProps, so the marks of both have to be kept in step. The hero turns to his companion,
 * turns back, and leaves along the heading he had at first.
 */
#include "game/cutscenes/CutsceneSplitUp.h"

#include "engine/base/Angles.h"
#include "engine/base/InterpolationCurve.h"
#include "engine/media/Renderable.h"
#include "game/cutscenes/CutsceneDialogue.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/Starfield.h"

#include <cmath>

using cutscene::setThrust;

namespace {

using Step = TimedAction<CutsceneSplitUp>;

constexpr float HERO_HEADING = PI / 8;
const Vec3 HERO_AT{0, -120, 0};
const Vec3 COMPANION_FROM{-1200, -120, 0};
const Vec3 COMPANION_AT{-200, -120, 0};
// Further left than COMPANION_AT, so he leaves the way he came; his turn to heading PI from 67 to
// 68 comes first.
const Vec3 COMPANION_AWAY{-480, -120, 0};
constexpr float HERO_FLIGHT = 800;
const Vec3 WRECK_FROM{440, 0, 0};
const Vec3 WRECK_TO{-200, 288, 0};

constexpr Speaker HERO = Speaker::FIRST_RIGHT;
constexpr Speaker COMPANION = Speaker::SECOND_RIGHT;

constexpr std::array LINES = {
    SpokenLine{6, HERO, TextId::CUTSCENESPLITUP1, 2},      SpokenLine{9, HERO, TextId::CUTSCENESPLITUP2, 3},
    SpokenLine{13, HERO, TextId::CUTSCENESPLITUP3, 4},     SpokenLine{18, HERO, TextId::CUTSCENESPLITUP4, 3},
    SpokenLine{22, COMPANION, TextId::CUTSCENESPLITUP5, 2}, SpokenLine{25, COMPANION, TextId::CUTSCENESPLITUP6, 3},
    SpokenLine{30, HERO, TextId::CUTSCENESPLITUP7, 2},     SpokenLine{33, COMPANION, TextId::CUTSCENESPLITUP8, 4},
    SpokenLine{38, COMPANION, TextId::CUTSCENESPLITUP9, 3}, SpokenLine{42, COMPANION, TextId::CUTSCENESPLITUP10, 4},
    SpokenLine{47, COMPANION, TextId::CUTSCENESPLITUP11, 3}, SpokenLine{51, COMPANION, TextId::CUTSCENESPLITUP12, 3},
    SpokenLine{55, COMPANION, TextId::CUTSCENESPLITUP13, 2}, SpokenLine{59, COMPANION, TextId::CUTSCENESPLITUP14, 4},
    SpokenLine{64, HERO, TextId::CUTSCENESPLITUP15, 2},
};

// The thrust changes go with the motions: the companion eases off at 20, two seconds before he
// arrives, and speeds up at 68 as he leaves, while the hero follows at 70. With a rate of 0.5 per
// second, the hero's rise from 0.25 to 1 lasts until 71.5.
constexpr std::array TIMELINE = {
    Step{20, [](CutsceneSplitUp& s) { setThrust(s.secondActor, 0.25f); }},
    Step{68, [](CutsceneSplitUp& s) { setThrust(s.secondActor, 0.5f); }},
    Step{70, [](CutsceneSplitUp& s) { setThrust(s.firstActor, 1.0f); }},
    Step{73,
         [](CutsceneSplitUp&) {
             // The hero is still flying when the fade starts; his motion ends at 75, together with
             // the scene.
             CutsceneScene::fadeOut();
             cutscene::slideMusic(0, 1.0, true);
         }},
    Step{75, [](CutsceneSplitUp& s) { s.bFinished = true; }},
};

// The hero's way out: along his first heading, 800 units.
Vec3 heroAway()
{
    // With a heading of PI / 8 this is about (739, 306) from the start, so he ends near (739,
    // 186).
    return HERO_AT + Vec3(std::cos(HERO_HEADING), std::sin(HERO_HEADING), 0) * HERO_FLIGHT;
}

}  // namespace

CutsceneSplitUp::CutsceneSplitUp()
{
    stage->addChild(new Starfield(false));
    stage->addChild(new CutsceneSun({-400, 170, 0}, 1.5f, 0xFFFFFFFF, u"godcorona2:0", 2.0f, 0x80FF4000));
    // moveProps uses both actors and the wreck without a null test, so they must be set here,
    // before the first tick.
    firstActor = cutscene::addShip(*stage, new CutsceneHeroShip, HERO_AT, HERO_HEADING, 0.25f, 0.5f);
    secondActor = cutscene::addShip(*stage, new CutsceneZadIzavShip, COMPANION_FROM, 0, 0.5f, 0.5f);
    wreck = cutscene::addSprite(*this, u"crabWreck:0", {800, 0, 0});
}

void CutsceneSplitUp::moveProps(double t)
{
    CutsceneShip& hero = *firstActor;
    CutsceneShip& companion = *secondActor;
    // The wreck drifts away and shrinks, turning all the while.
    if (auto f = progressBetween(t, 2, 62)) {
        wreck->position = Vec3::interpolate(WRECK_FROM, WRECK_TO, *f, CURVE_LINEAR);
        // The shrinking is fast at first and slow at the end: size is 1.25 at *f = 0, 0.6875 at
        // 0.5 and 0.5 at 1.
        const float size = 1.25f - 0.75f * (1 - (1 - *f) * (1 - *f));
        wreck->scale = {size, size, wreck->scale.z};
    }
    // The angle is the clock in radians, one turn in about 6.3 seconds, and goes on outside the
    // drift's window.
    wreck->rotation.z = float(t);
    // Comes after the position, scale and rotation are written, so that one refresh takes in all
    // three.
    wreck->updateVisuals();
    if (auto f = progressBetween(t, 9, 22))
        companion.position = Vec3::interpolate(COMPANION_FROM, COMPANION_AT, *f, CURVE_QUADRATIC_OUT);
    // Turns from PI / 8 up to PI, passing 9/16 PI halfway; the motion from 68 to 70 goes back the
    // same way.
    if (auto f = progressBetween(t, 29, 29.5))
        hero.heading = HERO_HEADING + (PI - HERO_HEADING) * *f;
    if (auto f = progressBetween(t, 67, 68))
        companion.heading = PI * *f;
    if (auto f = progressBetween(t, 68, 73))
        companion.position = Vec3::interpolate(COMPANION_AT, COMPANION_AWAY, *f, CURVE_QUADRATIC_IN);
    if (auto f = progressBetween(t, 68, 70))
        hero.heading = PI + (HERO_HEADING - PI) * *f;
    // Starts at the mark where the turn back ends, so the hero already points along his path.
    if (auto f = progressBetween(t, 70, 75))
        hero.position = Vec3::interpolate(HERO_AT, heroAway(), *f, CURVE_QUADRATIC_IN);
}

void CutsceneSplitUp::tickContents(double time, double dt)
{
    runTimeline(*this, TIMELINE, markedUntil, time);
    speakLines(*this, LINES, markedUntil, time);
    moveProps(time);
    CutsceneScene::tickContents(time, dt);
}
