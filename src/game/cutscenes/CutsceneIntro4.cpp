/*
 * Lays out a whole landscape in the constructor and then lets the camera travel over it. The stage
 * holds the scenery from the start except for the portal, which a timeline step adds once the
 * camera has arrived; the tick only runs the timeline and passes on to the base scene.
 */
#include "game/cutscenes/CutsceneIntro4.h"

#include "engine/base/InterpolationCurve.h"
#include "engine/media/SoundStream.h"
#include "game/cutscenes/CutsceneGromletGalaxy.h"
#include "game/cutscenes/CutscenePortal.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/Starfield.h"

using cutscene::text;

namespace {

using Step = TimedAction<CutsceneIntro4>;

void openPortal(CutsceneIntro4& s)
{
    s.portal = new CutscenePortal({1550, 0, 0}, 0.5f, 0xFF8000FF, true);
    s.stage->addChild(s.portal);
    cutscene::playAt(u"portalAppear", {0, 0, 0}, 0, 0);
    cutscene::startHum(s.portalHum, u"plasmaMiss", {0, 0, 0}, 0.5f, 0.5f, 3.0);
}

// The camera move takes 20 s from 0.1 s, so the view has rested for five seconds when the portal
// opens at 25.1 s. The hum's stop takes one second, just what is left before the scene ends.
constexpr std::array TIMELINE = {
    Step{0.1, [](CutsceneIntro4& s) { s.addCameraMove({1600, 0, 0}, CURVE_SINE_IN_OUT, 20.0); }},
    Step{1.1, [](CutsceneIntro4& s) { s.showSubtitle(text(TextId::CUTSCENEINTRO4X1), 3.0); }},
    Step{17.1, [](CutsceneIntro4& s) { s.showSubtitle(text(TextId::CUTSCENEINTRO4X2), 4.0); }},
    Step{25.1, openPortal},
    Step{30.1,
         [](CutsceneIntro4& s) {
             CutsceneScene::fadeOut();
             s.portalHum.stop(1.0);
         }},
    Step{31.1, [](CutsceneIntro4& s) { s.bFinished = true; }},
};

}  // namespace

CutsceneIntro4::CutsceneIntro4()
{
    music = dynamic_cast<SoundStream*>(cutscene::findResource(u"musicEggCannon"));
    auto* stars = new Starfield(false);
    stars->scale = {0.5f, 0.5f, 1};
    stage->addChild(stars);
    gromletGalaxy::addSuns(*stage);
    cutscene::addSprite(*stage, u"deathstar:0", {400, 0, 0});
    // Nearer than the stage, drawn where it sits on the screen at depth 0.
    Renderable* planet = cutscene::addSprite(*stage, u"planets:1", {-1.15f * 400 / 0.75f, -0.75f * 240 * 0.75f, -100});
    // The position works out at x -613.3 and y -135. The negative x scale mirrors the picture.
    planet->scale = {-0.75f, 0.75f, 0.75f};
    planet->updateVisuals();
    // Swarm A goes in before the cannon and swarm B after it, so the cannon stands between them in
    // the child order.
    gromletGalaxy::addSwarm(*stage, gromletGalaxy::SWARM_A, false);
    gromletGalaxy::addCannon(*stage, u"eggCannonCutscene", 1800);
    gromletGalaxy::addSwarm(*stage, gromletGalaxy::SWARM_B, false);
    jumpCamera(-800, 0);
}

void CutsceneIntro4::tickContents(double time, double dt)
{
    runTimeline(*this, TIMELINE, markedUntil, time);
    CutsceneScene::tickContents(time, dt);
}
