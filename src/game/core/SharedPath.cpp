/*
 * Runs one parameter t along a Bezier path and turns t plus a caller's offset into a point and a
 * heading. Setup, points and closing come in as calls; each tick then advances t and keeps it
 * between 0 and 1. Looking up a point changes nothing, so callers that differ only in their offset
 * share one motion.
 */
#include "game/core/SharedPath.h"

#include "engine/base/EngineCore.h"
#include "engine/media/FontQuad.h"
#include "engine/object/Packet.h"
#include "game/records/Global.h"
#include "game/core/GameController.h"
#include "game/effects/DebugLines.h"

#include <algorithm>
#include <cmath>

OXA_REGISTER_CLASS_ID(SharedPath, 0x6133D184, OxaBase);
OXA_REGISTER_NAMED_RPC(SharedPath, local_setup);
OXA_REGISTER_NAMED_RPC(SharedPath, local_setLooping);
OXA_REGISTER_NAMED_RPC(SharedPath, local_addPoint);
OXA_REGISTER_NAMED_RPC(SharedPath, local_closePath);

float wrapUnit(float u)
{
    const float f = u - std::floor(u);
    // Just below 0, u - floor(u) rounds up to 1.
    return f < 1 ? f : 0;
}

void SharedPath::tick(double time, double dt)
{
    OxaBase::tick(time, dt);
    // Speed counts fractions of the whole path per unit of dt, so 0.25 crosses it in four units
    // whatever its length.
    t += speed * float(dt);
    t = bLooping ? wrapUnit(t) : std::clamp(t, 0.0f, 1.0f);
}

void SharedPath::netSerializeContents(Packet& packet)
{
    OxaBase::netSerializeContents(packet);
    path.netSerializeContents(packet);
    BezierPath::doStyle(packet, style);
    packet.doFloat16(headingOffset);
    packet.doFloat16(speed);
    packet.doFloat16(t);
    packet.doBool(bLooping);
}

void SharedPath::netPostReplicate()
{
    path.style = style;
}

void SharedPath::local_setup(int32_t newStyle, Half newSpeed, Half newHeadingOffset)
{
    style = newStyle;
    speed = newSpeed;
    headingOffset = newHeadingOffset;
}

void SharedPath::local_addPoint(Half x, Half y, Unsent z, Half tangentX, Half tangentY, Unsent tangentZ)
{
    path.addPoint({x, y, z}, {tangentX, tangentY, tangentZ});
}

void SharedPath::local_closePath()
{
    path.close();
    bLooping = true;
}

void SharedPath::render()
{
    constexpr int POINTS = 128;
    constexpr uint32_t GREY = 0xFF808080;
    constexpr uint32_t CROSS = 0xC0FFFFFF;
    if (!(OXA_CORE->debugLevel & GameController::DEBUG_STATISTICS) || path.isEmpty())
        return;
    drawDebugStrip(path.samples(POINTS), GREY, GREY);
    if (GLOBAL && GLOBAL->fontTiny) {
        const Vec3 at = pointAt(0, nullptr);
        GLOBAL->fontTiny->drawText(at.x, at.y, at.z, CROSS, 0, u"+");
    }
}

Vec3 SharedPath::pointAt(float offset, float* heading) const
{
    if (path.isEmpty()) {
        // The heading is written on this way out too, so a caller that asked for one does not read
        // an unset value.
        if (heading)
            *heading = headingOffset;
        return {};
    }
    // With t at 0.95 and an offset of 0.1, a looping path gives 0.05 while an open one stops at
    // its end, 1. The product with the length turns that fraction into a distance along the path.
    const float u = bLooping ? wrapUnit(t + offset) : std::clamp(t + offset, 0.0f, 1.0f);
    const Vec3 point = path.evaluateStyle(u * path.length, heading);
    if (heading)
        *heading += headingOffset;
    return point;
}
