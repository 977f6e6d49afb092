/*
 * Plays a scene of 56 seconds in which the hero's ship flies past a sun and on towards a drifting
 * cannon. Tables fire the camera moves, thrust changes, music and spoken lines as the scene clock
 * passes their marks. The cannon and the ship are placed straight from the clock on each frame, so
 * uneven frame times add no error to their paths. The table times and the flight times in
 * moveProps belong together and have to be changed together.
 */
#include "game/cutscenes/CutsceneSolarSystem.h"

#include "engine/app/Oxa.h"
#include "engine/base/InterpolationCurve.h"
#include "engine/media/OxaAudio.h"
#include "engine/media/SoundStream.h"
#include "game/cutscenes/CutsceneDialogue.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/Starfield.h"

#include <array>

using cutscene::setThrust;

namespace {

using Step = TimedAction<CutsceneSolarSystem>;

// The cannon drifts left for the whole scene, 700 units a minute.
const Vec3 CANNON_FROM{1800, 120, 0};
// Never quite reached: at the closing mark, 56.1 s, the cannon is at about x = 1145.
const Vec3 CANNON_TO{1100, 120, 0};
constexpr double CANNON_DRIFT_SECONDS = 60;
const Vec3 HERO_FROM{-1240, 0, 0};
// Ends the first flight and starts the second, so the ship sets off again from where it stopped.
const Vec3 HERO_STOPS{200, -120, 0};
const Vec3 HERO_AT{900, -120, 0};

constexpr Speaker HERO = Speaker::FIRST_RIGHT;
constexpr Speaker NARRATOR = Speaker::NARRATOR;

constexpr TextId line(int n)
{
    return TextId(int(TextId::CUTSCENESOLARSYSTEM1) + n - 1);
}

constexpr std::array LINES = {
    SpokenLine{7.1, HERO, line(1), 3},      SpokenLine{11.1, HERO, line(2), 3},
    SpokenLine{18.1, NARRATOR, line(3), 3}, SpokenLine{23.1, HERO, line(4), 2},
    SpokenLine{27.1, HERO, line(5), 9},     SpokenLine{37.1, NARRATOR, line(6), 2},
    SpokenLine{40.1, NARRATOR, line(7), 3}, SpokenLine{45.1, HERO, line(8), 2},
    SpokenLine{48.1, NARRATOR, line(9), 5},
};

// The egg cannon's theme starts from its beginning.
void cannonMusic(CutsceneSolarSystem& s)
{
    // The music stays as it is if there is no audio or the resource is not a stream, but the
    // thrust is raised either way, one second before the second flight starts.
    OxaAudio* audio = OXA_MEDIA->audio.get();
    if (auto* stream = dynamic_cast<SoundStream*>(cutscene::findResource(u"musicEggCannon")); stream && audio)
        audio->setMusic(stream);
    setThrust(s.firstActor, 1.0f);
}

// The first camera move shares its start and its 5 s with the first flight. Thrust drops to a
// quarter at 4.1 and 21.1, part way through each flight, while the ship is still moving. The old
// music is slid down two seconds before cannonMusic sets the new one.
constexpr std::array TIMELINE = {
    Step{1.1, [](CutsceneSolarSystem& s) { s.addCameraMove({500, 0, 0}, CURVE_SINE_IN_OUT, 5.0); }},
    Step{4.1, [](CutsceneSolarSystem& s) { setThrust(s.firstActor, 0.25f); }},
    Step{15.1,
         [](CutsceneSolarSystem& s) {
             s.addCameraMove({1100, 0, 0}, CURVE_SINE_IN_OUT, 3.0);
             cutscene::slideMusic(0, 1.0, true);
         }},
    Step{17.1, cannonMusic},
    Step{21.1, [](CutsceneSolarSystem& s) { setThrust(s.firstActor, 0.25f); }},
    Step{54.1,
         [](CutsceneSolarSystem&) {
             CutsceneScene::fadeOut();
             cutscene::slideMusic(0, 1.0, true);
         }},
    Step{56.1, [](CutsceneSolarSystem& s) { s.bFinished = true; }},
};

CutsceneLayerSprite* addCannonLayer(OxaBase& stage, int layer)
{
    auto* sprite = new CutsceneLayerSprite(u"eggCannonCutscene", layer);
    // A starting place only: moveProps puts both layers on the cannon's path from the first tick
    // on.
    sprite->position = {1800, 0, 0};
    sprite->scale = {0.5f, 0.5f, sprite->scale.z};
    sprite->updateVisuals();
    stage.addChild(sprite);
    return sprite;
}

}  // namespace

CutsceneSolarSystem::CutsceneSolarSystem()
{
    stage->addChild(new Starfield(false));
    stage->addChild(new CutsceneSun({0, 120, 0}, 1.5f, 0xFFFFFFFF, u"godcorona2:0", 2.0f, 0x80FF8000));
    cannonBack = addCannonLayer(*stage, 0);
    cannonFront = addCannonLayer(*stage, 1);
    cutscene::addSprite(*stage, u"planets:3", {800, 120, 0});
    firstActor = cutscene::addShip(*stage, new CutsceneHeroShip, {-1600, 0, 0}, 0, 1.0f, 0.5f);
    // The camera starts here, and the move at 1.1 s glides from this point to x = 500.
    jumpCamera(-800, 0);
}

void CutsceneSolarSystem::moveProps(double t)
{
    const Vec3 cannonAt = Vec3::interpolate(CANNON_FROM, CANNON_TO, float(t / CANNON_DRIFT_SECONDS), CURVE_LINEAR);
    // Both layers get the same position, or the two halves of the picture would come apart.
    for (CutsceneLayerSprite* layer : {cannonBack, cannonFront}) {
        layer->position = cannonAt;
        layer->updateVisuals();
    }
    // Used without a null check, so the constructor has to have set firstActor.
    CutsceneShip& hero = *firstActor;
    // At 3.6 s the fraction is 0.5. Between the flights, from 6.1 to 18.1 s, nothing writes the
    // position and the ship waits.
    if (t >= 1.1 && t < 6.1)
        hero.position = Vec3::interpolate(HERO_FROM, HERO_STOPS, float((t - 1.1) / 5), CURVE_QUADRATIC_OUT);
    if (t >= 18.1 && t < 23.1)
        hero.position = Vec3::interpolate(HERO_STOPS, HERO_AT, float((t - 18.1) / 5), CURVE_SINE_IN_OUT);
}

void CutsceneSolarSystem::tickContents(double time, double dt)
{
    runTimeline(*this, TIMELINE, markedUntil, time);
    speakLines(*this, LINES, markedUntil, time);
    // Precedes the base call, whose tick copies the ship's position to its body, flame and bubble;
    // placed later, they would trail by a frame.
    moveProps(time);
    CutsceneScene::tickContents(time, dt);
}
