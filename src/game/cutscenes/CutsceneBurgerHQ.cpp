/*
 * Plays a scene from tables of marks on the scene clock. The constructor sets up the scenery; each
 * tick then says the lines and runs the steps that have fallen due, and after that places the
 * droid and shifts the food. The steps create what the movers work on, the droid at 107.1 and the
 * food at 112.1, so the movers have to cope with neither being there yet. Several times appear
 * both in the step table and in the movers' constants and must be changed together.
 */
#include "game/cutscenes/CutsceneBurgerHQ.h"

#include "engine/base/Angles.h"
#include "engine/base/InterpolationCurve.h"
#include "game/cutscenes/CutsceneDialogue.h"
#include "game/cutscenes/CutsceneProps.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneStaging.h"
#include "game/cutscenes/CutsceneTimeline.h"
#include "game/effects/Starfield.h"

#include <array>

namespace {

using Step = TimedAction<CutsceneBurgerHQ>;

const CutscenePortalExit::Arrival ARRIVAL{{-1200, 0, 0}, 0xFF0080FF, {-100, 0, 0}, {-1200, 0, 0}, {-200, -50, 0}};

// The burgers in storage, the far ones smaller and dimmer.
struct Burger {
    Vec3 at;
    // In radians: PI / 32 is about 5.6 degrees.
    float roll;
    float scale;
    uint32_t colour;
};

const std::array BURGERS = {
    Burger{{0, 0, 0}, 0, 1, 0xFFFFFFFF},
    Burger{{800, -120, 0}, -PI / 32, 1, 0xFFFFFFFF},
    Burger{{1400, -240, 0}, PI / 64, 1.5f, 0xFFFFFFFF},
    Burger{{1100, -60, 0}, PI / 32, 0.65f, 0xFFDDDDDD},
    Burger{{1000, 120, 0}, PI / 16, 0.75f, 0xFFDDDDDD},
    Burger{{700, 180, 0}, -PI / 32, 0.5f, 0xFFBBBBBB},
    Burger{{1200, 240, 0}, PI / 64, 0.4f, 0xFF808080},
};

// The droid's way: in from the right, up over the food, and off.
struct DroidLeg {
    // A leg includes its from and excludes its to, so at 115.1 only the second leg applies.
    double from;
    double to;
    Vec3 start;
    Vec3 end;
    InterpolationCurve curve;
};

const std::array DROID_LEGS = {
    DroidLeg{110.1, 115.1, {640, -50, 0}, {200, -50, 0}, CURVE_QUADRATIC_OUT},
    DroidLeg{115.1, 118.1, {200, -50, 0}, {200, 50, 0}, CURVE_SINE_IN_OUT},
    DroidLeg{125.1, 130.1, {200, 50, 0}, {640, 50, 0}, CURVE_QUADRATIC_IN},
};

// The items start at x = 640 to 640 + 31 * 50 = 2190. At 150 units a second the first passes 0
// after about 4.3 s and the last after 14.6 s, near 126.7, before the scene ends at 133.1.
constexpr int FOOD_ITEMS = 32;
constexpr float FOOD_FROM_X = 640;
constexpr float FOOD_SPACING = 50;
constexpr float FOOD_Y = -50;
constexpr float CONVEYOR_SPEED = 150;
// Must match the mark of foodArrives in the timeline.
constexpr double CONVEYOR_FROM = 112.1;
constexpr double CONVEYOR_TO = 142.1;

constexpr Speaker HERO = Speaker::FIRST_LEFT;
constexpr Speaker NARRATOR = Speaker::NARRATOR;

// Counts from 1 and relies on the scene's text ids being consecutive: line(21) is the first id
// plus 20.
constexpr TextId line(int n)
{
    return TextId(int(TextId::CUTSCENEBURGERHQ1) + n - 1);
}

constexpr std::array LINES = {
    SpokenLine{8.1, HERO, line(1), 3},       SpokenLine{12.1, HERO, line(2), 3},
    SpokenLine{23.1, HERO, line(3), 3},      SpokenLine{27.1, NARRATOR, line(4), 4},
    SpokenLine{32.1, NARRATOR, line(5), 4},  SpokenLine{37.1, NARRATOR, line(6), 4},
    SpokenLine{42.1, HERO, line(7), 3},      SpokenLine{46.1, HERO, line(8), 4},
    SpokenLine{51.1, HERO, line(9), 4},      SpokenLine{56.1, HERO, line(10), 4},
    SpokenLine{61.1, HERO, line(11), 2},     SpokenLine{64.1, NARRATOR, line(12), 2},
    SpokenLine{67.1, NARRATOR, line(13), 4}, SpokenLine{73.1, NARRATOR, line(14), 4},
    SpokenLine{78.1, HERO, line(15), 2},     SpokenLine{81.1, NARRATOR, line(16), 4},
    SpokenLine{86.1, NARRATOR, line(17), 4}, SpokenLine{91.1, NARRATOR, line(18), 4},
    SpokenLine{96.1, NARRATOR, line(19), 4}, SpokenLine{103.1, NARRATOR, line(20), 3},
    SpokenLine{127.1, NARRATOR, line(21), 3},
};

// Does nothing before droidArrives has run.
void setDroidSkin(CutsceneBurgerHQ& s, const std::u16string& skin)
{
    if (s.droid)
        s.droid->pSkin = cutscene::findSkin(skin);
}

// The droid waits at x = 1600 until 110.1, when its first leg takes over from x = 640. The camera
// move also ends at 110.1.
void droidArrives(CutsceneBurgerHQ& s)
{
    s.addCameraMove({200, 0, 0}, CURVE_SINE_IN_OUT, 3.0);
    s.droid = new CutsceneDroid;
    s.droid->pSkin = cutscene::findSkin(u"droidCutscene:0");
    s.droid->basePosition = {1600, 0, 0};
    // Placed ahead of foods among the children so that the food is drawn over it; foods must
    // already be on the stage.
    s.stage->insertChildBefore(s.droid, s.foods);
}

void foodArrives(CutsceneBurgerHQ& s)
{
    for (int k = 0; k < FOOD_ITEMS; ++k) {
        auto* food = new CutsceneFoodBubble;
        food->basePosition = {FOOD_FROM_X + FOOD_SPACING * float(k), FOOD_Y, 0};
        s.foods->addChild(food);
    }
}

// The skin changes at 115.1 and 125.1 fall on the starts of the droid's second and third legs.
constexpr std::array TIMELINE = {
    Step{16.1, [](CutsceneBurgerHQ& s) { s.addCameraMove({1000, 0, 0}, CURVE_SINE_IN_OUT, 3.0); }},
    Step{20.1, [](CutsceneBurgerHQ& s) { s.addCameraMove({-100, 0, 0}, CURVE_SINE_IN_OUT, 3.0); }},
    Step{107.1, droidArrives},
    Step{112.1, foodArrives},
    Step{115.1, [](CutsceneBurgerHQ& s) { setDroidSkin(s, u"droidCutscene:1"); }},
    Step{120.1, [](CutsceneBurgerHQ& s) { s.addCameraMove({0, 0, 0}, CURVE_SINE_IN_OUT, 3.0); }},
    Step{125.1, [](CutsceneBurgerHQ& s) { setDroidSkin(s, u"droidCutscene:2"); }},
    Step{131.1,
         [](CutsceneBurgerHQ&) {
             // Picture and music begin to fade two seconds before bFinished is set.
             CutsceneScene::fadeOut();
             cutscene::slideMusic(0, 1.0, true);
         }},
    Step{133.1, [](CutsceneBurgerHQ& s) { s.bFinished = true; }},
};

}  // namespace

CutsceneBurgerHQ::CutsceneBurgerHQ() : CutscenePortalExit(ARRIVAL)
{
    auto* stars = new Starfield(false);
    stars->setStyle(Starfield::STYLE_CYAN);
    stage->addChild(stars);
    stage->addChild(new CutsceneSun({-2000, 0, 0}, 2.0f, 0xFFFFFFFF, u"godcorona1:0", 4.0f, 0xFF00FF00));
    // Stays empty until 112.1, but is needed from the start as the place marker for the droid.
    foods = new OxaBase;
    stage->addChild(foods);
    for (const Burger& b : BURGERS) {
        auto* burger = new SpaceBurgerSprite;
        burger->position = b.at;
        burger->rotation.z = b.roll;
        burger->scale = {b.scale, b.scale, burger->scale.z};
        burger->color = b.colour;
        burger->updateVisuals();
        stage->addChild(burger);
    }
    jumpCamera(-1200, 0);
}

// Works from the absolute time, so a long frame does not throw the droid off its path. Outside the
// legs its last position stands.
void CutsceneBurgerHQ::moveDroid(double t)
{
    if (!droid)
        return;
    for (const DroidLeg& leg : DROID_LEGS) {
        // At 112.6 the first leg gives (112.6 - 110.1) / 5 = 0.5, which the curve then eases.
        if (t >= leg.from && t < leg.to)
            droid->basePosition = Vec3::interpolate(leg.start, leg.end, float((t - leg.from) / (leg.to - leg.from)),
                                                    leg.curve);
    }
}

// The food slides left past the droid; each item pops as it leaves the
// belt, and its node drops it at the end of this tick.
void CutsceneBurgerHQ::runConveyor(double t, double dt)
{
    if (t < CONVEYOR_FROM || t >= CONVEYOR_TO)
        return;
    // Items are only flagged dead here, not unlinked, so link->next stays valid during the walk.
    for (BasicLink* link = foods->firstChild; link; link = link->next) {
        // The casts are unchecked, so foods may hold nothing but food bubbles.
        auto* food = static_cast<CutsceneFoodBubble*>(static_cast<OxaBase*>(link));
        // Keeps an item that has popped from popping again.
        if (food->bDead)
            continue;
        // Unlike the droid, the food adds up steps of dt: 0.02 s moves it 3 units.
        food->basePosition.x -= float(CONVEYOR_SPEED * dt);
        if (food->basePosition.x < 0) {
            food->bDead = true;
            cutscene::playAt(u"bubblePop", {0, 0, 0}, 0, 0.5f);
        }
    }
}

void CutsceneBurgerHQ::tickContents(double time, double dt)
{
    arrive(time);
    speakLines(*this, LINES, markedUntil, time);
    // Runs before the movers, so that a droid or food item created in this tick is already placed
    // by them in the same tick.
    runTimeline(*this, TIMELINE, markedUntil, time);
    moveDroid(time);
    runConveyor(time, dt);
    CutsceneScene::tickContents(time, dt);
}
