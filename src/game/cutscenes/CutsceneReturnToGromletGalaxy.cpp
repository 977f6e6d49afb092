/*
 * Plays a scene of 48 seconds in which the hero's ship spins in beside a planet and puppets stream
 * from the planet towards it. Camera moves, spoken lines and the ending are run from tables
 * against the scene clock, while the ship and the swarm are worked out on each frame. The swarm
 * aims at the ship's current position, so the ship has to be moved first.
 */
#include "game/cutscenes/CutsceneReturnToGromletGalaxy.h"

#include "engine/base/Angles.h"
#include "engine/base/InterpolationCurve.h"
#include "game/cutscenes/CutsceneDialogue.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/Starfield.h"

#include <algorithm>
#include <array>
#include <cmath>

using effects::randomUnit;

namespace {

using Step = TimedAction<CutsceneReturnToGromletGalaxy>;

const Vec3 PLANET_AT{800, 0, 0};
const Vec3 HERO_FROM{-440, 0, 0};
const Vec3 HERO_AT{400, 0, 0};
constexpr double SWARM_FROM = 35.1;
constexpr double SWARM_TO = 50.1;
constexpr float SPAWN_SPREAD = 50;

constexpr Speaker HERO = Speaker::FIRST_RIGHT;
constexpr Speaker NARRATOR = Speaker::NARRATOR;

// The nine texts need consecutive ids: line(1) is the first and line(9) the id eight above it.
constexpr TextId line(int n)
{
    return TextId(int(TextId::CUTSCENERETURNTOGROMLETGALAXY1) + n - 1);
}

constexpr std::array LINES = {
    SpokenLine{5.1, HERO, line(1), 2},      SpokenLine{8.1, HERO, line(2), 3},
    SpokenLine{11.1, HERO, line(3), 3},     SpokenLine{15.1, HERO, line(4), 3},
    SpokenLine{19.1, NARRATOR, line(5), 2}, SpokenLine{22.1, NARRATOR, line(6), 3},
    SpokenLine{26.1, NARRATOR, line(7), 3}, SpokenLine{30.1, NARRATOR, line(8), 4},
    SpokenLine{43.1, HERO, line(9), 3},
};

// The second camera move is queued just as the first, 3 s long, runs out. The fade starts one
// second before bFinished, which gives the picture time to darken.
constexpr std::array TIMELINE = {
    Step{2.1, [](CutsceneReturnToGromletGalaxy& s) { s.addCameraMove({200, 0, 0}, CURVE_SINE_IN_OUT, 3.0); }},
    Step{5.1, [](CutsceneReturnToGromletGalaxy& s) { s.addCameraMove({600, 0, 0}, CURVE_SINE_IN_OUT, 3.0); }},
    Step{47.1,
         [](CutsceneReturnToGromletGalaxy&) {
             CutsceneScene::fadeOut();
             cutscene::slideMusic(0, 1.0, true);
         }},
    Step{48.1, [](CutsceneReturnToGromletGalaxy& s) { s.bFinished = true; }},
};

}  // namespace

CutsceneReturnToGromletGalaxy::CutsceneReturnToGromletGalaxy()
{
    stage->addChild(new Starfield(false));
    cutscene::addSprite(*stage, u"planets:2", PLANET_AT);
    puppets = new OxaBase;
    stage->addChild(puppets);
    // Made ahead of the call because its own thrust rate is one of the arguments.
    auto* hero = new CutsceneHeroShip;
    firstActor = cutscene::addShip(*stage, hero, {-1600, 0, 0}, 0, 0.25f, hero->thrust.rate);
}

void CutsceneReturnToGromletGalaxy::moveHero(double t)
{
    if (!firstActor || t < 2.1 || t >= 5.1)
        return;
    // At 3.6 s p is 0.5. From 5.1 s on the ship rests where the last frame of the flight put it.
    const auto p = float((t - 2.1) / 3);
    firstActor->position = Vec3::interpolate(HERO_FROM, HERO_AT, p, CURVE_QUADRATIC_OUT);
    cutscene::spinIn(*firstActor, p);
}

// Two puppets at a time rise by the planet, each bigger as it closes in on
// the hero, and the plucks grow louder as the swarm thickens.
void CutsceneReturnToGromletGalaxy::swarm(double t, double dt)
{
    if (t < SWARM_FROM || t >= SWARM_TO)
        return;
    const auto loudness = float((t - SWARM_FROM) / (SWARM_TO - SWARM_FROM));
    spawnTimer += dt;
    // The timer restarts at zero and drops the remainder, so a frame adds one pair at the most,
    // however long it lasted.
    if (spawnTimer >= spawnInterval) {
        spawnTimer = 0;
        const float a = 2 * PI * randomUnit();
        const float d = SPAWN_SPREAD * randomUnit();
        const Vec3 at{PLANET_AT.x + d * std::cos(a), d * std::sin(a), 0};
        for (int i = 0; i < 2; ++i) {
            auto* puppet = new CutscenePuppet(at);
            // A draw of 0.5 gives 0.875 / 15, a flight of about 17 s; the two puppets of a pair
            // draw separately and so drift apart.
            puppet->approachSpeed = (0.75 + 0.25 * double(randomUnit())) / 15;
            puppet->rotation.z = PI / 4 * randomUnit() - PI / 8;
            puppets->prependChild(puppet);
            const float frequencyRatio = 0.5f + 0.3f * randomUnit();
            const float panX = 400 * randomUnit();
            cutscene::playGroupMember(u"gromletPlucks", {panX, 0, 0}, frequencyRatio, loudness);
        }
    }
    const Vec3 target = firstActor->position;
    for (BasicLink* link = puppets->firstChild; link; link = link->next) {
        // The cast is unchecked, so this parent may hold nothing but puppets.
        auto* puppet = static_cast<CutscenePuppet*>(static_cast<OxaBase*>(link));
        puppet->approachProgress = std::min(1.0f, puppet->approachProgress + float(dt * puppet->approachSpeed));
        const float progress = puppet->approachProgress;
        puppet->scale = {progress * progress, progress * progress, puppet->scale.z};
        puppet->basePosition = Vec3::interpolate(puppet->home, target, progress, CURVE_QUADRATIC_IN);
    }
}

void CutsceneReturnToGromletGalaxy::tickContents(double time, double dt)
{
    // Both tables start from markedUntil, which the base tickContents moves up to time; run after
    // it, they would find no marks left.
    runTimeline(*this, TIMELINE, markedUntil, time);
    speakLines(*this, LINES, markedUntil, time);
    moveHero(time);
    swarm(time, dt);
    CutsceneScene::tickContents(time, dt);
}
