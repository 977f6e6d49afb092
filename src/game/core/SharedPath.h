#pragma once

#include "engine/base/Vec3.h"
#include "engine/object/OxaBase.h"
#include "game/effects/BezierPath.h"

#include <cstdint>

// A path with a running parameter of its own that several enemies ride at
// their offsets, so that a formation moves along it as one chain. Every peer
// advances the parameter from the same speed.
class SharedPath : public OxaBase {
public:
    OXA_DECLARE_CLASS()

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void netPostReplicate() override;
    // With the debug bit: the path, and a cross at the running parameter.
    void render() override;

    virtual void local_setup(int32_t newStyle, Half newSpeed, Half newHeadingOffset);
    void local_setLooping(bool flag) { bLooping = flag; }
    void local_addPoint(Half x, Half y, Unsent z, Half tangentX, Half tangentY, Unsent tangentZ);
    void local_closePath();
    bool isValidSetup(int32_t newStyle, float, float) const { return BezierPath::isValidStyle(newStyle); }
    bool canClose() const { return !path.isEmpty(); }
    OXA_RPC(SharedPath, local_setup, RPC::EVERY_PEER, &SharedPath::isValidSetup)
    OXA_RPC(SharedPath, local_setLooping, RPC::EVERY_PEER)
    OXA_RPC(SharedPath, local_addPoint, RPC::EVERY_PEER)
    OXA_RPC(SharedPath, local_closePath, RPC::EVERY_PEER, &SharedPath::canClose)

    // The point at the running parameter plus the offset (wrapped on a
    // looping path, else clamped) and its heading. A path without segments
    // places its riders at the origin.
    Vec3 pointAt(float offset, float* heading) const;

    BezierPath path;
    int32_t style = BezierPath::STYLE_BEZIER;
    float headingOffset = 0;
    float speed = 0;
    float t = 0;
    bool bLooping = false;
};

// The fractional part, in [0, 1) also for negative values.
float wrapUnit(float u);
