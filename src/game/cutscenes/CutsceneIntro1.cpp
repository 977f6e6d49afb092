/*
 * Plays a fixed list of timed steps: two subtitles, a bubble with a pop, the fade and the end. The
 * constructor sets the music and the camera's start; each tick then runs the timeline before the
 * base scene updates.
 */
#include "game/cutscenes/CutsceneIntro1.h"

#include "engine/media/SoundStream.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"

using cutscene::text;

namespace {

using Step = TimedAction<CutsceneIntro1>;

constexpr std::array TIMELINE = {
    Step{4.5, [](CutsceneIntro1& s) { s.showSubtitle(text(TextId::CUTSCENEINTRO1X1), 3.0); }},
    Step{8.5, [](CutsceneIntro1& s) { s.showSubtitle(text(TextId::CUTSCENEINTRO1X2), 3.0); }},
    // The bubble's tail points at the Sun of the galaxy picture.
    Step{9.5,
         [](CutsceneIntro1& s) {
             cutscene::addFreeBubble(*s.stage, &s, {-1062, -97, 0}, false, text(TextId::SOLARSYSTEM), 6.0);
             cutscene::play(u"pop", 1.0f);
         }},
    Step{14.5, [](CutsceneIntro1&) { CutsceneScene::fadeOut(); }},
    Step{16.5, [](CutsceneIntro1& s) { s.bFinished = true; }},
};

}  // namespace

CutsceneIntro1::CutsceneIntro1()
{
    // The cast gives null if the resource is not a stream.
    music = dynamic_cast<SoundStream*>(cutscene::findResource(u"musicTheme"));
    jumpCamera(-800, 0);
}

void CutsceneIntro1::tickContents(double time, double dt)
{
    runTimeline(*this, TIMELINE, markedUntil, time);
    CutsceneScene::tickContents(time, dt);
}
