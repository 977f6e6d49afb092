#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/bosses/CrabTentacle.h"

#include <cstdint>

class BulletTaper;

// The laser at the tip of a crab's arm. A shot is a golden tapering beam
// that the emitter carries along for its whole life: the beam leaves the
// muzzle every frame the way the emitter points, so an arm that bends
// while it fires sweeps its beam across the field.
class CrabSegmentLaser : public CrabSegment {
public:
    OXA_DECLARE_CLASS()

    // The beam's opening and how long it takes to swell in and out.
    static constexpr float BEAM_WIDTH = 0.19634955f;  // pi / 16
    static constexpr double BEAM_SWELL_SECONDS = 0.25;

    CrabSegmentLaser();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void local_construct(Half x, Half y, Unsent z, Half newScale, Half newParentScale, bool mirrored) override;
    OXA_RPC(CrabSegmentLaser, local_construct, RPC::EVERY_PEER)

    // A beam that lives the seconds given.
    void local_fire(HalfDouble duration);
    bool isValidFire(double duration) const;
    OXA_RPC(CrabSegmentLaser, local_fire, RPC::EVERY_PEER, &CrabSegmentLaser::isValidFire)

    // The beam fired last, while it lives.
    BulletTaper* getBeam() const;
    // The muzzle in the world, and the way from the emitter's middle
    // through it: a mirrored emitter fires the mirrored way by itself.
    Vec3 muzzle();
    float aimAngle();

    OxaBaseRef beam{this};

private:
    void steerBeam(BulletTaper& shot);
    void showShot();
};

// An arm whose tip is a laser. It has no will of its own: its boss bends
// it and fires it.
class CrabTentacleLaser : public CrabTentacle {
public:
    OXA_DECLARE_CLASS()

    void local_construct(Half x, Half y, Unsent z, Half heading, int32_t segmentCount) override;
    OXA_RPC(CrabTentacleLaser, local_construct, RPC::EVERY_PEER)

    // The emitter at the tip.
    CrabSegmentLaser* getLaserSegment() const;
};
