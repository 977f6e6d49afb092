/*
 * Plays a scene against a clock: a table of timed steps fires one-off events such as sounds,
 * subtitles, bursts and camera moves, while two functions of the time move the egg and the swarms
 * each frame. The constructor fills the stage, and the steps reach the hero, station, bars and
 * cannon through the scene's public pointers. The egg exists only from the cannon's step on, and
 * the station's pointer is cleared when its prop goes. A tick runs the table before the moves, so
 * what a step has just made is placed in the same frame.
 */
#include "game/cutscenes/CutsceneIntro6.h"

#include "engine/base/Angles.h"
#include "engine/base/InterpolationCurve.h"
#include "engine/media/BlendingCamera.h"
#include "engine/media/Skin.h"
#include "game/core/GameResources.h"
#include "game/cutscenes/CutsceneGromletGalaxy.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/DebrisBurst.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/FireballBurst.h"
#include "game/effects/ParticleBurst.h"
#include "game/effects/ProgressBar.h"
#include "game/effects/ShardBurst.h"
#include "game/effects/SparkFlare.h"
#include "game/effects/Starfield.h"


using cutscene::text;

namespace {

using Step = TimedAction<CutsceneIntro6>;

const Vec3 STATION_AT{400, 0, 0};
constexpr float CANNON_X = 1800;

// Takes a null bar, so the timed steps need not test whether the bar could be made.
void setProgress(ProgressBar* bar, float progress)
{
    if (bar)
        bar->setProgress(progress);
}

// The muzzle flash of the cannon, once behind the egg and once over it;
// none without the game's data, whose pictures it is made of.
void flashAfter(OxaBase& stage, BasicLink* node, const Vec3& muzzle)
{
    if (!cutscene::hasGameData())
        return;
    cutscene::insertAfter(stage, new SparkFlare(10, muzzle, {200, 600, PI, PI / 2}, 0, 0.4f, 1.0), node);
    cutscene::insertAfter(stage,
                          new ExplosionBurst(16, muzzle - Vec3(50, 0, 0), {100, 300, PI, PI / 2}, 1.0f, 2.0f,
                                             0xFFFF8000, 0.5, 1.0),
                          node);
}

void cannonFires(CutsceneIntro6& s)
{
    CutsceneLayerSprite& front = *s.cannon.second;
    // Without a skin the width counts as 0 and the muzzle falls on the layer's own position; a
    // picture 400 wide puts it 100 to the left.
    const float width = front.pSkin ? front.pSkin->width : 0;
    const Vec3 muzzle(front.position.x - width / 4, front.position.y, front.position.z);
    s.egg = cutscene::makeBar(u"eggCannonEgg", 0, {CANNON_X, 0, 0});
    setProgress(s.egg, 100);
    flashAfter(*s.stage, s.cannon.first, muzzle);
    // The egg must be on the stage before the second flash, which is inserted behind it in the
    // list of children.
    if (s.egg) {
        s.stage->insertChildBefore(s.egg, &front);
        flashAfter(*s.stage, s.egg, muzzle);
    }
    s.blendingCamera()->shake(2.0, 0.1);
    cutscene::play(u"cannonFire", 1.0f);
    cutscene::slideMusic(0.01f, 1.0);
    s.addCameraMove(STATION_AT, CURVE_SINE_IN_OUT, 2.0);
}

void eggHits(CutsceneIntro6& s)
{
    s.blendingCamera()->shake(0.5, 0.1);
    cutscene::play(u"eggShellCrack", 1.0f);
    cutscene::play(u"eggSplat", 1.0f);
}

void stationBreaks(CutsceneIntro6& s)
{
    // The last frame of moveEgg can fall short of 3.25 s and leave both bars unfinished, so this
    // step sets their end values outright.
    setProgress(s.egg, 0);
    setProgress(s.stationDamage, 1);
    playGameStream(u"soundSuspense");
}

void stationExplodes(CutsceneIntro6& s)
{
    s.blendingCamera()->shake(2.5, 0.12);
    cutscene::playAt(u"explosionBoss", {0, 0, 0}, -0.5f, 0);
    cutscene::playAt(u"explosionMetalLarge", {0, 0, 0}, -0.5f, 0);
    // The shake and the sounds above still happen without the game's data; only the bursts are
    // left out.
    if (!cutscene::hasGameData())
        return;
    OxaBase& stage = *s.stage;
    stage.addChild(new FireballBurst(effects::FrameList(u"debrisPanel"), 7, STATION_AT,
                                     {PI / 2, 3 * PI / 2, 300, 600, 0.5f, 1.0f}, 0, 0.5, 0.125));
    stage.addChild(new DebrisBurst(7, 100, STATION_AT, {PI / 2, 3 * PI / 2, 50, 400, 0.2f, 0.5f}, false, 0.5, 0));
    Skin* shard = cutscene::findSkin(u"sparkB:1");
    stage.addChild(new ShardBurst(shard, 20, STATION_AT, {0, 2 * PI, 400, 800, 1.0f, 1.0f}, 1.0));
    stage.addChild(new ShardBurst(shard, 20, STATION_AT, {0, 2 * PI, 300, 600, 1.0f, 1.0f}, 0.8));
    stage.addChild(new ShardBurst(shard, 20, STATION_AT, {0, 2 * PI, 200, 400, 1.0f, 1.0f}, 0.6));
    stage.addChild(new ExplosionBurst(10, STATION_AT, {20, 200, 0, 2 * PI}, 3.0f, 4.0f, 0xFFFFFFFF, 0.3, 0.6));
}

void stationGone(CutsceneIntro6& s)
{
    cutscene::removeProp(*s.stage, s.station);
    // Cleared together with the prop so that no later step can reach a removed station. The damage
    // bar stays on the stage and is only set to 0.
    s.station = nullptr;
    setProgress(s.stationDamage, 0);
    s.showSubtitle(text(TextId::CUTSCENEINTRO6X2), 3.0);
}

void heroTurnsBack(CutsceneIntro6& s)
{
    s.firstActor->position = {1300, -75, 0};
    // The five seconds of this move end at 25.25, just when closeIn starts. The hero's new place
    // is also the point the swarms then head for.
    s.addCameraMove({1600, 0, 0}, CURVE_SINE_IN_OUT, 5.0);
}

// Marks in seconds of scene time. Some are tied to the windows in the moving code: 1.0, 3.0 and
// 3.25 are the start, the impact and the end of the egg's way in moveEgg, and 25.25 is the start
// of closeIn. Change them together.
constexpr std::array TIMELINE = {
    Step{1.0, cannonFires},
    Step{3.0, eggHits},
    Step{3.25, stationBreaks},
    Step{5.25, [](CutsceneIntro6& s) { s.showSubtitle(text(TextId::CUTSCENEINTRO6X1), 3.0); }},
    Step{9.25, stationExplodes},
    Step{10.25, stationGone},
    Step{15.25,
         [](CutsceneIntro6& s) {
             s.showSubtitle(text(TextId::CUTSCENEINTRO6X3), 3.0);
             // Brings the music back from the 0.01 that cannonFires slid it down to.
             cutscene::slideMusic(1.0f, 3.0);
         }},
    Step{19.25, [](CutsceneIntro6& s) { s.showSubtitle(text(TextId::CUTSCENEINTRO6X4), 3.0); }},
    Step{20.25, heroTurnsBack},
    Step{25.25, [](CutsceneIntro6& s) { s.sayFirst(false, text(TextId::CUTSCENEINTRO6X5), 3.0); }},
    Step{28.25, [](CutsceneIntro6& s) { s.showSubtitle(text(TextId::CUTSCENEINTRO6X6), 3.0); }},
    Step{33.25,
         [](CutsceneIntro6&) {
             // The scene finishes two seconds after this step, which leaves time for the music's
             // slide of one second.
             CutsceneScene::fadeOut();
             cutscene::slideMusic(0, 1.0, true);
         }},
    Step{35.25, [](CutsceneIntro6& s) { s.bFinished = true; }},
};

}  // namespace

CutsceneIntro6::CutsceneIntro6() : swarmA(new OxaBase), swarmB(new OxaBase)
{
    auto* stars = new Starfield(false);
    stars->scale = {0.5f, 0.5f, 1};
    stage->addChild(stars);
    gromletGalaxy::addSuns(*stage);
    auto* hero = new CutsceneHeroShip;
    hero->thrust.rate = 0.5f;
    hero->thrust.setValue(0.25f);
    hero->position = {1400, -75, 0};
    hero->scale = {0.25f, 0.25f, 1};
    hero->heading = PI;
    stage->addChild(hero);
    firstActor = hero;
    station = cutscene::addSprite(*stage, u"deathstar:0", STATION_AT);
    stationDamage = cutscene::makeBar(u"deathstar", 1, {410, 0, 0});
    if (stationDamage)
        stage->addChild(stationDamage);
    gromletGalaxy::addSwarm(*swarmA, gromletGalaxy::SWARM_A, true);
    stage->addChild(swarmA);
    cannon = gromletGalaxy::addCannon(*stage, u"eggCannonCutscene", CANNON_X);
    gromletGalaxy::addSwarm(*swarmB, gromletGalaxy::SWARM_B, false);
    stage->addChild(swarmB);
    jumpCamera(1600, 0);
}

// Works out the egg's place from the time alone, so uneven frames add no drift. It flies from x
// 1800 to 520 between 1 and 3 s, passing 1160 at 2 s.
void CutsceneIntro6::moveEgg(double t)
{
    // Null until the cannon fires, and for the whole scene when the bar could not be made.
    if (!egg)
        return;
    if (t >= 1 && t < 3) {
        egg->position = Vec3::interpolate({CANNON_X, 0, 0}, {520, 0, 0}, float((t - 1) * 0.5), CURVE_LINEAR);
        egg->updateVisuals();
    }
    if (t >= 3 && t < 3.25) {
        // The egg crumples into the station, throwing shell about.
        const auto f = float((t - 3) * 4);
        // Within a quarter of a second f goes from 0 to 1: at 3.125 s it is 0.5, so the egg is at
        // x 440, half gone, and the damage bar is at half.
        egg->position = Vec3::interpolate({520, 0, 0}, {360, 0, 0}, f, CURVE_LINEAR);
        egg->updateVisuals();
        egg->setProgress(1 - f);
        setProgress(stationDamage, f);
        // The shell starts 75 left of the egg's middle and nears it as the egg shrinks, while its
        // height scatters more: at f 0.5 x is 402.5 and y lies within 25 of 0.
        const Vec3 at(egg->position.x - 75 * (1 - f), (100 * effects::randomUnit() - 50) * f, 0);
        stage->addChild(new DebrisBurst(5, 2, at, {PI, 2 * PI, 200, 600, 0.5f, 1.0f}, false, 1.0, 0));
    }
}

// The puppets never reach the hero within the scene: the fastest gets three
// quarters of the way.
void CutsceneIntro6::closeIn(double t, double dt)
{
    if (t < 25.25 || t >= 34.25)
        return;
    // Divides by 15 though the window lasts 9 seconds, so e stays below 0.6. At 32.75 s it is 0.5,
    // and the quadratic curve has a puppet of speed 1 a quarter of the way along.
    const auto e = float((t - 25.25) / 15);
    const Vec3 target = firstActor->position;
    for (OxaBase* swarm : {swarmA, swarmB}) {
        for (BasicLink* link = swarm->firstChild; link; link = link->next) {
            // The cast is unchecked: the swarms must hold nothing but puppets.
            auto* puppet = static_cast<CutscenePuppet*>(static_cast<OxaBase*>(link));
            // Moves basePosition because the puppet's own tick overwrites position with the bob
            // added. Starting from home each time keeps the steps from adding up.
            puppet->basePosition =
                Vec3::interpolate(puppet->home, target, e * float(puppet->approachSpeed), CURVE_QUADRATIC_IN);
        }
    }
    gromletGalaxy::placeCannon(cannon, Vec3::interpolate({CANNON_X, 0, 0}, {2400, 0, 0}, e, CURVE_QUADRATIC_IN).x, 0);
    pluckTimer += dt;
    if (pluckTimer >= pluckInterval) {
        // Back to zero rather than down by one interval, so a long frame gives one pluck and not a
        // row of them.
        pluckTimer = 0;
        const float pitch = effects::randomUnit();
        const float x = 400 * effects::randomUnit();
        cutscene::playGroupMember(u"gromletPlucks", {x, 0, 0}, 0.5f + 0.3f * pitch, e);
    }
}

void CutsceneIntro6::tickContents(double time, double dt)
{
    runTimeline(*this, TIMELINE, markedUntil, time);
    moveEgg(time);
    closeIn(time, dt);
    CutsceneScene::tickContents(time, dt);
}
