#pragma once

#include "engine/object/OxaBaseRef.h"
#include "game/bosses/CrabTentacle.h"

#include <array>
#include <cstdint>

class PlayerInfo;

// The catapult cup at the tip of a throwing arm. It holds a chick or a
// gromlet and, on the host, lets it fly as soon as the ship of the player
// it aims at crosses the narrow wedge beside its swing, or when it is told
// to throw at once.
class CrabSegmentLaunch : public CrabSegment {
public:
    OXA_DECLARE_CLASS()

    // What the cup holds, and how it flies when thrown.
    enum Cargo : int32_t {
        CARGO_NONE = 0,
        CARGO_CHICK_FAST = 1,
        CARGO_CHICK = 2,
        CARGO_GROMLET_FAST = 3,
        CARGO_GROMLET = 4,
        CARGO_TYPES = 5,
    };
    static constexpr float AIM_WIDTH = 0.19634955f;  // pi / 16

    CrabSegmentLaunch();

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    void netPostReplicate() override;
    void local_construct(Half x, Half y, Unsent z, Half newScale, Half newParentScale, bool mirrored) override;
    void updateCargoSkin();

    void local_setCargo(int32_t newCargo);
    void local_setTarget(PlayerInfo* player);
    void local_setLaunchNow(bool flag);
    void local_launchCargo(Half x, Half y, Unsent z, Half angle);
    bool isValidCargo(int32_t newCargo) const { return newCargo >= 0 && newCargo < CARGO_TYPES; }
    OXA_RPC(CrabSegmentLaunch, local_construct, RPC::EVERY_PEER)
    OXA_RPC(CrabSegmentLaunch, local_setCargo, RPC::EVERY_PEER, &CrabSegmentLaunch::isValidCargo)
    OXA_RPC(CrabSegmentLaunch, local_setTarget, RPC::EVERY_PEER)
    OXA_RPC(CrabSegmentLaunch, local_setLaunchNow, RPC::EVERY_PEER)
    OXA_RPC(CrabSegmentLaunch, local_launchCargo, RPC::EVERY_PEER)

    PlayerInfo* getTarget() const;
    // The direction a throw takes: a right angle from the cup's heading,
    // clockwise on the right side and anticlockwise on the left.
    float aimAngle() const;

    float aimWidth = AIM_WIDTH;
    Renderable cargoSprite;
    int32_t cargoType = CARGO_NONE;
    OxaBaseRef target{this};
    bool bLaunchNow = false;

private:
    // The debug view of the wedge that lets the load fly.
    void drawWedge();
    // Host: the target's ship is inside the wedge beside the aim.
    bool targetInWedge(float aim) const;
};

// An arm whose tip is a catapult cup. Ordered a volley, it swings: the
// throw pose, then the wind-up with a fresh load aimed at a player, again
// and again, and back to rest. Each subclass holds its own three poses.
class CrabTentacleLaunch : public CrabTentacle {
public:
    OXA_DECLARE_CLASS()

    enum State : int32_t {
        STATE_REST = 1,
        STATE_THROW = 2,
        STATE_LOAD = 3,
    };
    enum Pose : int32_t { POSE_REST = 1, POSE_THROW = 2, POSE_WIND_UP = 3 };

    void netSerializeContents(Packet& packet) override;
    // The swings work the cup, which the arm's construction makes.
    bool hasItsParts() const override;
    void local_onStateChange() override;
    void local_construct(Half x, Half y, Unsent z, Half heading, int32_t segmentCount) override;
    virtual void setPose(int32_t pose);

    // Swings per second, throws, what each throw is and when it begins.
    void local_launch(Half rate, int32_t count, int32_t cargo, HalfDouble delay);
    bool isValidLaunch(float rate, int32_t count, int32_t cargo, double) const;
    OXA_RPC(CrabTentacleLaunch, local_construct, RPC::EVERY_PEER)
    OXA_RPC(CrabTentacleLaunch, local_launch, RPC::EVERY_PEER, &CrabTentacleLaunch::isValidLaunch)
    OXA_RPC(CrabTentacleLaunch, local_onStateChange, RPC::EVERY_PEER)

    // The cup at the tip.
    CrabSegmentLaunch* getLaunchSegment() const;
    // The pitch offset of the swish: 0 at half a swing a second or slower,
    // 1 at one a second or faster.
    static float swishPitch(float rate);

    float launchRate = 1.0f;
    int32_t launchesLeft = 0;
    int32_t launchCargoType = CrabSegmentLaunch::CARGO_NONE;

    // Rest, throw and wind-up, each the joint angles from the tip: a0 to a3.
    using Poses = std::array<std::array<float, 4>, 3>;

protected:
    // Bends the arm to the pose of the table at the arm's swing rate.
    void bendTo(const Poses& poses, int32_t pose);
};

class CrabTentacleLaunchA : public CrabTentacleLaunch {
public:
    OXA_DECLARE_CLASS()
    void setPose(int32_t pose) override;
};

class CrabTentacleLaunchB : public CrabTentacleLaunch {
public:
    OXA_DECLARE_CLASS()
    void setPose(int32_t pose) override;
};

class CrabTentacleLaunchC : public CrabTentacleLaunch {
public:
    OXA_DECLARE_CLASS()
    void setPose(int32_t pose) override;
};
