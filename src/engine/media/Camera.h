#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"

// The view and projection through which a screen is drawn. By default it
// stands 400 units in front of the plane z = 0 and shows it one unit per
// virtual-screen unit, the origin in the middle of the screen.
class Camera : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    Camera();

    // Recomputes the eye and the look-at point.
    void tick(double time, double dt) override;
    // Sets the device's projection and view.
    void render() override;
    // Runs after the screen's contents ticked; moving cameras use it.
    virtual void postTick(double, double) {}

    struct ViewRect {
        float left;
        float top;
        float right;
        float bottom;
    };
    // The rectangle of the plane z = depth that the camera shows (top > bottom).
    ViewRect getViewRect(float depth) const;
    // The upright rectangle around all that the camera shows of the plane
    // z = depth, also while it rolls: the turned view's corners reach past
    // the upright view, and a quarter turn shows the plane as tall as the
    // view is wide. Without roll it is getViewRect(depth) itself.
    ViewRect getUprightViewRect(float depth) const;

    Vec3 position;
    Vec3 target;
    float aspectFactor;
    float roll = 0;
    bool bPixelSnap = true;
    Vec3 eye;
    Vec3 lookAt;
};
