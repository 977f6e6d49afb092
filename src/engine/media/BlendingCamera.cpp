/*
 * Moves a camera through a queue of eased glides and shakes it by rolling. Each frame postTick
 * folds the moves, starting from basePosition, into position, then sets the roll, and last has
 * Camera::tick derive the eye and look-at point from the result.
 */
#include "engine/media/BlendingCamera.h"

#include <algorithm>
#include <cmath>

namespace {

// Swings of the roll per second, in radians of the cosine.
constexpr double SHAKE_FREQUENCY = 32;

}  // namespace

CameraMove::CameraMove(float x, float y, float z) : destination(x, y, z)
{
    position = destination;
    target = destination;
}

void CameraMove::advance(double dt)
{
    if (progress >= 1)
        return;
    elapsed += dt;
    // A move without a duration completes at its first step, which also avoids dividing by zero.
    progress = duration > 0 ? float(std::clamp(elapsed / duration, 0.0, 1.0)) : 1.0f;
}

BlendingCamera::BlendingCamera() : basePosition(position) {}

void BlendingCamera::postTick(double time, double dt)
{
    applyMoves(dt);
    applyShake(dt);
    Camera::tick(time, dt);
}

void BlendingCamera::applyMoves(double dt)
{
    // With base x 0, a finished move to 100 and a later one blended half-way to 200, x goes from 0
    // to 100 to 150.
    Vec3 p = basePosition;
    for (BasicLink* node = firstChild; node;) {
        auto* move = static_cast<CameraMove*>(node);
        node = node->next;
        if (move->delay > 0) {
            // The frame that uses up the delay does not move yet; the glide starts with the next
            // one.
            move->delay -= dt;
            continue;
        }
        move->advance(dt);
        p = Vec3::interpolate(p, move->destination, move->progress, InterpolationCurve(move->curve));
        // A finished move covers everything before it.
        if (move->progress >= 1 && move->prev)
            delete move->prev;
    }
    position = p;
    // The target follows in x and y, so the camera keeps looking straight ahead.
    target.x = p.x;
    target.y = p.y;
}

void BlendingCamera::applyShake(double dt)
{
    if (shakeTime >= shakeDuration)
        return;
    shakeTime = std::clamp(shakeTime + dt, 0.0, shakeDuration);
    // The swing starts at duration times amplitude and shrinks to 0: 2 seconds at 0.01 begin at
    // 0.02 radians, and the last step leaves the roll at exactly 0.
    roll = float(std::cos(SHAKE_FREQUENCY * shakeTime) * (shakeDuration - shakeTime) * shakeAmplitude);
}

void BlendingCamera::setPosition(float x, float y, float z)
{
    basePosition = {x, y, z};
    position = basePosition;
    target.x = x;
    target.y = y;
    deleteAllChildren();
    // Refreshes the eye now, so that a draw before the next tick already shows the jump.
    Camera::tick(0, 0);
}

void BlendingCamera::queueMove(CameraMove* move)
{
    addChild(move);
}

void BlendingCamera::shake(double duration, double amplitude)
{
    shakeDuration = duration;
    shakeAmplitude = amplitude;
    shakeTime = 0;
}
