/*
 * Drives four scenes with one body of code, each handing over a Script constant with its sky,
 * gate, thrust, hum and lines. The constructor builds the stage from it, with a portal or an
 * energy pull at the target. A tick runs the script's lines, then the common timeline, then moves
 * the hero, so a hero removed in that tick is already null when moveHero looks.
 */
#include "game/cutscenes/CutscenePortalRun.h"

#include "engine/base/InterpolationCurve.h"
#include "engine/media/SoundChannel.h"
#include "engine/media/SoundStream.h"
#include "game/cutscenes/CutscenePortal.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/effects/Starfield.h"

#include <array>

using cutscene::text;

namespace {

using Step = TimedAction<CutscenePortalRun>;
using Line = TimedAction<CutscenePortalRun>;

const Vec3 TARGET_AT{CutscenePortalRun::TARGET_X, 0, 0};
const Vec3 RUN_FROM{-400, 0, 0};
// Heard first from the right, then from straight ahead.
const Vec3 HUM_AT{400, 0, 0};

void heroSays(CutscenePortalRun& s, TextId id, double seconds)
{
    s.sayFirst(false, text(id), seconds);
}

void startHum(CutscenePortalRun& s)
{
    cutscene::startHum(s.hum, s.script.hum, HUM_AT, 0.5f, 1.0f, 2.0);
    if (SoundChannel* channel = s.hum.channel)
        channel->setPan(0, 2.0);
}

// The hero is gone; a portal closes behind him.
void heroGone(CutscenePortalRun& s)
{
    cutscene::removeProp(*s.stage, s.firstActor);
    // moveHero tests this pointer every tick, so it must be cleared as soon as the hero is
    // removed.
    s.firstActor = nullptr;
    if (!s.portal)
        return;
    s.portal->gotoState(CutscenePortal::STATE_CLOSING, 0);
    cutscene::playAt(u"portalDisappear", {0, 0, 0}, 0, 0);
    s.hum.stop(1.0);
}

void fadeOut(CutscenePortalRun& s)
{
    CutsceneScene::fadeOut();
    // Without a portal the pull's rumble lasts until the picture goes.
    s.hum.stop(1.0);
}

// A portal takes two seconds to close, so one that starts at 9.1 is shut by 11.1, when the picture
// fades. The hero's removal at 9.1 also ends his spin in moveHero.
constexpr std::array TIMELINE = {
    Step{6.1, startHum},
    Step{9.1, heroGone},
    Step{11.1, fadeOut},
    Step{13.1, [](CutscenePortalRun& s) { s.bFinished = true; }},
};

constexpr std::array VEXLING_END = {
    Line{2.1, [](CutscenePortalRun& s) { heroSays(s, TextId::CUTSCENEVEXLINGEND1, 2.0); }},
    Line{4.1, [](CutscenePortalRun& s) { s.showSubtitle(text(TextId::CUTSCENEVEXLINGEND2), 2.0); }},
};

constexpr std::array SUPERNOVA_END = {
    Line{0.1, [](CutscenePortalRun&) { cutscene::play(u"hyperspaceEngine", 1.0f); }},
    Line{2.1, [](CutscenePortalRun& s) { heroSays(s, TextId::CUTSCENESUPERNOVAEND1, 2.0); }},
    // Down from ten to one in two seconds.
    Line{3.1, [](CutscenePortalRun& s) { cutscene::setThrust(s.firstActor, 1.0f); }},
};

constexpr std::array BURGER_HQ_INTRO = {
    Line{2.1, [](CutscenePortalRun& s) { s.showSubtitle(text(TextId::CUTSCENEBURGERHQ1INTRO), 3.0); }},
    Line{7.1, [](CutscenePortalRun& s) { heroSays(s, TextId::CUTSCENEBURGERHQ2INTRO, 2.0); }},
};

constexpr std::array MILKY_WAY_INTRO = {
    Line{1.1, [](CutscenePortalRun& s) { heroSays(s, TextId::CUTSCENEMILKYWAYINTRO1, 3.0); }},
};

const CutscenePortalRun::Script VEXLING_END_SCRIPT{
    Starfield::STYLE_GREEN, true, 0xFF008000, 1.0f, u"plasmaMiss", VEXLING_END};
// With no portal the colour 0 is never read. The thrust of 10 is what the script's last line
// brings down to 1.
const CutscenePortalRun::Script SUPERNOVA_END_SCRIPT{
    Starfield::STYLE_RED, false, 0, 10.0f, u"rumble", SUPERNOVA_END};
const CutscenePortalRun::Script BURGER_HQ_INTRO_SCRIPT{
    CutscenePortalRun::NO_STYLE, true, 0xFF8000FF, 1.0f, u"plasmaMiss", BURGER_HQ_INTRO};
const CutscenePortalRun::Script MILKY_WAY_INTRO_SCRIPT{
    Starfield::STYLE_CYAN, true, 0xFF0080FF, 1.0f, u"plasmaMiss", MILKY_WAY_INTRO};

}  // namespace

// Keeps the script by reference, and the script holds only a span over its lines, so both must
// outlive the scene. The constants above live as long as the program.
CutscenePortalRun::CutscenePortalRun(const Script& script) : script(script)
{
    // Null if the resource found is not a sound stream.
    music = dynamic_cast<SoundStream*>(cutscene::findResource(u"musicTheme"));
    auto* stars = new Starfield(false);
    if (script.starfieldStyle != NO_STYLE)
        stars->setStyle(script.starfieldStyle);
    stage->addChild(stars);
    if (script.bPortal) {
        portal = new CutscenePortal(TARGET_AT, 2.0f, script.portalColour, false);
        // Open from the start, so the hero runs towards a full gate and not one still growing from
        // 0.
        portal->gotoState(CutscenePortal::STATE_OPEN, 0);
        stage->addChild(portal);
    } else {
        cutscene::addEnergyPull(*stage, TARGET_AT, 6.0f, 2, 1.0, 10.0);
    }
    // He waits at x -1600 only until 0.1 s, when moveHero takes over his position from RUN_FROM
    // on.
    firstActor = cutscene::addShip(*stage, new CutsceneHeroShip, {-1600, 0, 0}, 0, script.thrust, 0.5f);
    // Takes the same eight seconds as the hero's run but begins at once, a tenth of a second ahead
    // of him.
    addCameraMove(TARGET_AT, CURVE_SINE_IN_OUT, 8.0);
}

void CutscenePortalRun::moveHero(double t)
{
    // The windows end where the hero is deleted.
    CutsceneShip* hero = firstActor;
    if (!hero)
        return;
    // Covers 3600 units in eight seconds, 450 a second: at 4.1 s he is at x 1400.
    if (t >= 0.1 && t < 8.1)
        hero->position = Vec3::interpolate(RUN_FROM, TARGET_AT, float((t - 0.1) / 8), CURVE_LINEAR);
    // Overlaps the last two seconds of the run and goes on for one second after it, up to the mark
    // of heroGone.
    if (t >= 6.1 && t < 9.1)
        cutscene::spinOut(*hero, float((t - 6.1) / 3));
}

void CutscenePortalRun::tickContents(double time, double dt)
{
    runTimeline(*this, script.lines, markedUntil, time);
    runTimeline(*this, TIMELINE, markedUntil, time);
    moveHero(time);
    CutsceneScene::tickContents(time, dt);
}

CutsceneVexlingEnd::CutsceneVexlingEnd() : CutscenePortalRun(VEXLING_END_SCRIPT) {}

CutsceneSupernovaEnd::CutsceneSupernovaEnd() : CutscenePortalRun(SUPERNOVA_END_SCRIPT) {}

CutsceneBurgerHQIntro::CutsceneBurgerHQIntro() : CutscenePortalRun(BURGER_HQ_INTRO_SCRIPT) {}

CutsceneMilkyWayIntro::CutsceneMilkyWayIntro() : CutscenePortalRun(MILKY_WAY_INTRO_SCRIPT) {}
