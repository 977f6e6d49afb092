#pragma once

#include "engine/app/ContextBlender.h"
#include "game/effects/InterpolatedValue.h"

#include <cstdint>

class Starfield;

// The background behind the play field: the scrolling starfield and, on a
// peer that shows the game in high detail, the hyperspace starfield that
// fades in over it during a jump. The game controller steers its speed,
// direction and style through the calls below; its camera zooms half as much
// as the play field's.
class ContextStarfield : public ContextBlender {
public:
    OXA_DECLARE_CLASS()

    ContextStarfield();

    void netSerializeContents(Packet& packet) override;
    void netPostReplicate() override;
    void tickContents(double time, double dt) override;
    void drawContents() override;

    void local_setSpeed(Half newSpeed, bool bHyperspace);
    void local_setAngle(RawFloat newAngle);
    void local_setStyle(int32_t style);
    OXA_RPC(ContextStarfield, local_setSpeed, RPC::EVERY_PEER)
    OXA_RPC(ContextStarfield, local_setAngle, RPC::EVERY_PEER)
    OXA_RPC(ContextStarfield, local_setStyle, RPC::EVERY_PEER)

    // 0 shows the normal starfield alone, 1 the hyperspace one over it.
    InterpolatedValue hyperspaceBlend;
    Starfield* starfield;
    // Null on the host and in low detail.
    Starfield* hyperspaceStarfield = nullptr;
    float speed = 0;
    float angle;
};
