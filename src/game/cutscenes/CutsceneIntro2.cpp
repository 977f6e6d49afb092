/*
 * Runs a long two-ship scene from one clock. The timeline handles what happens once, such as
 * camera moves, speech, sounds and the coming and going of ships and portal, while moveActors
 * works out positions, sizes and headings from the time on every tick. Both use the same second
 * marks, so a change to one often needs the matching change in the other. They meet in firstActor
 * and secondActor, which are set to null once a ship has left.
 */
#include "game/cutscenes/CutsceneIntro2.h"

#include "engine/base/Angles.h"
#include "engine/base/InterpolationCurve.h"
#include "engine/media/SoundChannel.h"
#include "game/cutscenes/CutscenePortal.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/InterpolatedValue.h"
#include "game/effects/Starfield.h"

#include <cmath>

using cutscene::text;

namespace {

using Step = TimedAction<CutsceneIntro2>;

const Vec3 PORTAL_AT{1800, 0, 0};

void firstSays(CutsceneIntro2& s, TextId id, double seconds)
{
    s.sayFirst(true, text(id), seconds);
}

void secondSays(CutsceneIntro2& s, TextId id, double seconds)
{
    s.saySecond(false, text(id), seconds);
}

// Does nothing for a null ship, so a step may name an actor that has left.
void setThrust(CutsceneShip* ship, float target)
{
    if (ship)
        ship->thrust.setTarget(target, 0);
}

void beep(float volume)
{
    cutscene::play(u"speechBeep", volume);
}

void slideHum(CutsceneIntro2& s, float pan, double panSeconds, float volume, double volumeSeconds)
{
    // Without a channel there is no sound to slide, and the call does nothing.
    if (SoundChannel* channel = s.portalHum.channel) {
        channel->setPan(pan, panSeconds);
        channel->setVolume(volume, volumeSeconds);
    }
}

void openPortal(CutsceneIntro2& s)
{
    s.portal = new CutscenePortal(PORTAL_AT, 2.0f, 0xFF8000FF, false);
    // Goes in ahead of the hero among the stage's children, so the hero must still be on the stage
    // here; heroGone takes him off only at 161.5 s.
    s.stage->insertChildBefore(s.portal, s.firstActor);
    cutscene::playAt(u"portalAppear", {200, 0, 0}, 0, 0);
    cutscene::startHum(s.portalHum, u"plasmaMiss", {0, 0, 0}, 0.5f, 1.0f, 3.0);
}

void strangerArrives(CutsceneIntro2& s)
{
    auto* stranger = new CutsceneZadIzavShip;
    stranger->thrust.rate = 2.0f;
    stranger->thrust.setValue(0.25f);
    s.stage->addChild(stranger);
    s.secondActor = stranger;
}

void strangerWaits(CutsceneIntro2& s)
{
    setThrust(s.secondActor, 0.5f);
    s.addCameraMove({900, 0, 0}, CURVE_SINE_IN_OUT, 5.0);
    // The camera leaves the portal at x 1800 for x 900, so the hum pans to the side and sinks to
    // 0.1; bothLeave brings it back to the centre at full volume.
    slideHum(s, 1.0f, 2.0, 0.1f, 5.0);
}

void bothLeave(CutsceneIntro2& s)
{
    setThrust(s.secondActor, 0.5f);
    s.addCameraMove({1800, 0, 0}, CURVE_SINE_IN_OUT, 5.0);
    slideHum(s, 0, 10.0, 1.0f, 10.0);
    // Thrust is raised two seconds before moveActors lets the hero go at 152.5 s.
    setThrust(s.firstActor, 1.0f);
}

void strangerGone(CutsceneIntro2& s)
{
    setThrust(s.firstActor, 0.25f);
    cutscene::removeProp(*s.stage, s.secondActor);
    // The pointer must go with the prop, or moveActors would go on steering a ship taken off the
    // stage.
    s.secondActor = nullptr;
}

void heroGone(CutsceneIntro2& s)
{
    cutscene::removeProp(*s.stage, s.firstActor);
    s.firstActor = nullptr;
    // The portal has been there since 67.5 s and closes only now that both ships have shrunk away.
    s.portal->gotoState(CutscenePortal::STATE_CLOSING, 0);
    cutscene::playAt(u"portalDisappear", {0, 0, 0}, 0, 0);
    s.portalHum.stop(1.0);
}

// Kept in order of time. The hero's lines at the burger stand follow without a gap, 45 + 4 = 49
// and 49 + 3 = 52, and grow shorter towards the end. In the talk with the stranger one second of
// silence parts a line from the next: 86.5 + 3 = 89.5, then 90.5.
constexpr std::array TIMELINE = {
    Step{0.1, [](CutsceneIntro2& s) { s.addCameraMove({800, 0, 0}, CURVE_LINEAR, 45.0); }},
    Step{1.1, [](CutsceneIntro2& s) { s.showSubtitle(text(TextId::CUTSCENEINTRO2X1), 3.0); }},
    Step{5.1, [](CutsceneIntro2& s) { s.showSubtitle(text(TextId::CUTSCENEINTRO2X2), 4.0); }},
    Step{10.1, [](CutsceneIntro2& s) { s.showSubtitle(text(TextId::CUTSCENEINTRO2X3), 4.0); }},
    Step{21.1, [](CutsceneIntro2& s) { s.showSubtitle(text(TextId::CUTSCENEINTRO2X4), 4.0); }},
    Step{29.0, [](CutsceneIntro2& s) { s.showSubtitle(text(TextId::CUTSCENEINTRO2X5), 3.0); }},
    Step{37.0, [](CutsceneIntro2& s) { s.showSubtitle(text(TextId::CUTSCENEINTRO2X6), 5.0); }},
    Step{40.0, [](CutsceneIntro2& s) { setThrust(s.firstActor, 0.25f); }},
    Step{45.0, [](CutsceneIntro2& s) { firstSays(s, TextId::CUTSCENEINTRO2X7, 4.0); }},
    Step{49.0, [](CutsceneIntro2& s) { firstSays(s, TextId::CUTSCENEINTRO2X8, 3.0); }},
    Step{52.0, [](CutsceneIntro2& s) { firstSays(s, TextId::CUTSCENEINTRO2X9, 3.0); }},
    Step{55.0,
         [](CutsceneIntro2& s) {
             firstSays(s, TextId::CUTSCENEINTRO2X10, 2.0);
             // Carries the view past the hero, who stays near x 725, towards the spot where the
             // portal will open.
             s.addCameraMove({1600, 0, 0}, CURVE_SINE_IN_OUT, 10.0);
         }},
    Step{57.0, [](CutsceneIntro2& s) { firstSays(s, TextId::CUTSCENEINTRO2X11, 1.75); }},
    Step{58.75,
         [](CutsceneIntro2& s) {
             firstSays(s, TextId::CUTSCENEINTRO2X12, 1.5);
             s.showSubtitle(text(TextId::CUTSCENEINTRO2X13), 5.0);
         }},
    Step{60.25, [](CutsceneIntro2& s) { firstSays(s, TextId::CUTSCENEINTRO2X14, 1.25); }},
    // The hero, out of sight, goes on ordering.
    Step{61.5, [](CutsceneIntro2&) { beep(1.0f); }},
    Step{62.5, [](CutsceneIntro2&) { beep(0.75f); }},
    Step{63.5, [](CutsceneIntro2&) { beep(0.5f); }},
    Step{64.5, [](CutsceneIntro2&) { beep(0.25f); }},
    Step{65.5, [](CutsceneIntro2&) { beep(0.125f); }},
    Step{66.5, [](CutsceneIntro2&) { beep(0.0625f); }},
    Step{67.5, openPortal},
    Step{70.5, strangerArrives},
    Step{75.5, strangerWaits},
    Step{80.5,
         [](CutsceneIntro2& s) {
             setThrust(s.secondActor, 0.25f);
             secondSays(s, TextId::CUTSCENEINTRO2X15, 1.0);
         }},
    Step{82.5, [](CutsceneIntro2& s) { firstSays(s, TextId::CUTSCENEINTRO2X16, 1.0); }},
    Step{84.5, [](CutsceneIntro2& s) { firstSays(s, TextId::CUTSCENEINTRO2X17, 1.0); }},
    Step{86.5, [](CutsceneIntro2& s) { secondSays(s, TextId::CUTSCENEINTRO2X18, 3.0); }},
    Step{90.5, [](CutsceneIntro2& s) { secondSays(s, TextId::CUTSCENEINTRO2X19, 3.0); }},
    Step{94.5, [](CutsceneIntro2& s) { secondSays(s, TextId::CUTSCENEINTRO2X20, 3.0); }},
    Step{98.5, [](CutsceneIntro2& s) { secondSays(s, TextId::CUTSCENEINTRO2X21, 3.0); }},
    Step{102.5, [](CutsceneIntro2& s) { secondSays(s, TextId::CUTSCENEINTRO2X22, 3.0); }},
    Step{106.5, [](CutsceneIntro2& s) { secondSays(s, TextId::CUTSCENEINTRO2X23, 3.0); }},
    Step{110.5, [](CutsceneIntro2& s) { firstSays(s, TextId::CUTSCENEINTRO2X24, 3.0); }},
    Step{114.5, [](CutsceneIntro2& s) { firstSays(s, TextId::CUTSCENEINTRO2X25, 4.0); }},
    Step{119.5, [](CutsceneIntro2& s) { firstSays(s, TextId::CUTSCENEINTRO2X26, 3.0); }},
    Step{123.5, [](CutsceneIntro2& s) { firstSays(s, TextId::CUTSCENEINTRO2X27, 3.0); }},
    Step{127.5, [](CutsceneIntro2& s) { secondSays(s, TextId::CUTSCENEINTRO2X28, 1.0); }},
    Step{129.5, [](CutsceneIntro2& s) { firstSays(s, TextId::CUTSCENEINTRO2X29, 3.0); }},
    Step{133.5, [](CutsceneIntro2& s) { secondSays(s, TextId::CUTSCENEINTRO2X30, 3.0); }},
    Step{137.5, [](CutsceneIntro2& s) { firstSays(s, TextId::CUTSCENEINTRO2X31, 3.0); }},
    Step{141.5, [](CutsceneIntro2& s) { firstSays(s, TextId::CUTSCENEINTRO2X32, 3.0); }},
    Step{145.5, [](CutsceneIntro2& s) { firstSays(s, TextId::CUTSCENEINTRO2X33, 3.0); }},
    Step{150.5, bothLeave},
    Step{159.5, strangerGone},
    Step{161.5, heroGone},
    Step{163.5, [](CutsceneIntro2&) { CutsceneScene::fadeOut(); }},
    Step{165.5, [](CutsceneIntro2& s) { s.bFinished = true; }},
};

// Quadratic ease-out of a progress.
float easeOut(float f)
{
    return 1 - (1 - f) * (1 - f);
}

void setScale(CutsceneShip& ship, float s)
{
    ship.scale = {s, s, ship.scale.z};
}

// Turns while shrinking into the portal.
void shrinkAway(CutsceneShip& ship, float f)
{
    // At f = 0.5 the scale is 0.25 and the heading 3 pi; at f = 1 the ship is gone after two whole
    // turns. The turning starts from heading 0, so a ship facing elsewhere would jump.
    setScale(ship, (1 - f) * (1 - f));
    ship.heading = 4 * PI * easeOut(f);
}

}  // namespace

CutsceneIntro2::CutsceneIntro2()
{
    stage->addChild(new Starfield(false));
    stage->addChild(new CutsceneSun({0, 0, 0}, 1.5f, 0xFFFFFFFF, u"godcorona2:0", 2.0f, 0x80FF8000));
    auto* hero = new CutsceneHeroShip;
    hero->thrust.rate = 0.5f;
    stage->addChild(hero);
    firstActor = hero;
    cutscene::addSprite(*stage, u"earth:0", {0, -184, -100});
    auto* burger = new SpaceBurgerSprite;
    burger->position = {900, 0, 0};
    burger->updateVisuals();
    stage->addChild(burger);
    // Starts 800 to the left of the hero's flight; the first camera move then overtakes him,
    // ending at x 800 while he stops near 725.
    jumpCamera(-800, 0);
}

// Each move has its own time window. Outside the windows nothing is written, so a ship rests where
// the last one left it: the hero waits near x 725 from 45 to 152.5 s.
void CutsceneIntro2::moveActors(double t)
{
    if (CutsceneShip* hero = firstActor) {
        if (t > 0 && t < 45)
            hero->position = Vec3::interpolate({0, -50, 0}, {725, -50, 0}, float((t - 0.1) / 45), CURVE_SINE_OUT);
        if (auto f = progressBetween(t, 152.5, 159.5))
            hero->position = Vec3::interpolate({725, -50, 0}, PORTAL_AT, *f, CURVE_SINE_IN);
        if (auto f = progressBetween(t, 159.5, 161.5))
            shrinkAway(*hero, *f);
    }
    if (CutsceneShip* stranger = secondActor) {
        if (auto f = progressBetween(t, 70.5, 75.5)) {
            // Grows out of the portal, ten and a half turns ending at pi.
            stranger->position = Vec3::interpolate(PORTAL_AT, {1400, 0, 0}, *f, CURVE_QUADRATIC_OUT);
            const float k = easeOut(*f);
            setScale(*stranger, k);
            // The factors are 21 pi and 20 pi: k = 0 gives -20 pi, which looks the same as heading
            // 0, and k = 1 gives pi.
            stranger->heading = 65.97344851493835f * k - 62.83185577392578f;
        }
        if (auto f = progressBetween(t, 75.5, 80.5))
            stranger->position = Vec3::interpolate({1400, 0, 0}, {1100, 0, 0}, *f, CURVE_SINE_IN_OUT);
        // Turns from pi back to 0 before the flight to the portal; 0 is also where shrinkAway
        // starts its turning.
        if (auto f = progressBetween(t, 149.5, 150.5))
            stranger->heading = PI - PI * InterpolatedValue::interpolate(CURVE_SINE_IN_OUT, 0, 1, *f);
        if (auto f = progressBetween(t, 150.5, 157.5))
            stranger->position = Vec3::interpolate({1100, 0, 0}, PORTAL_AT, *f, CURVE_SINE_IN);
        if (auto f = progressBetween(t, 157.5, 159.5))
            shrinkAway(*stranger, *f);
    }
}

void CutsceneIntro2::tickContents(double time, double dt)
{
    // The steps go first: a ship added at 70.5 s is then placed in the same tick, and one removed
    // at 159.5 s is no longer moved.
    runTimeline(*this, TIMELINE, markedUntil, time);
    moveActors(time);
    CutsceneScene::tickContents(time, dt);
}
