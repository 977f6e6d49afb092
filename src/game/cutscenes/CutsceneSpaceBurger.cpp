/*
 * Plays the scene at the burger stand from two tables of marks and a set of timed motions. The
 * constructor builds the stage and keeps pointers to the hero and the two glows. Every tick then
 * runs the actions and lines whose marks lie between markedUntil and the scene clock, sets
 * positions and glow sizes from the clock, and hands on to the base scene. The tables and
 * moveProps repeat the same times as plain numbers, so a shift in one must be carried over to the
 * other by hand.
 */
#include "game/cutscenes/CutsceneSpaceBurger.h"

#include "engine/base/InterpolationCurve.h"
#include "game/core/GameResources.h"
#include "game/cutscenes/CutsceneDialogue.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/SpriteEffects.h"
#include "game/effects/Starfield.h"

using cutscene::setThrust;
using cutscene::text;

namespace {

using Step = TimedAction<CutsceneSpaceBurger>;

// The flight in ends at HERO_AT and the flight out starts there, so the hero does not jump when he
// leaves at 49.1.
const Vec3 HERO_FROM{-2000, 0, 0};
const Vec3 HERO_AT{-200, -50, 0};
const Vec3 HERO_AWAY{600, -240, 0};
constexpr float GLOW_A_SIZE = 2.5f;
constexpr float GLOW_B_SIZE = 1.5f;

constexpr Speaker HERO = Speaker::FIRST_LEFT;

// Text numbers 4, 6, 7, 9 and 11 are absent here because TIMELINE shows them as subtitles; the two
// tables interleave.
constexpr std::array LINES = {
    SpokenLine{10.1, HERO, TextId::CUTSCENESPACEBURGER1, 2},  SpokenLine{13.1, HERO, TextId::CUTSCENESPACEBURGER2, 4},
    SpokenLine{18.1, HERO, TextId::CUTSCENESPACEBURGER3, 2},  SpokenLine{24.1, HERO, TextId::CUTSCENESPACEBURGER5, 2},
    SpokenLine{34.1, HERO, TextId::CUTSCENESPACEBURGER8, 3},  SpokenLine{44.1, HERO, TextId::CUTSCENESPACEBURGER10, 3},
    SpokenLine{49.1, HERO, TextId::CUTSCENESPACEBURGER12, 3},
};

void subtitle(CutsceneSpaceBurger& s, TextId id, double seconds)
{
    s.showSubtitle(text(id), seconds);
}

// The actions capture nothing, so they turn into plain function pointers and must reach the scene
// through their argument. The music sinks to 0.01 from 10.1 and rises again from 26.1 to 31.1; it
// is not forgotten in between, or the second slide would find no music.
constexpr std::array TIMELINE = {
    Step{0.1, [](CutsceneSpaceBurger& s) { s.addCameraMove({-100, 0, 0}, CURVE_QUADRATIC_OUT, 10.0); }},
    Step{8.1, [](CutsceneSpaceBurger& s) { setThrust(s.firstActor, 0.25f); }},
    Step{10.1, [](CutsceneSpaceBurger&) { cutscene::slideMusic(0.01f, 2.0); }},
    Step{18.1, [](CutsceneSpaceBurger&) { playGameStream(u"soundHallelujah"); }},
    Step{21.1, [](CutsceneSpaceBurger& s) { subtitle(s, TextId::CUTSCENESPACEBURGER4, 2.0); }},
    Step{26.1,
         [](CutsceneSpaceBurger& s) {
             subtitle(s, TextId::CUTSCENESPACEBURGER6, 3.0);
             cutscene::slideMusic(1.0f, 5.0);
         }},
    Step{30.1, [](CutsceneSpaceBurger& s) { subtitle(s, TextId::CUTSCENESPACEBURGER7, 3.0); }},
    Step{38.1, [](CutsceneSpaceBurger& s) { subtitle(s, TextId::CUTSCENESPACEBURGER9, 5.0); }},
    Step{48.1, [](CutsceneSpaceBurger& s) { subtitle(s, TextId::CUTSCENESPACEBURGER11, 3.0); }},
    Step{49.1, [](CutsceneSpaceBurger& s) { setThrust(s.firstActor, 1.0f); }},
    Step{55.1, [](CutsceneSpaceBurger&) { CutsceneScene::fadeOut(); }},
    Step{57.1, [](CutsceneSpaceBurger& s) { s.bFinished = true; }},
};

// Starts at size 0 in x and y, so the glow has no extent until moveProps opens it at 18.1.
DiscSprite* addGlow(OxaBase& stage, uint32_t colour)
{
    auto* glow = new DiscSprite(cutscene::findSkin(u"godcorona2:0"), 0, 1.0);
    glow->color = colour;
    glow->scale = {0, 0, 1};
    glow->updateVisuals();
    stage.addChild(glow);
    return glow;
}

void setGlow(DiscSprite* glow, float size)
{
    glow->scale = {size, size, glow->scale.z};
}

}  // namespace

CutsceneSpaceBurger::CutsceneSpaceBurger()
{
    stage->addChild(new Starfield(false));
    stage->addChild(new CutsceneSun({-1200, 240, 0}, 1.0f, 0xFFFF0000, u"godcorona2:0", 2.0f, 0xFF800000));
    glowA = addGlow(*stage, 0xFFFF8000);
    glowB = addGlow(*stage, 0xFFFFFF00);
    stage->addChild(new SpaceBurgerSprite);
    auto* hero = new CutsceneHeroShip;
    // At 0.5 per second the rise from 0.25 to full thrust at 49.1 takes 1.5 seconds.
    hero->thrust.rate = 0.5f;
    stage->addChild(hero);
    firstActor = hero;
    // The camera starts 400 units ahead of the hero's -2000; its move to -100 then shares the
    // start, length and curve of his flight to -200.
    jumpCamera(-1600, 0);
}

void CutsceneSpaceBurger::moveProps(double t)
{
    CutsceneShip& hero = *firstActor;
    if (auto f = progressBetween(t, 0.1, 10.1))
        hero.position = Vec3::interpolate(HERO_FROM, HERO_AT, *f, CURVE_QUADRATIC_OUT);
    if (auto f = progressBetween(t, 49.1, 55.1))
        hero.position = Vec3::interpolate(HERO_AT, HERO_AWAY, *f, CURVE_QUADRATIC_IN);
    // The burger lights up in glory for as long as the hero drools.
    if (auto f = progressBetween(t, 18.1, 18.6)) {
        // Halfway, at 18.35, *f is 0.5 and the sizes are 1.25 and 0.75. Between 18.6 and 22.1
        // neither window applies, so the glow keeps its size.
        setGlow(glowA, GLOW_A_SIZE * *f);
        setGlow(glowB, GLOW_B_SIZE * *f);
    }
    if (auto f = progressBetween(t, 22.1, 22.6)) {
        setGlow(glowA, GLOW_A_SIZE * (1 - *f));
        setGlow(glowB, GLOW_B_SIZE * (1 - *f));
    }
}

void CutsceneSpaceBurger::tickContents(double time, double dt)
{
    // Both tables need the same markedUntil, so nothing may move it between these two calls.
    runTimeline(*this, TIMELINE, markedUntil, time);
    speakLines(*this, LINES, markedUntil, time);
    moveProps(time);
    CutsceneScene::tickContents(time, dt);
}
