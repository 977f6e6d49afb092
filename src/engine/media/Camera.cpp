/*
 * Turns a camera's position, target and roll into the device's view and projection, and works out
 * which rectangle of a depth plane is visible. A change of position or target shows only after
 * tick has derived eye and lookAt from it, while roll is read directly when rendering.
 */
#include "engine/media/Camera.h"

#include "engine/base/Matrix.h"
#include "engine/media/EngineMedia.h"
#include "engine/media/OxaGraphics.h"

#include <cmath>

OXA_REGISTER_CLASS(Camera, OxaBase);

namespace {

const OxaGraphics& graphics()
{
    return *OXA_MEDIA->pOxaGraphics;
}

}  // namespace

Camera::Camera()
    : position(0, 0, -float(graphics().virtualWidth) / 2), aspectFactor(graphics().virtualAspect)
{
    tick(0, 0);
}

void Camera::tick(double, double)
{
    const OxaGraphics& device = graphics();
    // The distance to the target in units of half the virtual width. With a width of 800, a camera
    // at z -200 looking at z 0 gives 0.5, which halves the texel offset; beyond 400 the offset
    // stays at its full size.
    const float k = (target.z - position.z) / (float(device.virtualWidth) * 0.5f);
    const float m = k > 1 ? 1 : k;
    // Texel centres on pixel centres: half a screen pixel in world units at
    // the camera's reference depth.
    const float ox = m * device.texelAlignment.x * (float(device.virtualWidth) / float(device.viewportWidth));
    const float oy = m * device.texelAlignment.y * (float(device.virtualHeight) / float(device.viewportHeight));
    const auto snap = [this](float v) { return bPixelSnap ? std::trunc(v) : v; };
    eye = {snap(position.x) + ox, snap(position.y) + oy, position.z};
    lookAt = {snap(target.x) + ox, snap(target.y) + oy, target.z};
}

void Camera::render()
{
    RenderDevice& device = OXA_MEDIA->pOxaGraphics->device();
    // A near plane 2 wide at distance 1 makes the visible half width equal to the distance: 800
    // units across at distance 400. getViewRect relies on this, so the two must change together.
    device.setTransform(TransformKind::Projection, Matrix::perspectiveLH(2, 2 * aspectFactor, 1, 1048576));
    const Vec3 up(std::sin(roll), std::cos(roll), 0);
    device.setTransform(TransformKind::View, Matrix::lookAtLH(eye, lookAt, up));
}

Camera::ViewRect Camera::getViewRect(float depth) const
{
    const float d = depth - position.z;
    return {position.x - d, position.y + aspectFactor * d, position.x + d, position.y - aspectFactor * d};
}

Camera::ViewRect Camera::getUprightViewRect(float depth) const
{
    const ViewRect view = getViewRect(depth);
    const float c = std::fabs(std::cos(roll));
    const float s = std::fabs(std::sin(roll));
    const float halfWidth = (view.right - view.left) / 2;
    const float halfHeight = (view.top - view.bottom) / 2;
    // With half sizes 400 by 300 and a quarter turn, growX is -100 and growY is 100, which gives
    // half sizes 300 by 400.
    const float growX = halfWidth * (c - 1) + halfHeight * s;
    const float growY = halfWidth * s + halfHeight * (c - 1);
    return {view.left - growX, view.top + growY, view.right + growX, view.bottom - growY};
}
