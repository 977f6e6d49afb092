#pragma once

#include "engine/base/InterpolationCurve.h"
#include "engine/media/Camera.h"

#include <deque>

// A camera that glides through a queue of moves, one after another, each
// from where the previous one left the camera to its own position and
// target over its duration along its curve. It moves after the screen's
// contents ticked.
class BlendingCamera : public Camera {
public:
    struct Move {
        Vec3 position;
        Vec3 target;
        double duration = 0;
        InterpolationCurve curve = CURVE_LINEAR;
    };

    void queueMove(const Move& move);
    void postTick(double time, double dt) override;

    bool isMoving() const { return !moves.empty(); }

private:
    std::deque<Move> moves;
    double moveTime = 0;
    Vec3 startPosition;
    Vec3 startTarget;
};
