/*
 * Plays the talk beside the dying star and its explosion. The base class is given the arrival
 * through the portal, and the constructor adds red stars and the star itself. Each tick advances
 * the arrival, speaks the due lines, runs the due actions, and lets rumble decide whether a burst
 * is due. Talk, camera and explosion hang on fixed marks, while the bursts count frame time and so
 * depend on the steps and on chance. The rumble stops at the mark that sets off the explosion.
 */
#include "game/cutscenes/CutsceneSupernova.h"

#include "engine/base/InterpolationCurve.h"
#include "engine/media/BlendingCamera.h"
#include "engine/media/Skin.h"
#include "game/cutscenes/CutsceneDialogue.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/EffectSupport.h"
#include "game/effects/ExpandingRing.h"
#include "game/effects/FlashSprite.h"
#include "game/effects/SoundAt.h"
#include "game/effects/Starfield.h"

#include <algorithm>
#include <array>


namespace {

using Step = TimedAction<CutsceneSupernova>;

const Vec3 STAR_AT{4000, 0, 0};
const Vec3 HERO_VIEW{800, 0, 0};
// Uses HERO_VIEW, so it must stay below it: constants in one file are set up in the order they are
// written.
const CutscenePortalExit::Arrival ARRIVAL{{0, 0, 0}, 0xFFCC0000, HERO_VIEW, {0, 0, 0}, {800, 0, 0}};

// The star rumbles at random while they talk, then ever faster until it
// blows.
constexpr double CALM_FROM = 22.1;
constexpr double RISING_FROM = 101.1;
// The rise is complete at 111.1, one second before the explosion, so the rumble spends that last
// second at full strength.
constexpr double RISING_SECONDS = 10;
constexpr double EXPLOSION = 112.1;

constexpr Speaker HERO = Speaker::FIRST_RIGHT;

constexpr TextId line(int n)
{
    // Counts from 1, so line(1) is the first id itself. This needs the scene's 24 ids to follow
    // one another without a gap in TextId.
    return TextId(int(TextId::CUTSCENESUPERNOVA1) + n - 1);
}

constexpr Speaker NARRATOR = Speaker::NARRATOR;

constexpr std::array LINES = {
    SpokenLine{8.1, HERO, line(1), 2},        SpokenLine{13.1, HERO, line(2), 2},
    SpokenLine{19.1, NARRATOR, line(3), 3},   SpokenLine{27.1, NARRATOR, line(4), 3},
    SpokenLine{35.1, HERO, line(5), 2},       SpokenLine{39.1, HERO, line(6), 3},
    SpokenLine{43.1, NARRATOR, line(7), 3},   SpokenLine{47.1, NARRATOR, line(8), 3},
    SpokenLine{51.1, NARRATOR, line(9), 3},   SpokenLine{55.1, HERO, line(10), 3},
    SpokenLine{59.1, HERO, line(11), 4},      SpokenLine{64.1, HERO, line(12), 3},
    SpokenLine{68.1, NARRATOR, line(13), 3},  SpokenLine{72.1, NARRATOR, line(14), 4},
    SpokenLine{77.1, NARRATOR, line(15), 3},  SpokenLine{81.1, NARRATOR, line(16), 3},
    SpokenLine{85.1, NARRATOR, line(17), 3},  SpokenLine{89.1, HERO, line(18), 3},
    SpokenLine{93.1, NARRATOR, line(19), 3},  SpokenLine{97.1, NARRATOR, line(20), 3},
    SpokenLine{101.1, NARRATOR, line(21), 3}, SpokenLine{105.1, NARRATOR, line(22), 2},
    SpokenLine{108.1, NARRATOR, line(23), 2}, SpokenLine{112.1, NARRATOR, line(24), 3},
};

void blast(float frequencyRatio, float volume)
{
    // The pan is taken from x, so the sound is placed at 0 and not at the star's 4000.
    cutscene::playOnce(u"supernovaBlast", {0, 0, 0}, frequencyRatio, volume);
}

struct Ring {
    uint32_t colour;
    double rate;
};

// The rings share their place and size and differ in colour and rate alone.
constexpr std::array RINGS = {Ring{0xFFFF8000, 1.0}, Ring{0xFFFFCC00, 0.8}, Ring{0xFFFFFFFF, 0.6}};

void explode(CutsceneSupernova& s)
{
    Skin* ring = cutscene::findSkin(u"ringB:0");
    for (const Ring& r : RINGS)
        s.stage->addChild(new ExpandingRing(ring, STAR_AT, r.colour, 1200, 0.25, r.rate));
    s.stage->addChild(new FlashSprite(cutscene::findSkin(u"flareBig:0"), STAR_AT, 0xFFFFFFFF, 16.0f, 0.1));
    // The blast shakes the game waiting under the story too.
    shakeField(0.12f, 2.5);
    // With low and high both -0.5 there is no random spread: the frequency ratio is 1 - 0.5 = 0.5.
    cutscene::playAt(u"explosionBoss", {0, 0, 0}, -0.5f, -0.5f);
}

// The star lies 3200 units from HERO_VIEW, so the camera has to travel to show it. The last trip
// starts at 101.1 with the rising rumble and takes three seconds, well before the explosion at
// 112.1. The closing music slide lasts one second, just until the scene ends at 116.1.
constexpr std::array TIMELINE = {
    Step{11.1,
         [](CutsceneSupernova& s) {
             s.blendingCamera()->shake(2.0, 0.1);
             blast(0.5f, 0.5f);
         }},
    Step{16.1, [](CutsceneSupernova& s) { s.addCameraMove(STAR_AT, CURVE_SINE_IN_OUT, 3.0); }},
    Step{31.1, [](CutsceneSupernova& s) { s.addCameraMove(HERO_VIEW, CURVE_SINE_IN_OUT, 3.0); }},
    Step{101.1, [](CutsceneSupernova& s) { s.addCameraMove(STAR_AT, CURVE_SINE_IN_OUT, 3.0); }},
    Step{EXPLOSION, explode},
    Step{115.1,
         [](CutsceneSupernova&) {
             CutsceneScene::fadeOut();
             cutscene::slideMusic(0, 1.0, true);
         }},
    Step{116.1, [](CutsceneSupernova& s) { s.bFinished = true; }},
};

}  // namespace

CutsceneSupernova::CutsceneSupernova() : CutscenePortalExit(ARRIVAL)
{
    auto* stars = new Starfield(false);
    stars->setStyle(Starfield::STYLE_RED);
    stage->addChild(stars);
    star = new CutsceneSupernovaPlanet(STAR_AT);
    stage->addChild(star);
}

// At most one burst a frame, and the count starts again from 0 after each.
void CutsceneSupernova::rumble(double t, double dt)
{
    if (t < CALM_FROM || t >= EXPLOSION)
        return;
    // The interval starts at 1, so the first burst comes about one second after the calm rumble
    // begins, near 23.1.
    burstTimer += dt;
    if (burstTimer < burstInterval)
        return;
    burstTimer = 0;
    if (t < RISING_FROM) {
        // Gives a gap of 0.75 to 2 seconds; a random 0.5 makes it 1.375. The same number goes to
        // the shake and to the interval, which keeps the two matched. A gap drawn just before
        // 101.1 is still waited out, so the first rising burst can come late.
        const double next = 0.75 + 1.25 * double(effects::randomUnit());
        star->emitShard(1.7f);
        blendingCamera()->shake(next, 0.019);
        burstInterval = next;
        blast(0.55f, 0.25f);
        return;
    }
    // Halfway, at 106.1, q is 0.5: the next gap is 0.55 seconds, the shard gets 4.5, the shake
    // 0.055, and the blast plays at ratio 0.75 and volume 0.5. The clamp holds q at 1 after 111.1;
    // without it the gap would shrink to nothing at about 112.2 and the volume would pass 1.
    const auto q = float(std::clamp((t - RISING_FROM) / RISING_SECONDS, 0.0, 1.0));
    const double next = 1 - 0.9 * double(q);
    star->emitShard(1 + 7 * q);
    blendingCamera()->shake(next, 0.01 + 0.09 * double(q));
    burstInterval = next;
    blast(0.5f + 0.5f * q, q);
}

void CutsceneSupernova::tickContents(double time, double dt)
{
    arrive(time);
    speakLines(*this, LINES, markedUntil, time);
    runTimeline(*this, TIMELINE, markedUntil, time);
    rumble(time, dt);
    CutsceneScene::tickContents(time, dt);
}
