#pragma once

#include "engine/object/CallArguments.h"
#include "game/weapons/Bullet.h"

#include <cstdint>

// A thrown object as an enemy shot: it flies straight, tumbles on the
// displaying peers (each its own way) and hurts the first ship it touches.
class LaunchedShot : public Bullet {
public:
    LaunchedShot(float hitReach, float spinBase);

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    // The clients tumble the shot, each its own way.
    void listPeerValues(PeerValues& values) const override;
    // How far from its centre the shot hurts a ship's circle.
    float reach() const { return hitReach; }

    float speed = 0;
    // Radians per second that the clients turn the shot by, a look drawn
    // from each peer's own generator.
    float spin = 0;

protected:
    void launch(float x, float y, Unsent z, float newAngle, float newSpeed);
    // Whether the host lets the shot go now that it is out of view.
    virtual bool isGone() const { return true; }

private:
    float hitReach;
};

// A thrown animal squeals as it leaves and sheds feathers on its way.
class LaunchedAnimal : public LaunchedShot {
public:
    // Feathers of the kind fall at one check in featherOdds.
    LaunchedAnimal(float hitReach, const char16_t* squeal, int featherKind, uint32_t featherOdds);

    void tick(double time, double dt) override;

    static constexpr double TRAIL_INTERVAL = 0.05;
    double trailTimer = 0;

protected:
    void launchAnimal(float x, float y, Unsent z, float newAngle, float newSpeed);

private:
    void shedFeathers(double dt);

    const char16_t* squeal;
    int featherKind;
    uint32_t featherOdds;
};

// A chick hurled as cargo.
class BulletLaunchChick : public LaunchedAnimal {
public:
    OXA_DECLARE_CLASS()

    BulletLaunchChick();

    void local_fire(Half x, Half y, Unsent z, Half newAngle, Half newSpeed)
    {
        launchAnimal(x, y, z, newAngle, newSpeed);
    }
    OXA_RPC(BulletLaunchChick, local_fire, RPC::EVERY_PEER)
};

// A gromlet hurled as cargo: twice the chick's reach.
class BulletLaunchGromlet : public LaunchedAnimal {
public:
    OXA_DECLARE_CLASS()

    BulletLaunchGromlet();

    void local_fire(Half x, Half y, Unsent z, Half newAngle, Half newSpeed)
    {
        launchAnimal(x, y, z, newAngle, newSpeed);
    }
    OXA_RPC(BulletLaunchGromlet, local_fire, RPC::EVERY_PEER)
};

// A dish thrown by the chef: one frame of its sheet, turned to its flight.
// Thrown from beyond an edge it crosses the field before it goes.
class BulletLaunchFood : public LaunchedShot {
public:
    OXA_DECLARE_CLASS()

    static constexpr int32_t FRAMES = 8;

    BulletLaunchFood();

    void netSerializeContents(Packet& packet) override;
    void netPostReplicate() override;

    void local_fire(int32_t newFrame, Half x, Half y, Unsent z, Half newAngle, Half newSpeed);
    bool isValidFire(int32_t newFrame, float, float, Unsent, float, float) const { return isValidFrame(newFrame); }
    static bool isValidFrame(int32_t frame) { return frame >= 0 && frame < FRAMES; }
    OXA_RPC(BulletLaunchFood, local_fire, RPC::EVERY_PEER, &BulletLaunchFood::isValidFire)

    int32_t frameIndex = 0;

protected:
    bool isGone() const override;

private:
    void showFrame();
};
