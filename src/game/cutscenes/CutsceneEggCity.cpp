/*
 * Plays the discovery of the egg city and the attack that follows. Steps and spoken lines come
 * from two tables of clock marks, while ship and city are placed from the current time and the
 * swarm grows by dt. cityBase links the parts: the slide changes it, the bob is added to it for
 * drawing, and new puppets start around it. The puppets then head for the first actor's current
 * position, so the ship has to be moved before the swarm in each tick.
 */
#include "game/cutscenes/CutsceneEggCity.h"

#include "engine/base/Angles.h"
#include "engine/base/InterpolationCurve.h"
#include "engine/media/Renderable.h"
#include "engine/media/Skin.h"
#include "engine/media/SoundStream.h"
#include "game/cutscenes/CutsceneDialogue.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/Starfield.h"

#include <algorithm>
#include <cmath>

using cutscene::setThrust;
using cutscene::text;
using effects::randomUnit;

namespace {

using Step = TimedAction<CutsceneEggCity>;

const Vec3 BLACK_HOLE_AT{0, 240, 0};
// The ship is created at x = -2000 and waits there until 10.1, when moveProps takes it over from
// this point.
const Vec3 HERO_FROM{-1640, 0, 0};
const Vec3 HERO_AT{1600, 0, 0};
// Units to either side of cityBase.y; the cosine of the time in seconds makes one bob last 2 * PI,
// about 6.3 s.
constexpr float CITY_BOB = 4;
// The city stands at the x = 3200 of cityBase until the slide begins here at 34.1.
constexpr float CITY_FROM_X = 2200;
constexpr float CITY_TO_X = 2000;
constexpr int PUPPETS_PER_SPAWN = 3;
constexpr double SWARM_FROM = 46.1;
// The same moment as the step that sets bFinished, so the swarm keeps coming until the scene ends.
constexpr double SWARM_TO = 61.1;

constexpr Speaker HERO_LEFT = Speaker::FIRST_LEFT;
constexpr Speaker HERO_RIGHT = Speaker::FIRST_RIGHT;

// Texts 4, 7, 8 and 9 are not spoken by an actor; the timeline shows them as subtitles.
constexpr std::array LINES = {
    SpokenLine{13.1, HERO_LEFT, TextId::CUTSCENEEGGCITY1, 2},
    SpokenLine{16.1, HERO_LEFT, TextId::CUTSCENEEGGCITY2, 2},
    SpokenLine{20.1, HERO_RIGHT, TextId::CUTSCENEEGGCITY3, 2},
    SpokenLine{29.1, HERO_RIGHT, TextId::CUTSCENEEGGCITY5, 3},
    SpokenLine{33.1, HERO_RIGHT, TextId::CUTSCENEEGGCITY6, 2},
};

void subtitle(CutsceneEggCity& s, TextId id, double seconds)
{
    s.showSubtitle(text(id), seconds);
}

constexpr std::array TIMELINE = {
    Step{0.1, [](CutsceneEggCity& s) { cutscene::startHum(s.rumble, u"rumble", {0, 0, 0}, 1.0f, 1.0f, 5.0); }},
    Step{10.1, [](CutsceneEggCity& s) { s.addCameraMove({1600, 0, 0}, CURVE_SINE_IN_OUT, 12.0); }},
    Step{13.1, [](CutsceneEggCity& s) { s.rumble.stop(5.0); }},
    Step{23.1,
         [](CutsceneEggCity& s) {
             // The thrust drops while the ship is still easing to its halt at 25.1.
             subtitle(s, TextId::CUTSCENEEGGCITY4, 2.0);
             setThrust(s.firstActor, 0.25f);
         }},
    Step{26.1, [](CutsceneEggCity&) { cutscene::play(u"whistle", 1.0f); }},
    Step{27.1, [](CutsceneEggCity&) { cutscene::play(u"whistle", 1.0f); }},
    Step{34.1, [](CutsceneEggCity& s) { s.addCameraMove({1800, 0, 0}, CURVE_SINE_IN_OUT, 3.0); }},
    Step{38.1, [](CutsceneEggCity& s) { subtitle(s, TextId::CUTSCENEEGGCITY7, 3.0); }},
    Step{42.1, [](CutsceneEggCity& s) { subtitle(s, TextId::CUTSCENEEGGCITY8, 3.0); }},
    Step{55.1, [](CutsceneEggCity& s) { subtitle(s, TextId::CUTSCENEEGGCITY9, 3.0); }},
    Step{59.1, [](CutsceneEggCity&) { CutsceneScene::fadeOut(); }},
    Step{61.1, [](CutsceneEggCity& s) { s.bFinished = true; }},
};

// Half the size of the city's picture as it is drawn; none without it.
Vec3 halfSize(const Renderable& city)
{
    // With a zero size the puppets all start at cityBase itself.
    if (!city.pSkin)
        return {};
    // A skin 400 wide at the constructor's scale of 0.5 gives 400 / 2 * 0.5 = 100.
    return {city.pSkin->width / 2 * city.scale.x, city.pSkin->height / 2 * city.scale.y, 0};
}

}  // namespace

CutsceneEggCity::CutsceneEggCity() : swarm(new OxaBase)
{
    // The cast gives null for a resource of another type, so music can be null.
    music = dynamic_cast<SoundStream*>(cutscene::findResource(u"musicTheme"));
    stage->addChild(new Starfield(false));
    cutscene::addEnergyPull(*stage, BLACK_HOLE_AT, 6.0f, 2, 1.0, 10.0);
    firstActor = cutscene::addShip(*stage, new CutsceneHeroShip, {-2000, 0, 0}, 0, 1.0f, 0.5f);
    city = cutscene::addSprite(*this, u"bossEggCity:0", cityBase);
    city->rotation.z = PI / 8;
    city->scale = {0.5f, 0.5f, city->scale.z};
    city->updateVisuals();
    addChild(swarm);
    // The scene opens on the place where the hero will end up, then pans back to the left for 10
    // s, until just before the step at 10.1 sends the camera after him.
    jumpCamera(1600, 0);
    addCameraMove({-1200, 0, 0}, CURVE_QUADRATIC_OUT, 10.0);
}

void CutsceneEggCity::moveProps(double t)
{
    CutsceneShip& hero = *firstActor;
    // Outside the window nothing is written, so the ship keeps its last position.
    if (auto f = progressBetween(t, 10.1, 25.1))
        hero.position = Vec3::interpolate(HERO_FROM, HERO_AT, *f, CURVE_QUADRATIC_OUT);
    // He looks back over his shoulder, and ahead again.
    if (t >= 26.1 && t < 26.6)
        hero.heading = 2 * PI * float(t - 26.1);
    // Half a second at 2 * PI a second is half a turn: the first look takes the heading from 0 to
    // PI, this one from PI back to 0.
    if (t >= 27.1 && t < 27.6)
        hero.heading = PI - 2 * PI * float(t - 27.1);
    // The city slides in from the right.
    if (auto f = progressBetween(t, 34.1, 37.1)) {
        // Fast at first, then slowing: at *f = 0.5, k is 0.75 and the city is at 2200 - 0.75 * 200
        // = 2050.
        const float k = 1 - (1 - *f) * (1 - *f);
        cityBase.x = CITY_FROM_X + k * (CITY_TO_X - CITY_FROM_X);
    }
}

// Three puppets at a point of the city, each behind those already out, and
// a pluck for each, louder as the attack goes on.
void CutsceneEggCity::spawnPuppets(float loudness)
{
    const float a = 2 * PI * randomUnit();
    const Vec3 half = halfSize(*city);
    // For draws of 0, 0.5 and 1 the bracket is -0.75, 0 and 0.75, so a puppet starts within three
    // quarters of the half size from the centre. The angle is shared with y, the draw is not.
    const float x = cityBase.x + (1.5f * randomUnit() - 0.75f) * half.x * std::cos(a);
    const float y = cityBase.y + (1.5f * randomUnit() - 0.75f) * half.y * std::sin(a);
    for (int i = 0; i < PUPPETS_PER_SPAWN; ++i) {
        auto* puppet = new CutscenePuppet({x, y, cityBase.z});
        // Progress per second: a draw of 1 gives 1 / 15, a flight of 15 s, and a draw of 0 gives
        // 0.05, a flight of 20 s. The three that share a point drift apart through this.
        puppet->approachSpeed = (0.75 + 0.25 * randomUnit()) / 15;
        puppet->rotation.z = randomUnit() * PI / 4 - PI / 8;
        // Going to the front of the list is what puts it behind the older puppets.
        swarm->prependChild(puppet);
        const float panX = 400 * randomUnit();
        cutscene::playGroupMember(u"gromletPlucks", {panX, 0, 0}, 0.5f + 0.3f * randomUnit(), loudness);
    }
}

// The puppets grow as they fly and follow the hero wherever he goes.
void CutsceneEggCity::swarmOut(double t, double dt)
{
    if (t < SWARM_FROM || t >= SWARM_TO)
        return;
    spawnTimer += dt;
    if (spawnTimer >= spawnInterval) {
        // The excess is dropped and a tick spawns at most once: at 0.04 s a tick the timer reaches
        // 0.12 and puppets come every third tick.
        spawnTimer = 0;
        // Loudness rises from 0 to 1 over the 15 s; at 53.6 it is 0.5.
        spawnPuppets(float((t - SWARM_FROM) / (SWARM_TO - SWARM_FROM)));
    }
    const Vec3 target = firstActor->position;
    for (BasicLink* link = swarm->firstChild; link; link = link->next) {
        auto* puppet = static_cast<CutscenePuppet*>(static_cast<OxaBase*>(link));
        // The cap stops a puppet at the target at full size instead of letting it overshoot.
        puppet->approachProgress = std::min(1.0f, puppet->approachProgress + float(dt * puppet->approachSpeed));
        const float progress = puppet->approachProgress;
        puppet->scale = {progress * progress, progress * progress, puppet->scale.z};
        // Computed from home each time, not from the last position, so the whole path bends as the
        // target moves.
        puppet->basePosition = Vec3::interpolate(puppet->home, target, progress, CURVE_QUADRATIC_IN);
    }
}

void CutsceneEggCity::tickContents(double time, double dt)
{
    // Set before moveProps runs, so a change it makes to cityBase shows on the city in the next
    // tick.
    city->position = {cityBase.x, cityBase.y + CITY_BOB * std::cos(float(time)), cityBase.z};
    city->updateVisuals();
    runTimeline(*this, TIMELINE, markedUntil, time);
    speakLines(*this, LINES, markedUntil, time);
    moveProps(time);
    swarmOut(time, dt);
    CutsceneScene::tickContents(time, dt);
}
