#pragma once

#include "engine/base/InterpolationCurve.h"
#include "engine/media/Camera.h"

#include <cstdint>

// One glide of a blending camera to a point, queued as the camera's child.
// It carries its own clock; it is data, never drawn.
class CameraMove : public Camera {
public:
    CameraMove(float x, float y, float z);

    // Runs the clock on until the move is complete.
    void advance(double dt);

    Vec3 destination;
    int32_t curve = CURVE_SINE_IN_OUT;
    double duration = 1.0;
    double elapsed = 0;
    float progress = 0;
    // Seconds before the move starts.
    double delay = 0;
};

// A camera that applies its queued moves in order after the screen's
// contents ticked, each easing from where the earlier ones left the camera
// to its own point, and that can shake by rolling. The last finished move
// stays queued, so the camera stays where it went.
class BlendingCamera : public Camera {
public:
    BlendingCamera();

    void postTick(double time, double dt) override;

    // Jumps there and drops every queued move.
    void setPosition(float x, float y, float z);
    // Appends a move; the creator sets its curve, duration and delay first.
    void queueMove(CameraMove* move);
    // A roll that swings and dies away linearly over the duration.
    void shake(double duration, double amplitude);

    Vec3 basePosition;
    double shakeDuration = 0;
    double shakeTime = 0;
    double shakeAmplitude = 0;

private:
    void applyMoves(double dt);
    void applyShake(double dt);
};
