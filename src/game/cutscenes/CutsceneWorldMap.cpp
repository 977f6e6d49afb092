/*
 * Lays out a curved route once in the constructor, measures every stop as a distance along it, and
 * then plays one leg as a timed chain of states. Each tick turns a single travelled distance into
 * the end of the drawn strip, the ship's position and its heading, so the three stay together. The
 * route and its stop distances must be built before anything is placed, since markers, labels,
 * camera and ship all read them.
 */
#include "game/cutscenes/CutsceneWorldMap.h"

#include "engine/app/Oxa.h"
#include "engine/base/Language.h"
#include "engine/base/TextId.h"
#include "engine/media/BlendingCamera.h"
#include "engine/media/OxaGraphics.h"
#include "game/records/Global.h"
#include "game/cutscenes/CutsceneLadder.h"
#include "game/cutscenes/CutsceneResources.h"
#include "game/cutscenes/CutsceneShip.h"
#include "game/effects/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace {

struct RoutePoint {
    float anchorX;
    float anchorY;
    float handleX;
    float handleY;
};

// The route in map units; the handle gives each point's tangent.
constexpr std::array<RoutePoint, 20> ROUTE = {{
    {128, 43, 101, 9},      {87, -69, 107, -86},    {185, -18, 220, 19},   {126, -3, 36, -82},
    {-10, 1, 29, 71},       {115, 83, 161, 83},     {251, 69, 298, 102},   {309, -25, 269, -66},
    {233, -25, 277, 49},    {349, 34, 321, -39},    {340, -75, 308, -97},  {267, 3, 231, 7},
    {158, -67, 103, -115},  {39, -28, 55, 21},      {54, 59, 36, 84},      {-67, 60, -111, 30},
    {-171, 28, -210, 33},   {-265, 5, -218, -47},   {-303, -17, -292, -47}, {-335, -50, -349, -65},
}};
constexpr float MAP_SCALE = 3.125f;

// Where the stops lie along the route as designed; they keep their share of
// whatever length the route evaluates to.
constexpr std::array<float, CutsceneWorldMap::STOPS> DESIGNED_STOPS = {0,    198,  458,  729,  1108, 1207,
                                                                        1862, 4340, 5916, 6664, 7440};
// Only the ratio to this length counts: the stop at 1862 lies at 1862 / 7867, about 23.7% of the
// route, whatever length the curve evaluates to.
constexpr float DESIGNED_LENGTH = 7867;

// One eighth per second makes the ship's flight last 8 s, the same as the camera's FLIGHT_SECONDS;
// changing one alone would part ship and camera.
constexpr float TRAVEL_RATE = 0.125f;
constexpr double LOOK_SECONDS = 4.0;
constexpr double FLIGHT_SECONDS = 8.0;
// Counted from the start of the flight, so the 8 s under way leave 2 s of rest before the fade.
constexpr double TRAVEL_STATE_SECONDS = 10.0;
constexpr double FADE_SECONDS = 2.0;
constexpr float SHIP_SCALE = 0.75f;
constexpr float TUMBLE_RATE = 8;
constexpr float THRUST_LOW = 0.25f;
constexpr float THRUST_HIGH = 1.0f;
constexpr uint32_t MAP_YELLOW = 0xFFFFCC00;
constexpr float LABEL_RISE = 10;

FontQuad* labelFont()
{
    return GLOBAL ? GLOBAL->fontSmallOutline : nullptr;
}

}  // namespace

// The stop must be 0 to 10 because stop + 1 is used as an index too; for 10 that is entry 11, the
// end of the route.
CutsceneWorldMap::CutsceneWorldMap(int stop, bool bTumbling, SoundStream* music)
    : stop(stop), routeStrip(new CutsceneLadder), travel(CURVE_SINE_IN_OUT, TRAVEL_RATE), bTumbling(bTumbling)
{
    this->music = music;
    buildRoute();
    travel.setValue(stopDistances[size_t(stop)]);
    travel.setTarget(stopDistances[size_t(stop) + 1], TRAVEL_RATE);
    BlendingCamera& sceneCamera = *blendingCamera();
    sceneCamera.setPosition(cameraX(route.evaluate(travel.value, nullptr, false, false)), 0, sceneCamera.position.z);
    routeStrip->bSkipVisibility = true;
    stage->addChild(routeStrip);
    addMarkers(stop);
    auto* ship = new CutsceneHeroShip;
    ship->scale = {SHIP_SCALE, SHIP_SCALE, 1};
    firstActor = ship;
    stage->addChild(ship);
    addLabels(stop);
    gotoState(STATE_TRAVEL, LOOK_SECONDS);
}

void CutsceneWorldMap::buildRoute()
{
    for (const RoutePoint& point : ROUTE) {
        const Vec3 anchor(point.anchorX, point.anchorY, 0);
        const Vec3 handle(point.handleX, point.handleY, 0);
        // The tangent is passed relative to its anchor: the first point becomes anchor (400,
        // 134.375) with tangent (-84.375, -106.25).
        route.addPoint(anchor * MAP_SCALE, (handle - anchor) * MAP_SCALE);
    }
    for (size_t j = 0; j < DESIGNED_STOPS.size(); ++j)
        stopDistances[j] = DESIGNED_STOPS[j] * (route.length / DESIGNED_LENGTH);
    stopDistances[STOPS] = route.length;
}

// The stops visited, the destination and the end of the route.
void CutsceneWorldMap::addMarkers(int stop)
{
    for (int j = 0; j < ROUTE_MARKS; ++j) {
        // At stop 2, marks 0 to 3 and mark 11 are placed, and 4 to 10 are left out.
        if (j > stop + 1 && j != STOPS)
            continue;
        auto* marker = new Renderable;
        marker->pSkin = cutscene::findSkin(u"mapMarker:0");
        marker->color = MAP_YELLOW;
        marker->position = route.evaluate(stopDistances[size_t(j)], nullptr, false, false);
        marker->updateVisuals();
        stage->addChild(marker);
    }
}

// The names stay on the scene, over the stage.
void CutsceneWorldMap::addLabels(int stop)
{
    const auto addLabel = [this](float distance, TextId text) {
        const Vec3 at = route.evaluate(distance, nullptr, false, false);
        addChild(new TextLabel(at.x, at.y + LABEL_RISE, at.z, OXA->language->getText(text), labelFont(), MAP_YELLOW));
    };
    // Relies on the planet name ids being consecutive from PLANETNAME0. The destination gets a
    // marker but no name yet, except on the last leg, where it is the labelled end of the route.
    for (int j = 0; j <= stop; ++j)
        addLabel(stopDistances[size_t(j)], TextId(int(TextId::PLANETNAME0) + j));
    addLabel(route.length, TextId::SOLARSYSTEM);
}

// Keeps the view within one virtual width of the map's centre and drops the fraction: with a width
// of 800, x = 1046.9 gives 800 and x = -84.4 gives -84.
float CutsceneWorldMap::cameraX(const Vec3& routePoint)
{
    const auto width = float(OXA_MEDIA->pOxaGraphics->virtualWidth);
    return std::trunc(std::clamp(routePoint.x, -width, width));
}

// Each state books the next one with a delay, so the chain begun in the constructor runs by
// itself: travel at 4 s, fade at 14 s, end at 16 s.
void CutsceneWorldMap::onStateChange()
{
    switch (state) {
        case STATE_TRAVEL:
            addCameraMove({cameraX(route.evaluate(travel.to, nullptr, false, false)), 0, 0}, CURVE_SINE_IN_OUT,
                          FLIGHT_SECONDS);
            gotoState(STATE_FADE, TRAVEL_STATE_SECONDS);
            break;
        case STATE_FADE:
            fadeOut();
            gotoState(STATE_END, FADE_SECONDS);
            break;
        case STATE_END:
            bFinished = true;
            break;
        default:
            break;
    }
}

// The engine is weak at departure and arrival and strongest halfway.
void CutsceneWorldMap::tickContents(double time, double dt)
{
    // The distance grows only in this state; before and after it, strip and ship are set from the
    // resting value.
    if (state == STATE_TRAVEL)
        travel.advance(dt);
    routeStrip->setPath(route, travel.value);
    auto& ship = *firstActor;
    float heading = 0;
    ship.position = route.evaluate(travel.value, &heading, false, false);
    // A tumbling ship ignores the route's direction and turns 8 radians per second, about 1.3
    // turns.
    ship.heading = bTumbling ? float(time) * TUMBLE_RATE : heading;
    const float progress = std::clamp(travel.progress, 0.0f, 1.0f);
    ship.thrust.setValue(InterpolatedValue::interpolate(CURVE_THERE_AND_BACK_PARABOLA, THRUST_LOW, THRUST_HIGH, progress));
    CutsceneScene::tickContents(time, dt);
}
