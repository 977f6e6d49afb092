#pragma once

#include "game/effects/InterpolatedValue.h"
#include "game/effects/PositionalSound.h"
#include "game/weapons/SatelliteWeapon.h"

#include <array>
#include <cstdint>

class Texture;

// What the microgun, the flamethrower and the flu gun share where the game
// is shown: the body's frames, a gauge of the magazine used drawn over the
// satellite, and the loop of its fire.
class SatelliteGun : public SatelliteWeapon {
public:
    void render() override;
    void netPostReplicate() override;
    // The body's frames turn only where the game is shown.
    void listPeerValues(PeerValues& values) const override;

    Texture* body = nullptr;
    Texture* ammo = nullptr;
    PositionalSound fireLoop;
    Renderable ammoSprite;

protected:
    SatelliteGun(const Timing& timing, const char16_t* bodyName, const char16_t* ammoName);

    void showAmmo();
    // The gauge sits on the satellite; the loop pans with it.
    void followLook();
    void startLoop(const char16_t* soundName);
    void showBodyFrame(int index);
    int bodyFrames() const;
};

// A rotary gun: spins up for three quarters of a second, then fires fast
// shots from its barrels in turn.
class SatelliteMicrogun : public SatelliteGun {
public:
    OXA_DECLARE_CLASS()

    enum SpinState : int32_t { SPIN_STOPPED = 0, SPIN_UP = 1, SPIN_FIRING = 2, SPIN_DOWN = 3 };

    SatelliteMicrogun();

    void tick(double time, double dt) override;
    void render() override;
    void netSerializeContents(Packet& packet) override;
    void local_fire(Half x, Half y, Unsent z, Half heading) override;
    void local_triggerDown() override;
    void local_triggerUp() override;
    void local_startFiring() override;
    void local_stopFiring() override;
    OXA_RPC(SatelliteMicrogun, local_fire, RPC::EVERY_PEER)
    OXA_RPC(SatelliteMicrogun, local_triggerDown, RPC::EVERY_PEER)
    OXA_RPC(SatelliteMicrogun, local_triggerUp, RPC::EVERY_PEER)
    OXA_RPC(SatelliteMicrogun, local_startFiring, RPC::EVERY_PEER)
    OXA_RPC(SatelliteMicrogun, local_stopFiring, RPC::EVERY_PEER)

    // Barrels -1, 0, 1, 0 in turn.
    static int32_t barrelOf(int32_t counter);

    PositionalSound spinLoop;
    Renderable muzzle;
    InterpolatedValue frameDurationValue{CURVE_LINEAR, 1.0f};
    InterpolatedValue muzzleValue{CURVE_QUADRATIC_IN, 10.0f};
    double frameTimer = 0;
    double frameDuration = 0.001;
    int32_t frameIndex = 0;
    int32_t spinState = SPIN_STOPPED;
    int32_t barrelCounter = 0;

private:
    void spinBarrel(double time, double dt);
    void flashMuzzle(double time, double dt);
    void showShot(const Vec3& at, float heading, int32_t barrel);
};

// Throws a wavering stream of flame puffs after a quarter of a second.
class SatelliteFlamethrower : public SatelliteGun {
public:
    OXA_DECLARE_CLASS()

    SatelliteFlamethrower();

    void tick(double time, double dt) override;
    void netSerializeContents(Packet& packet) override;
    void local_fire(Half x, Half y, Unsent z, Half heading) override;
    void local_triggerDown() override;
    void local_startFiring() override;
    void local_stopFiring() override;
    OXA_RPC(SatelliteFlamethrower, local_fire, RPC::EVERY_PEER)
    OXA_RPC(SatelliteFlamethrower, local_triggerDown, RPC::EVERY_PEER)
    OXA_RPC(SatelliteFlamethrower, local_startFiring, RPC::EVERY_PEER)
    OXA_RPC(SatelliteFlamethrower, local_stopFiring, RPC::EVERY_PEER)

    // The stream's waver at the shot.
    static float waver(int32_t counter);

    double frameTimer = 0;
    double frameDuration = 0.025;
    double smokeTimer = 0;
    double smokeInterval;
    int32_t frameIndex = 0;
    bool bFlameEffects = false;
    int32_t fireCounter = 0;

private:
    void showFlame(double dt);
};

// Fires a glob once a second that bursts into a shock wave.
class SatelliteFluGun : public SatelliteGun {
public:
    OXA_DECLARE_CLASS()

    SatelliteFluGun();

    void tick(double time, double dt) override;
    void local_fire(Half x, Half y, Unsent z, Half heading) override;
    void local_startFiring() override;
    void local_stopFiring() override;
    OXA_RPC(SatelliteFluGun, local_fire, RPC::EVERY_PEER)
    OXA_RPC(SatelliteFluGun, local_startFiring, RPC::EVERY_PEER)
    OXA_RPC(SatelliteFluGun, local_stopFiring, RPC::EVERY_PEER)

    float glowPhase = 0.25f;
    bool bGlowLooping = false;
};

// Three rockets, one a press and at most one every three seconds; the
// rockets left show as a magazine that moves up after each launch.
class SatelliteRocket : public SatelliteWeapon {
public:
    OXA_DECLARE_CLASS()

    static constexpr int ROCKETS = 3;

    SatelliteRocket();

    void tick(double time, double dt) override;
    void render() override;
    void local_fire(Half x, Half y, Unsent z, Half heading) override;
    OXA_RPC(SatelliteRocket, local_fire, RPC::EVERY_PEER)

    std::array<Renderable, ROCKETS> rockets;
    InterpolatedValue reloadValue{CURVE_LINEAR, 0.33f};

private:
    void placeMagazine();
};
