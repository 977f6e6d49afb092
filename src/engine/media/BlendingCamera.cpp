#include "engine/media/BlendingCamera.h"

void BlendingCamera::queueMove(const Move& move)
{
    if (moves.empty()) {
        moveTime = 0;
        startPosition = position;
        startTarget = target;
    }
    moves.push_back(move);
}

void BlendingCamera::postTick(double, double dt)
{
    moveTime += dt;
    while (!moves.empty()) {
        const Move& move = moves.front();
        const float t = move.duration > 0 ? float(moveTime / move.duration) : 1.0f;
        position = Vec3::interpolate(startPosition, move.position, t, move.curve);
        target = Vec3::interpolate(startTarget, move.target, t, move.curve);
        if (t < 1)
            return;
        // The next move starts where this one ended, with the time left over.
        moveTime -= move.duration;
        startPosition = move.position;
        startTarget = move.target;
        position = move.position;
        target = move.target;
        moves.pop_front();
    }
}
