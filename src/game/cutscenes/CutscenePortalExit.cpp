/*
 * Runs the opening that several scenes share: a portal appears, the hero flies out of it and it
 * closes. The steps fill in portal and firstActor, which are null until then. A derived scene has
 * to call arrive on each tick, as the class doesn't do so itself.
 */
#include "game/cutscenes/CutscenePortalExit.h"

#include "engine/base/InterpolationCurve.h"
#include "engine/media/SoundChannel.h"
#include "game/cutscenes/CutscenePortal.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"

#include <array>

namespace {

using Step = TimedAction<CutscenePortalExit>;

void portalOpens(CutscenePortalExit& s)
{
    s.portal = new CutscenePortal(s.arrival.portalAt, 2.0f, s.arrival.portalColour, true);
    s.stage->addChild(s.portal);
    cutscene::playAt(u"portalAppear", {200, 0, 0}, 0, 0);
    cutscene::startHum(s.hum, u"plasmaMiss", {0, 0, 0}, 0.5f, 1.0f, 1.0);
}

void heroComesOut(CutscenePortalExit& s)
{
    auto* hero = new CutsceneHeroShip;
    hero->position = s.arrival.heroFrom;
    hero->thrust.setValue(0.25f);
    s.stage->addChild(hero);
    s.firstActor = hero;
    if (SoundChannel* channel = s.hum.channel)
        channel->setPan(-1, 2.0);
    cutscene::play(u"skid", 1.0f);
    s.addCameraMove(s.arrival.cameraTarget, CURVE_SINE_IN_OUT, 3.0);
}

void portalCloses(CutscenePortalExit& s)
{
    if (s.portal)
        s.portal->gotoState(CutscenePortal::STATE_CLOSING, 0);
    cutscene::playAt(u"portalDisappear", {-400, 0, 0}, 0, 0);
    s.hum.stop(1.0);
}

// The marks 3.1 and 6.1 are also the window in which arrive moves the hero, so keep the two in
// step.
constexpr std::array ARRIVAL = {
    Step{1.1, portalOpens},
    Step{3.1, heroComesOut},
    Step{6.1, portalCloses},
};

}  // namespace

CutscenePortalExit::CutscenePortalExit(const Arrival& arrival) : arrival(arrival) {}

void CutscenePortalExit::arrive(double t)
{
    runTimeline(*this, ARRIVAL, markedUntil, t);
    if (firstActor && t >= 3.1 && t < 6.1) {
        const auto p = float((t - 3.1) / 3);
        // Fast out of the portal, then slowing: at 4.6 s p is 0.5 and he has covered three
        // quarters of the way.
        firstActor->position = Vec3::interpolate(arrival.heroFrom, arrival.heroTo, p, CURVE_QUADRATIC_OUT);
        cutscene::spinIn(*firstActor, p);
    }
}
