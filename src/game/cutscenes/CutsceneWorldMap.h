#pragma once

#include "game/cutscenes/CutsceneScene.h"
#include "game/effects/BezierPath.h"
#include "game/effects/InterpolatedValue.h"

#include <array>

class CutsceneLadder;
class SoundStream;

// The galaxy map between two star systems: the route across the galaxy
// with the stops visited so far named, the hero's ship flying from the stop
// just left to the next one and drawing the route behind it while the
// camera follows, then a fade to black. 4 s of looking at the map, 8 s of
// flight, 2 s of rest, 2 s of fading.
class CutsceneWorldMap : public CutsceneGalaxyScene {
public:
    enum State { STATE_START = 0, STATE_TRAVEL = 1, STATE_FADE = 2, STATE_END = 3 };

    static constexpr int STOPS = 11;
    // The stops, then the end of the route.
    static constexpr int ROUTE_MARKS = STOPS + 1;

    // stop: 0 to 10, the stop just left; bTumbling: the ship spins on its
    // way; music: null keeps whatever plays.
    CutsceneWorldMap(int stop, bool bTumbling, SoundStream* music);

    void tickContents(double time, double dt) override;
    void onStateChange() override;

    // Where the camera looks when it shows a point of the route.
    static float cameraX(const Vec3& routePoint);

    const int stop;
    BezierPath route;
    std::array<float, ROUTE_MARKS> stopDistances{};
    CutsceneLadder* routeStrip;
    InterpolatedValue travel;
    bool bTumbling;

private:
    void buildRoute();
    void addMarkers(int stop);
    void addLabels(int stop);
};
