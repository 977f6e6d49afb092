/*
 * Adds a conversation and some looking around to the shared portal arrival. A tick runs the
 * arrival first, since its step at 3.1 s creates the hero, then the spoken lines, the timed steps
 * and the hero's heading, and the base class last.
 */
#include "game/cutscenes/CutsceneMilkyWay.h"

#include "engine/base/Angles.h"
#include "game/cutscenes/CutsceneDialogue.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/Starfield.h"

#include <array>

namespace {

using Step = TimedAction<CutsceneMilkyWay>;

// The portal stands where the hero starts, at x -1200, and both he and the camera end at the
// origin.
const CutscenePortalExit::Arrival ARRIVAL{{-1200, 0, 0}, 0xFF8000FF, {0, 0, 0}, {-1200, 0, 0}, {0, 0, 0}};

// Half a second to face the other way, or to turn back; between turns the
// hero keeps the heading the last one left.
struct Turn {
    double from;
    bool bBack;
};

constexpr double TURN_SECONDS = 0.5;
// Turns away and back must alternate without overlapping, because each starts from the heading the
// one before left; two of a kind in a row would make him jump.
constexpr std::array TURNS = {
    Turn{8.1, false}, Turn{9.1, true}, Turn{50.1, false}, Turn{50.6, true}, Turn{51.6, false}, Turn{53.1, true},
};

constexpr Speaker HERO = Speaker::FIRST_RIGHT;
constexpr Speaker NARRATOR = Speaker::NARRATOR;

// Counts from 1 and relies on the ids standing in a row: line(3) is the first id plus 2.
constexpr TextId line(int n)
{
    return TextId(int(TextId::CUTSCENEMILKYWAY1) + n - 1);
}

constexpr std::array LINES = {
    SpokenLine{10.1, HERO, line(1), 3},     SpokenLine{14.1, HERO, line(2), 3},
    SpokenLine{18.1, NARRATOR, line(3), 3}, SpokenLine{22.1, NARRATOR, line(4), 4},
    SpokenLine{27.1, NARRATOR, line(5), 4}, SpokenLine{32.1, NARRATOR, line(6), 3},
    SpokenLine{36.1, HERO, line(7), 2},     SpokenLine{39.1, HERO, line(8), 2},
    SpokenLine{42.1, HERO, line(9), 3},     SpokenLine{46.1, HERO, line(10), 3},
    SpokenLine{55.1, HERO, line(11), 2},    SpokenLine{58.1, HERO, line(12), 3},
};

void whistle(CutsceneMilkyWay&)
{
    cutscene::play(u"whistle", 1.0f);
}

// The whistles share their marks with the last four turns, so change both tables together.
constexpr std::array TIMELINE = {
    Step{50.1, whistle},
    Step{50.6, whistle},
    Step{51.6, whistle},
    Step{53.1, whistle},
    Step{62.1,
         [](CutsceneMilkyWay&) {
             CutsceneScene::fadeOut();
             cutscene::slideMusic(0, 1.0, true);
         }},
    Step{64.1, [](CutsceneMilkyWay& s) { s.bFinished = true; }},
};

}  // namespace

CutsceneMilkyWay::CutsceneMilkyWay() : CutscenePortalExit(ARRIVAL)
{
    stage->addChild(new Starfield(false));
    stage->addChild(new CutsceneSun({-400, 240, 0}, 2.0f, 0xFFFFFFFF, u"godcorona2:0", 4.0f, 0xFFFFFF00));
    jumpCamera(-1200, 0);
}

void CutsceneMilkyWay::lookAround(double t)
{
    if (!firstActor)
        return;
    for (const Turn& turn : TURNS) {
        if (t < turn.from || t >= turn.from + TURN_SECONDS)
            continue;
        // Doubling stretches the half second to 0 up to 1: at 8.35 s f is 0.5 and the heading is
        // PI / 2.
        const float f = 2 * float(t - turn.from);
        firstActor->heading = turn.bBack ? PI * (1 - f) : PI * f;
    }
}

void CutsceneMilkyWay::tickContents(double time, double dt)
{
    arrive(time);
    speakLines(*this, LINES, markedUntil, time);
    runTimeline(*this, TIMELINE, markedUntil, time);
    lookAround(time);
    CutsceneScene::tickContents(time, dt);
}
