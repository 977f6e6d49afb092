/*
 * Drives the scene from two places that share the clock: the timeline adds the hero, closes the
 * portal, charges the cannon and ends the scene, while moveProps moves the hero and shakes the
 * cannon. The order of the stage's children matters, with the energy pull and the hero between the
 * cannon's back and front layers. The hero is added once and not removed, so later steps reach him
 * through firstActor.
 */
#include "game/cutscenes/CutsceneIntro5.h"

#include "engine/base/Angles.h"
#include "engine/base/InterpolationCurve.h"
#include "game/cutscenes/CutsceneGromletGalaxy.h"
#include "game/cutscenes/CutscenePortal.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/EnergyPull.h"
#include "game/effects/Starfield.h"

#include <algorithm>
#include <cmath>

using cutscene::text;

namespace {

using Step = TimedAction<CutsceneIntro5>;

const Vec3 PORTAL_AT{-200, 0, 0};
constexpr float CANNON_X = 290;
const Vec3 INSIDE{400, 0, 0};

void heroTumblesIn(CutsceneIntro5& s)
{
    auto* hero = new CutsceneHeroShip;
    hero->thrust.setValue(0.25f);
    // Just before the front layer, so that the cannon covers him as he flies in.
    s.stage->insertChildBefore(hero, s.cannon.second);
    s.firstActor = hero;
    cutscene::playPanning(u"skid", PORTAL_AT, 1.0f, 2.5);
}

void portalCloses(CutsceneIntro5& s)
{
    s.portal->gotoState(CutscenePortal::STATE_CLOSING, 0);
    cutscene::playAt(u"portalDisappear", PORTAL_AT, 0, 0);
    s.portalHum.stop(1.0);
}

// The hero calls out from inside the cannon, out of sight.
void calls(CutsceneIntro5& s, TextId id, double seconds)
{
    cutscene::addFreeBubble(*s.stage, nullptr, {375, 70, 0}, true, text(id), seconds);
    cutscene::play(u"speechBeep", 1.0f);
}

void cannonCharges(CutsceneIntro5& s)
{
    // The pull may come back null, and the charge then goes on without it. Placed right after the
    // back layer, it comes before the hero in the child order.
    if (EnergyPull* pull = cutscene::makeEnergyPull(INSIDE, 8.0f, 1, 1.0, 0.125))
        cutscene::insertAfter(*s.stage, pull, s.cannon.first);
    cutscene::startHum(s.rumble, u"rumble", {0, 0, 0}, 1.0f, 1.0f, 5.0);
    s.rumble.setFrequency(2.0f, 5.0);
    s.showSubtitle(text(TextId::CUTSCENEINTRO5X4), 2.0);
}

void heroBlownOut(CutsceneIntro5& s)
{
    CutsceneShip& hero = *s.firstActor;
    hero.thrust.setValue(1.0f);
    hero.heading = PI;
    // The last tick before 5.1 s can leave him a little short of full size and of heading pi, so
    // both are set outright.
    hero.scale = {1, 1, hero.scale.z};
    cutscene::play(u"whistle", 1.0f);
}

constexpr std::array TIMELINE = {
    Step{0.1, [](CutsceneIntro5& s) { cutscene::startHum(s.portalHum, u"plasmaMiss", PORTAL_AT, 0.5f, 1.0f, 1.0); }},
    Step{2.1, heroTumblesIn},
    Step{5.1, portalCloses},
    Step{7.1, [](CutsceneIntro5& s) { calls(s, TextId::CUTSCENEINTRO5X1, 2.0); }},
    Step{10.1, [](CutsceneIntro5& s) { calls(s, TextId::CUTSCENEINTRO5X2, 3.0); }},
    Step{15.1, [](CutsceneIntro5& s) { calls(s, TextId::CUTSCENEINTRO5X3, 3.0); }},
    Step{20.1, cannonCharges},
    Step{23.1, [](CutsceneIntro5& s) { s.showSubtitle(text(TextId::CUTSCENEINTRO5X5), 3.0); }},
    Step{26.1, heroBlownOut},
    Step{27.1,
         [](CutsceneIntro5& s) {
             CutsceneScene::fadeOut();
             s.rumble.stop(0.5);
         }},
    Step{28.1, [](CutsceneIntro5& s) { s.bFinished = true; }},
};

}  // namespace

CutsceneIntro5::CutsceneIntro5()
    : portal(new CutscenePortal(PORTAL_AT, 2.0f, 0xFF8000FF, true))
{
    stage->addChild(new Starfield(false));
    portal->gotoState(CutscenePortal::STATE_OPEN, 0);
    stage->addChild(portal);
    cannon = gromletGalaxy::addCannon(*stage, u"bossEggCannon", CANNON_X);
}

void CutsceneIntro5::moveProps(double t)
{
    if (CutsceneShip* hero = firstActor) {
        if (auto f = progressBetween(t, 2.1, 5.1)) {
            // Six and a half turns ending at pi.
            hero->position = Vec3::interpolate(PORTAL_AT, INSIDE, *f, CURVE_QUADRATIC_OUT);
            const float k = 1 - (1 - *f) * (1 - *f);
            hero->scale = {k, k, hero->scale.z};
            hero->heading = 40.840704679489136f * k - 37.69911193847656f;
        }
        if (auto f = progressBetween(t, 26.1, 27.1))
            hero->position = Vec3::interpolate(INSIDE, {-500, -50, 0}, *f, CURVE_LINEAR);
    }
    // The cannon shakes harder and harder as it charges; the hero inside
    // does not.
    if (t >= 20.1) {
        // Grows from 0 at 20.1 s to 1 at 28.1 s, just as the scene ends; at 24.1 s the shake
        // reaches 1.5 units each way.
        const float a = std::clamp(float((t - 20.1) / 8), 0.0f, 1.0f);
        // w runs from -0.25 to 0.75 about 6.3 times a second. In each round the cannon sways three
        // times across and twice up and down, and both offsets are 0 where w wraps, so it does not
        // jump.
        const float w = std::fmod(2 * PI * float(t), 1.0f) - 0.25f;
        gromletGalaxy::placeCannon(cannon, CANNON_X + 3 * a * std::cos(6 * PI * w), 3 * a * std::sin(4 * PI * w));
    }
}

void CutsceneIntro5::tickContents(double time, double dt)
{
    // The steps go first, so that a hero added at 2.1 s is put at the portal in the same tick.
    runTimeline(*this, TIMELINE, markedUntil, time);
    moveProps(time);
    CutsceneScene::tickContents(time, dt);
}
